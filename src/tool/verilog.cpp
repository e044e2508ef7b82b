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
    "OR, NOR and NOT over the connected inputs only, XOR as ^ and XNOR as the\n"
    "reduction ~^{...} over the driven pins, a wire passes on the AND of what\n"
    "feeds it (1 when nothing does), an LED shows the OR of what reaches it,\n"
    "a display is an output per segment (Ha to Hg for a display H) and a\n"
    "clock is an input as a switch is. A flip-flop is a reg, 0 at the start,\n"
    "set in an always @(posedge ...) block of its clock input's net, so a loop\n"
    "through a flip-flop is no feedback loop. A feedback loop of gates that an\n"
    "LED depends on has no such form; the circuit is then refused (exit status\n"
    "2) and one element of the loop is named.\n";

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
        for (const Gate* g : ordered) {
            if (g->kind().role == Role::input || g->kind().role == Role::output) continue;
            const bool flipFlop = g->kind().isFlipFlop();
            out += "    // " + describe(g) + "\n    " + (flipFlop ? "reg " : "wire ") + netName(g) + " = " +
                   (flipFlop ? "1'b0" : expression(g)) + ";\n";
        }
        // After every net, since each block reads nets declared anywhere.
        for (const Gate* g : ordered)
            if (g->kind().isFlipFlop()) out += edgeBlock(g);
        for (std::size_t i = 0; i < ports.outputs.size(); ++i) {
            const OutputPort& o = ports.outputs[i];
            const std::string segment =
                o.segment < 0 ? "" : std::string(", segment ") + o.element->kind().pinLetters[o.segment];
            out += "    // " + describe(o.element) + segment + "\n    assign " + verilogName(ports.outputLabels[i]) +
                   " = " + expression(o.element, o.segment) + ";\n";
        }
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

    // The receiver's rule over its input list: its combining rule, the
    // parity of its pins, or with `pin` what arrives on that pin alone (a
    // display's segment).
    std::string expression(const Gate* g, int pin = -1) const {
        if (pin >= 0) return pinTerm(g, pin, "1'b0");
        if (g->kind().computes == Computes::parity) return parity(g);
        const auto [andCombining, inverting] = combiningOf(g->type);
        if (g->count == 0) return (andCombining != inverting) ? "1'b1" : "1'b0";
        std::string e;
        for (int i = 0; i < g->count; ++i) {
            if (i) e += andCombining ? " & " : " | ";
            e += netName(g->input[i]);
        }
        return inverting ? "~(" + e + ")" : e;
    }

    // A flip-flop's next state at a rising edge of its clock input, as the
    // kind's rule gives it (JK by its characteristic equation); an open
    // clock input never rises, so the state stays 0.
    std::string edgeBlock(const Gate* g) const {
        const KindInfo& k = g->kind();
        const std::string q = netName(g), clock = pinTerm(g, k.clockPin, "");
        if (clock.empty()) return "    // " + describe(g) + ": its clock input is open, so it stays 0\n";
        const std::string first = pinTerm(g, 0, "1'b0"), last = pinTerm(g, g->n - 1, "1'b0");
        std::string next;
        switch (k.rule) {
        case StateRule::dFlipFlop: next = first; break;
        case StateRule::tFlipFlop: next = first + " ^ " + q; break;
        default: next = "(" + first + " & ~" + q + ") | (~" + last + " & " + q + ")"; break;
        }
        return "    always @(posedge " + clock + ") " + q + " <= " + next + ";\n";
    }

    // What arrives on one pin: the OR of its sources, or `none`.
    std::string pinTerm(const Gate* g, int pin, const char* none) const {
        std::vector<std::string> names;
        for (int i = 0; i < g->count; ++i)
            if (g->inputPin[i] == pin) names.push_back(netName(g->input[i]));
        if (names.empty()) return none;
        std::string e = names[0];
        for (std::size_t i = 1; i < names.size(); ++i) e += " | " + names[i];
        return names.size() > 1 ? "(" + e + ")" : e;
    }

    // An XOR is ^ over its driven pins, an XNOR the reduction ~^ of them
    // (which, unlike a chain of the binary ~^, inverts the parity of any
    // number of pins).
    std::string parity(const Gate* g) const {
        std::vector<std::string> terms;
        for (int pin = 0; pin < g->n; ++pin)
            if (std::string t = pinTerm(g, pin, ""); !t.empty()) terms.push_back(t);
        const bool xnor = g->kind().inverting;
        if (terms.empty()) return xnor ? "1'b1" : "1'b0";
        std::string e = terms[0];
        for (std::size_t i = 1; i < terms.size(); ++i) e += (xnor ? ", " : " ^ ") + terms[i];
        return xnor ? "~^{" + e + "}" : e;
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
    DependencyOrder order = dependencyOrder(ports, true);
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
