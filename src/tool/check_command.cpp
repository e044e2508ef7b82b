// check: what each circuit file probably gets wrong, for the person who
// drew it.
#include <cstdio>

#include "analysis/circuit_check.h"
#include "analysis/reports.h"
#include "analysis/row_text.h"
#include "circuit/shown_name.h"
#include "tool/args.h"
#include "tool/circuit_io.h"
#include "tool/commands.h"
#include "tool/grade_report.h"
#include "tool/output.h"

namespace {

const char* checkHelp =
    "usage: logicpad-tool check FILE... [--json]\n"
    "Says what each circuit FILE (each on its own) probably gets wrong, one\n"
    "line per finding: \"FILE: (X, Y): what is there\", the place on the work\n"
    "area first. It finds gate inputs and LED pins that nothing drives (and\n"
    "what the evaluation then does with them), a flip-flop's clock input and\n"
    "a display's segments that nothing drives, wire ends that touch no pin,\n"
    "wires that join two outputs or only two inputs, gate outputs and\n"
    "switches that drive nothing, elements lying on top of each other,\n"
    "switches and LEDs of one name or with a name that reads as a position or\n"
    "a number, and loops that can keep changing; and, as \"FILE: line N: ...\",\n"
    "what the loader passed over. A file with none says \"FILE: no warnings\".\n"
    "None of it changes how the circuit runs.\n"
    "  --json   write {\"files\": [{\"path\", \"warnings\": [{\"kind\", \"x\",\n"
    "           \"y\", \"text\"}], \"loader\": [...], \"error\"}]} instead\n"
    "Exit status: 0 when no file has a warning, 1 when any has (or cannot be\n"
    "opened), 2 for a mistake on the command line.\n";

struct FileCheck {
    std::string path, error;          // error: why it could not be opened
    std::vector<std::string> loader;  // "line N: ..."
    std::vector<CheckWarning> warnings;
};

FileCheck checkFile(const std::string& path) {
    FileCheck c;
    c.path = path;
    std::vector<FileLoad> loads;
    Circuit circuit;
    if (!loadFiles({path}, circuit, loads)) {
        c.error = "cannot be opened (" + loads.back().openError + ")";
        return c;
    }
    c.loader = loads.back().report.warnings;
    if (loads.back().report.unlisted)
        c.loader.push_back("and " + std::to_string(loads.back().report.unlisted) + " more records passed over");
    c.warnings = checkCircuit(circuit);
    return c;
}

std::string plainText(const FileCheck& c) {
    if (!c.error.empty()) return shownName(c.path) + ": " + c.error + "\n";
    return checkText(c.path, c.loader, c.warnings);
}

std::string jsonText(const FileCheck& c) {
    std::string out = "  {\"path\": " + jsonString(c.path);
    if (!c.error.empty()) return out + ", \"error\": " + jsonString(c.error) + "}";
    out += ", \"warnings\": [";
    for (std::size_t k = 0; k < c.warnings.size(); ++k) {
        const CheckWarning& w = c.warnings[k];
        out += std::string(k ? ",\n" : "\n") + "    {\"kind\": " + jsonString(checkKindName(w.kind)) +
               ", \"x\": " + std::to_string(w.at.x) + ", \"y\": " + std::to_string(w.at.y) +
               ", \"text\": " + jsonString(w.text) + "}";
    }
    out += c.warnings.empty() ? "]" : "\n  ]";
    out += ", \"loader\": [";
    for (std::size_t k = 0; k < c.loader.size(); ++k) out += (k ? ", " : "") + jsonString(c.loader[k]);
    return out + "]}";
}

}  // namespace

int checkCommand(const Args& args) {
    CommandLine line;
    std::string error;
    if (!parseCommandLine(args, OptionTable{{"--json"}, {}}, line, error)) return usageError("check", error);
    if (line.help) return answer("check", checkHelp);
    if (line.files.empty()) return usageError("check", "no circuit FILE given");
    const bool json = line.has("--json");
    std::string out = json ? "{\"files\": [\n" : "";
    bool clean = true;
    for (std::size_t k = 0; k < line.files.size(); ++k) {
        const FileCheck c = checkFile(line.files[k]);
        clean = clean && c.error.empty() && c.loader.empty() && c.warnings.empty();
        out += json ? (k ? ",\n" : "") + jsonText(c) : plainText(c);
    }
    if (json) out += "\n]}\n";
    if (!writeOut(out)) {
        std::fputs("logicpad-tool check: the findings could not be written\n", stderr);
        return 1;
    }
    return clean ? 0 : 1;
}
