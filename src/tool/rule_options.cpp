/*
 * Gives commands the rule options, their help text and the reading of their values. The option
 * list and the reading both walk the same table of rule names with "--" put in front, so an
 * accepted option is also one that is read. The values given are gathered in a rule set of their
 * own, which is laid over the rules from the file at the end.
 */
#include "tool/rule_options.h"

namespace {

const char* const ruleNames[] = {allowRule, maxGatesRule, maxInputsRule, maxElementsRule};

}  // namespace

std::string ruleOptionsHelp() {
    std::string kinds = gateWords(), lines;
    // The kinds' words, wrapped to the help's width.
    while (!kinds.empty()) {
        // A piece ends at the last space at or before index 50, so it holds at most 50 characters.
        // With that space at 47, 47 characters are printed and 48 erased, the space included.
        std::size_t cut = kinds.size() <= 50 ? kinds.size() : kinds.rfind(' ', 50);
        lines += "                     " + kinds.substr(0, cut) + "\n";
        kinds.erase(0, cut == kinds.size() ? cut : cut + 1);
    }
    return "  --allow KINDS      the kinds of gate the circuit may use, by comma:\n" + lines +
           "                     (switches, clocks, LEDs, displays and wires are\n"
           "                     always allowed)\n"
           "  --max-gates N      at most N gates (elements that compute)\n"
           "  --max-inputs K     at most K inputs a gate\n"
           "  --max-elements N   at most N elements in all, wires included\n";
}

std::vector<std::string> ruleOptions() {
    std::vector<std::string> out;
    for (const char* name : ruleNames) out.push_back(std::string("--") + name);
    return out;
}

bool rulesOfCommandLine(const CommandLine& line, const ExerciseRules& fromFile, ExerciseRules& rules,
                        std::string& error) {
    ExerciseRules given;
    for (const char* name : ruleNames) {
        const std::string option = std::string("--") + name;
        if (!line.has(option)) continue;
        if (!setRule(name, line.value(option), given, error)) {
            error = "--" + error;
            return false;
        }
    }
    // Reached only when every option given was read, so `rules` is untouched after an error.
    rules = fromFile.overriddenBy(given);
    return true;
}

std::string breachText(const RuleBreach& b) { return b.text + " (rule " + b.rule + ")"; }
