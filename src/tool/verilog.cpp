// The circuit as a Verilog-2001 module. Every net comes straight from the
// input lists that rewire built, so pins are not modelled a second time:
// a gate's unconnected pins are simply absent from its list, several
// sources on one pin are several entries combined by the receiver's rule,
// and an element with an empty list gives its combining rule's start value.
#include <algorithm>
#include <cstdio>
#include <map>

#include "analysis/dependency_order.h"
#include "analysis/ports.h"
#include "analysis/row_text.h"
#include "circuit/shown_name.h"
#include "tool/commands.h"
#include "tool/output.h"
#include "tool/subcommand.h"
#include "tool/verilog_names.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* verilogHelp =
    "usage: logicpad-tool verilog FILE... [--module NAME]\n"
    "Writes the circuit as a Verilog-2001 module (named circuit unless\n"
    "--module NAME says otherwise) with an input per switch, S1, S2, ..., and\n"
    "an output per LED, L1, L2, ..., numbered as table numbers them; a named\n"
    "switch or LED is called as table calls it (escaped where its name is a\n"
    "keyword or starts with a digit). The logic is the circuit's: AND, NAND,\n"
    "OR, NOR and NOT over the connected inputs only, a wire passes on the AND\n"
    "of what feeds it (1 when nothing does), and an LED shows the OR of what\n"
    "reaches it. A feedback loop that an LED depends on has no such form; the\n"
    "circuit is then refused (exit status 2)\n"
    "and one element of the loop is named.\n";

// A prefix for the nets inside the module that no port's label starts
// with and then continues in digits only, so that no net takes a port's name.
std::string netPrefix(const Ports& ports) {
    std::vector<std::string> labels = ports.inputLabels;
    labels.insert(labels.end(), ports.outputLabels.begin(), ports.outputLabels.end());
    const auto clashes = [&](const std::string& prefix) {
        for (const std::string& l : labels)
            if (l.size() > prefix.size() && l.compare(0, prefix.size(), prefix) == 0 &&
                std::all_of(l.begin() + long(prefix.size()), l.end(), isDigit))
                return true;
        return false;
    };
    std::string prefix = "e";
    while (clashes(prefix)) prefix = "_" + prefix;
    return prefix;
}

std::string pointText(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// How a user finds the element on the screen: a wire by its ends, since
// its anchor is not where it lies; everything else by its anchor.
std::string describe(const Gate* g) {
    if (g->type == kindConnector)
        return std::string("Wire from ") + pointText(g->startx, g->starty) + " to " + pointText(g->endx, g->endy);
    return std::string(g->kind().title) + " at " + pointText(g->ox, g->oy);
}

class Exporter {
public:
    Exporter(const Circuit& circuit, const Ports& ports, const std::vector<const Gate*>& ordered)
        : ports(ports), ordered(ordered), prefix(netPrefix(ports)) {
        for (int k = 0; k < circuit.cktcount; ++k) storeIndex[circuit.cktStore[k]] = k;
        for (std::size_t i = 0; i < ports.inputs.size(); ++i)
            netNames[ports.inputs[i]] = verilogName(ports.inputLabels[i]);
    }

    std::string moduleText(const std::string& name) const {
        std::string out = "// Exported by logicpad-tool verilog.\nmodule " + name;
        out += portList();
        for (const Gate* g : ordered)
            if (g->kind().role != Role::input && g->kind().role != Role::output)
                out += "    // " + describe(g) + "\n    wire " + netName(g) + " = " + expression(g) + ";\n";
        for (std::size_t i = 0; i < ports.outputs.size(); ++i)
            out += "    // " + describe(ports.outputs[i]) + "\n    assign " + verilogName(ports.outputLabels[i]) +
                   " = " + expression(ports.outputs[i]) + ";\n";
        return out + "endmodule\n";
    }

private:
    std::string portList() const {
        std::vector<std::string> decls;
        for (std::size_t i = 0; i < ports.inputs.size(); ++i)
            decls.push_back("input  wire " + verilogName(ports.inputLabels[i]));
        for (std::size_t i = 0; i < ports.outputs.size(); ++i)
            decls.push_back("output wire " + verilogName(ports.outputLabels[i]));
        if (decls.empty()) return ";\n";
        std::string s = " (\n";
        for (std::size_t i = 0; i < decls.size(); ++i) s += "    " + decls[i] + (i + 1 < decls.size() ? ",\n" : "\n");
        return s + ");\n";
    }

    std::string netName(const Gate* g) const {
        auto named = netNames.find(g);
        if (named != netNames.end()) return named->second;
        return prefix + std::to_string(storeIndex.at(g));
    }

    // The receiver's combining rule over its input list.
    std::string expression(const Gate* g) const {
        const auto [andCombining, inverting] = combiningOf(g->type);
        if (g->count == 0) return (andCombining != inverting) ? "1'b1" : "1'b0";
        std::string e;
        for (int i = 0; i < g->count; ++i) {
            if (i) e += andCombining ? " & " : " | ";
            e += netName(g->input[i]);
        }
        return inverting ? "~(" + e + ")" : e;
    }

    const Ports& ports;
    std::map<const Gate*, int> storeIndex;
    std::map<const Gate*, std::string> netNames;
    const std::vector<const Gate*>& ordered;
    std::string prefix;  // of the nets inside
};

}  // namespace

int verilogCommand(const Args& args) {
    CommandLine line;
    Circuit circuit;
    int status = startSubcommand("verilog", verilogHelp, args, OptionTable{{}, {"--module"}}, line, circuit);
    if (status >= 0) return status;
    const std::string name = line.has("--module") ? line.value("--module") : "circuit";
    if (isVerilogKeyword(name)) return usageError("verilog", "--module " + quotedName(name) + " is a Verilog keyword");
    if (!isVerilogIdentifier(name))
        return usageError("verilog", "--module " + quotedName(name) + " is not a Verilog identifier");
    Ports ports = namePorts(circuit);
    DependencyOrder order = dependencyOrder(ports);
    if (order.loopElement) {
        std::fprintf(stderr,
                     "logicpad-tool verilog: an LED depends on a feedback loop through %s; "
                     "a loop has no Verilog form here\n",
                     describe(order.loopElement).c_str());
        return 2;
    }
    if (!writeOut(Exporter(circuit, ports, order.elements).moduleText(name))) {
        std::fputs("logicpad-tool verilog: the module could not be written\n", stderr);
        return 1;
    }
    return 0;
}
