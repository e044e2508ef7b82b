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
#include "tool/rule_options.h"

namespace {

// Examines each named circuit file on its own and reports what it finds as text lines or as one
// JSON document. The rules are settled once, from the vector file and the options together, and
// then applied to every file. Each file's results are gathered in a FileCheck, which one of two
// formatters turns into text. The whole report is built in memory and written at the end, and a
// single flag carried through the loop decides the exit status.
const char* checkHelp =
    "usage: logicpad-tool check FILE... [--json] [--rules VEC] [--allow KINDS]\n"
    "                           [--max-gates N] [--max-inputs K]\n"
    "                           [--max-elements N]\n"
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
    "An exercise's rules, as grade holds a circuit to them, are findings too:\n"
    "  FILE: (X, Y): the NOR gate at (200, 100) is not allowed: the exercise\n"
    "  allows only NAND gates and NOT gates (rule allow)\n"
    "  --json             write {\"files\": [{\"path\", \"warnings\": [{\"kind\",\n"
    "                     \"x\", \"y\", \"text\"}], \"loader\": [...], \"rules\":\n"
    "                     [{\"rule\", \"x\", \"y\", \"text\"}] where there are rules,\n"
    "                     \"error\"}]} instead\n"
    "  --rules VEC        the rules of the vector file VEC's rule lines\n"
    "                     (\"rule allow nand,not\"); the options below win\n"
    "                     over them\n";

// Kept apart from checkHelp because the help for the rule options is put between the two.
const char* checkStatusHelp =
    "Exit status: 0 when no file has a warning or breaks a rule, 1 when any\n"
    "has or does (or cannot be opened), 2 for a mistake on the command line\n"
    "or a VEC that cannot be read.\n";

// The findings of one file. When `error` is not empty the lists are empty, and both formatters
// print the error alone.
struct FileCheck {
    std::string path, error;          // error: why it could not be opened
    std::vector<std::string> loader;  // "line N: ..."
    std::vector<CheckWarning> warnings;
    std::vector<RuleBreach> breaches;  // of the exercise's rules
};

// Loads the file into a circuit of its own, so nothing from another file on the command line can
// join up with it or add to its findings.
FileCheck checkFile(const std::string& path, const ExerciseRules& rules) {
    FileCheck c;
    c.path = path;
    std::vector<FileLoad> loads;
    Circuit circuit;
    if (!loadFiles({path}, circuit, loads)) {
        // loads.back() exists even on failure, because loadFiles adds the entry before it tries to
        // open the file.
        c.error = "cannot be opened (" + loads.back().openError + ")";
        return c;
    }
    c.loader = loads.back().report.warnings;
    // The loader lists only some of its warnings and counts the rest in `unlisted`; the extra line
    // keeps that count visible in both output forms.
    if (loads.back().report.unlisted)
        c.loader.push_back("and " + std::to_string(loads.back().report.unlisted) + " more records passed over");
    c.warnings = checkCircuit(circuit);
    c.breaches = breachesOf(circuit, rules);
    return c;
}

std::string plainText(const FileCheck& c) {
    if (!c.error.empty()) return shownName(c.path) + ": " + c.error + "\n";
    // checkText also covers the file with nothing to report, which gets its "no warnings" line.
    // With breaches but no other findings it must be skipped, or that line would stand right above
    // the broken rules.
    if (c.breaches.empty()) return checkText(c.path, c.loader, c.warnings);
    // The rules a file breaks are findings too, after the others.
    std::string out = c.loader.empty() && c.warnings.empty() ? "" : checkText(c.path, c.loader, c.warnings);
    for (const RuleBreach& b : c.breaches)
        out += shownName(c.path) + ": " + placeText(b.at) + ": " + breachText(b) + "\n";
    return out;
}

// `rules` says whether any rules are in force, not whether any were broken: with rules and no
// breach the file still gets an empty "rules" list, and without rules the key is left out.
std::string jsonText(const FileCheck& c, bool rules) {
    std::string out = "  {\"path\": " + jsonString(c.path);
    // An unopened file gets only its path and error, so a reader of the JSON must not count on
    // "warnings" being present.
    if (!c.error.empty()) return out + ", \"error\": " + jsonString(c.error) + "}";
    out += ", \"warnings\": [";
    for (std::size_t k = 0; k < c.warnings.size(); ++k) {
        const CheckWarning& w = c.warnings[k];
        // The separator goes before each entry, not after it, so no comma trails the last one,
        // which JSON forbids.
        out += std::string(k ? ",\n" : "\n") + "    {\"kind\": " + jsonString(checkKindName(w.kind)) +
               ", \"x\": " + std::to_string(w.at.x) + ", \"y\": " + std::to_string(w.at.y) +
               ", \"text\": " + jsonString(w.text) + "}";
    }
    out += c.warnings.empty() ? "]" : "\n  ]";
    out += ", \"loader\": [";
    for (std::size_t k = 0; k < c.loader.size(); ++k) out += (k ? ", " : "") + jsonString(c.loader[k]);
    out += "]";
    if (rules) {
        out += ", \"rules\": [";
        for (std::size_t k = 0; k < c.breaches.size(); ++k) out += (k ? ", " : "") + jsonBreach(c.breaches[k]);
        out += "]";
    }
    return out + "}";
}

// The rules of --rules VEC under those of the options: -1 to go on, or the
// exit status after saying why they cannot be read.
int readRules(const CommandLine& line, ExerciseRules& rules) {
    ExerciseRules fromFile;
    std::string text, error;
    if (line.has("--rules")) {
        const std::string& path = line.value("--rules");
        // The || skips the parsing when the file could not be read, and either step leaves its
        // reason in `error`.
        if (!readVectorFile(path, text, error) || !readRuleLines(text, fromFile, error))
            return vectorFileError("check", path, error);
    }
    // Without --rules, `fromFile` is still empty here, so the options alone decide.
    return rulesOfCommandLine(line, fromFile, rules, error) ? -1 : usageError("check", error);
}

}  // namespace

int checkCommand(const Args& args) {
    CommandLine line;
    std::string error;
    OptionTable options{{"--json"}, {"--rules"}};
    // The rule options are taken from ruleOptions() rather than listed here, so that the parser
    // accepts the names that function gives.
    for (const std::string& o : ruleOptions()) options.valued.insert(o);
    if (!parseCommandLine(args, options, line, error)) return usageError("check", error);
    if (line.help) return answer("check", std::string(checkHelp) + ruleOptionsHelp() + checkStatusHelp);
    if (line.files.empty()) return usageError("check", "no circuit FILE given");
    ExerciseRules rules;
    const int status = readRules(line, rules);
    if (status >= 0) return status;
    const bool json = line.has("--json");
    std::string out = json ? "{\"files\": [\n" : "";
    bool clean = true;
    for (std::size_t k = 0; k < line.files.size(); ++k) {
        const FileCheck c = checkFile(line.files[k], rules);
        // Any kind of finding turns this false for good, and so does a file that cannot be opened;
        // the loop still goes on to the remaining files.
        clean = clean && c.error.empty() && c.loader.empty() && c.warnings.empty() && c.breaches.empty();
        // The comma between files is part of the JSON branch only; plain text already ends its
        // lines itself.
        out += json ? (k ? ",\n" : "") + jsonText(c, rules.any()) : plainText(c);
    }
    if (json) out += "\n]}\n";
    // A failed write gives 1, the same status as findings, so a script tells the two apart only by
    // the message on standard error.
    if (!writeOut(out)) {
        std::fputs("logicpad-tool check: the findings could not be written\n", stderr);
        return 1;
    }
    return clean ? 0 : 1;
}
