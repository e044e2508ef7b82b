/*
 * Reads the limits an exercise puts on a circuit and lists where a circuit goes beyond them.
 * readRuleLines picks the rule lines out of a text and passes each to setRule, which checks the
 * value and stores it in an ExerciseRules; breachesOf then tests only the limits that were set.
 * The reading functions report failure by returning false with a sentence in `error`, and a
 * refused value leaves its limit as it was.
 */
#include "analysis/exercise_rules.h"

#include <algorithm>

#include "analysis/circuit_check.h"

namespace {

bool isGate(const KindInfo& k) { return k.role == Role::logic; }

// Everything from a '#' on is dropped. Runs of separators give no empty words, and '\r' counts as
// one so that lines ending in CRLF read the same.
std::vector<std::string> words(const std::string& line, bool commasSeparate) {
    std::vector<std::string> out;
    std::string word;
    for (char c : line) {
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r' || (commasSeparate && c == ',')) {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Names are compared in their ruleWord form without regard to case, and repeats are dropped, so
// "nand, NOT nand" gives two codes.
bool readAllowed(const std::string& value, ExerciseRules& rules, std::string& error) {
    std::vector<int> codes;
    for (const std::string& w : words(value, true)) {
        const auto kinds = allKinds();
        const auto named = std::find_if(kinds.begin(), kinds.end(),
                                        [&](const KindInfo& k) { return isGate(k) && ruleWord(k) == lower(w); });
        if (named == kinds.end()) {
            error = "allow: " + w + " is no kind of gate (the kinds are " + gateWords() + ")";
            return false;
        }
        if (std::find(codes.begin(), codes.end(), named->code) == codes.end()) codes.push_back(named->code);
    }
    // A value of nothing but commas and spaces gets here without an error; storing the empty list
    // would forbid every gate.
    if (codes.empty()) {
        error = "allow names no kind of gate (the kinds are " + gateWords() + ")";
        return false;
    }
    // Sorted, so the stored list does not depend on the order in which the kinds were written.
    std::sort(codes.begin(), codes.end());
    rules.allowed = codes;
    return true;
}

bool readCount(const std::string& name, const std::string& value, int least, int most, std::optional<int>& into,
               std::string& error) {
    long v = 0;
    // An empty value fails here, and a sign fails in the loop below because it is no digit, so
    // "-1" is refused whatever the range.
    bool digits = !value.empty() && value.size() <= 9;
    for (char c : value) digits = digits && c >= '0' && c <= '9', v = v * 10 + (c - '0');
    if (!digits || v < least || v > most) {
        error = name + " takes a whole number from " + std::to_string(least) + " to " + std::to_string(most) +
                ", not \"" + value + "\"";
        return false;
    }
    into = int(v);
    return true;
}

// "NAND gates and NOT gates".
std::string kindsText(const std::vector<int>& codes) {
    std::string out;
    // Three kinds come out as "a, b and c": nothing before the first, " and " before the last, a
    // comma before those between.
    for (std::size_t k = 0; k < codes.size(); ++k)
        out += std::string(k == 0 ? "" : k + 1 == codes.size() ? " and " : ", ") + kindOf(codes[k]).word + "s";
    return out;
}

// 11, 12 and 13 take "th" in every hundred, so they are tested before the last digit: 112 has tens
// 12 and gives "112th", while 22 gives "22nd".
std::string ordinal(int n) {
    const int tens = n % 100, ones = n % 10;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : ones == 1              ? "st"
                         : ones == 2              ? "nd"
                         : ones == 3              ? "rd"
                                                  : "th";
    return std::to_string(n) + suffix;
}

// A wire is placed by its starting end, any other element by ox and oy.
Point anchorOf(const Gate& g) { return g.type == kindConnector ? Point{g.startx, g.starty} : Point{g.ox, g.oy}; }

// The breach of a limit on how many of something the circuit has, placed at
// the first one over it.
void countBreach(const std::vector<const Gate*>& counted, int most, const char* rule, const char* what,
                 std::vector<RuleBreach>& out) {
    // Past this return the index `most` exists. With a limit of 3 and 5 counted, counted[3] is the
    // fourth in store order, the first one too many, and ordinal(4) names it.
    if (int(counted.size()) <= most) return;
    const Gate& over = *counted[std::size_t(most)];
    out.push_back({rule, anchorOf(over),
                   "the circuit has " + std::to_string(counted.size()) + " " + what + "; the exercise allows at most " +
                       std::to_string(most) + " (the " + ordinal(most + 1) + " is " + describeElement(over) + ")"});
}

}  // namespace

std::string gateWords() {
    std::string out;
    for (const KindInfo& k : allKinds())
        if (isGate(k)) out += (out.empty() ? "" : ", ") + ruleWord(k);
    return out;
}

// Each limit is replaced on its own, and one that `other` leaves unset keeps its value here. An
// override can therefore change a limit but not lift it.
ExerciseRules ExerciseRules::overriddenBy(const ExerciseRules& other) const {
    ExerciseRules r = *this;
    if (other.allowed) r.allowed = other.allowed;
    if (other.maxGates) r.maxGates = other.maxGates;
    if (other.maxInputs) r.maxInputs = other.maxInputs;
    if (other.maxElements) r.maxElements = other.maxElements;
    return r;
}

// "NAND gate" becomes "nand". Spaces left inside a name turn into hyphens, because words() would
// otherwise split the name when it is read from a rule.
std::string ruleWord(const KindInfo& kind) {
    std::string w = lower(kind.word);
    const std::string gate = " gate";
    if (w.size() > gate.size() && w.compare(w.size() - gate.size(), gate.size(), gate) == 0)
        w.resize(w.size() - gate.size());
    std::replace(w.begin(), w.end(), ' ', '-');
    return w;
}

// A limit of 0 gates is accepted and means none at all, whereas the limit on elements starts at 1.
bool setRule(const std::string& name, const std::string& value, ExerciseRules& rules, std::string& error) {
    if (name == allowRule) return readAllowed(value, rules, error);
    if (name == maxGatesRule) return readCount(name, value, 0, maxElements, rules.maxGates, error);
    if (name == maxInputsRule) return readCount(name, value, minInputs, maxInputs, rules.maxInputs, error);
    if (name == maxElementsRule) return readCount(name, value, 1, maxElements, rules.maxElements, error);
    error = "unknown rule " + name + " (the rules are " + allowRule + ", " + maxGatesRule + ", " + maxInputsRule +
            " and " + maxElementsRule + ")";
    return false;
}

bool isRuleLine(const std::vector<std::string>& words) { return !words.empty() && words.front() == "rule"; }

// Reading stops at the first bad line, but rules from the lines before it stay set in `rules`.
// When a rule is given twice, the later line wins.
bool readRuleLines(const std::string& text, ExerciseRules& rules, std::string& error) {
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::vector<std::string> w = words(text.substr(start, end - start), false);
        // For a last line without a newline this goes one past the size, which ends the loop.
        start = end + 1;
        if (!isRuleLine(w)) continue;
        std::string value;
        // The words after the rule's name are joined again with single spaces, so "rule allow
        // nand, not" passes on "nand, not" for readAllowed to split at the comma.
        for (std::size_t k = 2; k < w.size(); ++k) value += (k > 2 ? " " : "") + w[k];
        // Each check runs only while `why` is empty, so w[1] is not touched on a line that holds
        // nothing but "rule".
        std::string why = w.size() < 2 ? "a rule line names no rule" : "";
        if (why.empty() && w[1] != allowRule && w.size() != 3) why = w[1] + " takes one number";
        // The returned bool is not needed, because setRule fills `why` whenever it fails.
        if (why.empty()) setRule(w[1], value, rules, why);
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

// The limits are checked independently, so one gate can appear under several rules. Kind and input
// limits give a breach for each offending gate; the two count limits give at most one each.
std::vector<RuleBreach> breachesOf(const Circuit& circuit, const ExerciseRules& rules) {
    std::vector<RuleBreach> out;
    // elements takes everything in the store, wires included, while gates takes only the kinds
    // with the logic role, so switches and LEDs do not count against maxGates.
    std::vector<const Gate*> gates, elements;
    for (int k = 0; k < circuit.cktcount; ++k) {
        const Gate& g = *circuit.cktStore[k];
        elements.push_back(&g);
        if (isGate(g.kind())) gates.push_back(&g);
    }
    if (rules.allowed)
        for (const Gate* g : gates)
            if (std::find(rules.allowed->begin(), rules.allowed->end(), g->type) == rules.allowed->end())
                out.push_back(
                    {allowRule, anchorOf(*g),
                     describeElement(*g) + " is not allowed: the exercise allows only " + kindsText(*rules.allowed)});
    if (rules.maxGates) countBreach(gates, *rules.maxGates, maxGatesRule, "gates", out);
    if (rules.maxInputs)
        for (const Gate* g : gates)
            if (g->n > *rules.maxInputs)
                out.push_back({maxInputsRule, anchorOf(*g),
                               describeElement(*g) + " has " + std::to_string(g->n) +
                                   " inputs; the exercise allows a gate at most " + std::to_string(*rules.maxInputs)});
    if (rules.maxElements) countBreach(elements, *rules.maxElements, maxElementsRule, "elements", out);
    return out;
}
