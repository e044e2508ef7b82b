// An exercise's rules: which kinds of gate a circuit may use, how many
// gates, how many inputs a gate and how many elements in all. A teacher
// gives them to grade and check on the command line, or in the vector file
// as lines of their own:
//
//   rule allow nand,not
//   rule max-gates 9
//   rule max-inputs 2
//   rule max-elements 60
//
// A line whose first word is "rule" is a rule line wherever it stands; the
// vectors are read without it. The gates are the elements that compute
// (the table of kinds says which); switches, LEDs and wires are always
// allowed. A kind is named by its word in lower case without " gate", and
// with - for a blank: and, nand, or, nor, not, xor, d-flip-flop, ...
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "circuit/circuit.h"

struct ExerciseRules {
    std::optional<std::vector<int>> allowed;  // the kind codes of the gates allowed, when limited
    std::optional<int> maxGates, maxInputs, maxElements;

    bool any() const { return allowed || maxGates || maxInputs || maxElements; }
    // The rules of `other` where it has them, these elsewhere.
    ExerciseRules overriddenBy(const ExerciseRules& other) const;
};

// The rules' names, as rule lines and the options write them.
constexpr const char* allowRule = "allow";
constexpr const char* maxGatesRule = "max-gates";
constexpr const char* maxInputsRule = "max-inputs";
constexpr const char* maxElementsRule = "max-elements";

// The word that names a kind in the rules: "nand" for the NAND gate.
std::string ruleWord(const KindInfo& kind);

// "and, nand, or, ...": the words of every kind of gate in the table.
std::string gateWords();

// Sets the rule `name` (one of the four above) from its value as written
// ("nand,not", "9"); false with the reason in `error`.
bool setRule(const std::string& name, const std::string& value, ExerciseRules& rules, std::string& error);

// The rule lines of a vector file's text; false with "line N: why" in
// `error`.
bool readRuleLines(const std::string& text, ExerciseRules& rules, std::string& error);

// Whether a line of vector text, split into words, is a rule line.
bool isRuleLine(const std::vector<std::string>& words);

struct RuleBreach {
    std::string rule;  // its name
    Point at;          // where the element that breaks it lies
    std::string text;  // in words, naming the element and its place
};

// How the circuit breaks the rules, rule by rule in the order above, each
// in store order.
std::vector<RuleBreach> breachesOf(const Circuit& circuit, const ExerciseRules& rules);
