// An exercise's rules on the command line of grade and check: --allow
// KINDS, --max-gates N, --max-inputs K and --max-elements N, over the rule
// lines of a vector file.
#pragma once

#include <string>
#include <vector>

#include "analysis/exercise_rules.h"
#include "tool/args.h"

// The options, each with a value.
std::vector<std::string> ruleOptions();

// The options' lines of a command's --help.
std::string ruleOptionsHelp();

// The rules the options give, over `fromFile` (those of the vector file);
// false with the reason in `error`.
bool rulesOfCommandLine(const CommandLine& line, const ExerciseRules& fromFile, ExerciseRules& rules,
                        std::string& error);

// "FILE: rule NAME: TEXT" lines' tail for a breach: "TEXT (rule NAME)".
std::string breachText(const RuleBreach& b);
