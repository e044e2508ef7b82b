// The reports of grade for other programs: JSON for scripts and
// spreadsheets, JUnit XML for CI systems and course platforms.
#pragma once

#include <string>
#include <vector>

#include "analysis/vectors.h"
#include "tool/grading.h"

struct GradeRun {
    std::string vectorsPath;
    const Vectors* vectors = nullptr;
    std::vector<GradeResult> results;  // in the order the files were given
    bool rules = false;                // the exercise has rules: the JSON lists each circuit's breaches
};

// {"vectors": ..., "circuits": [{"path", "status", "passed", "failed",
// "reason", "failures": [{"line", "inputs", "expected", "got"}], "warnings",
// "checks", and where the exercise has rules "rules": [{"rule", "x", "y",
// "text"}]}],
// "summary": {"circuits", "passed", "failed"}}, with a line break at the end.
std::string jsonReport(const GradeRun& run);

// One <testsuite> for the vectors, one <testcase> per circuit: a circuit
// that broke a rule or failed a row has a <failure> listing the rows, one not graded an
// <error> with the reason; what check finds in a circuit is its
// <system-out>.
std::string junitReport(const GradeRun& run);

// "passed", "failed" or "not graded".
const char* statusName(GradeResult::Status status);

// s as a JSON string, quotes included; bytes that are not UTF-8 become
// U+FFFD.
std::string jsonString(const std::string& s);

// {"rule", "x", "y", "text"}: how a circuit breaks an exercise's rule.
std::string jsonBreach(const RuleBreach& b);
