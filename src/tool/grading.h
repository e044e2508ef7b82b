// Grading one circuit file on its own against test vectors: loaded, named
// and settled as test does it, by the same code.
#pragma once

#include <string>
#include <vector>

#include "analysis/exercise_rules.h"
#include "analysis/vector_check.h"
#include "analysis/vectors.h"

struct GradeResult {
    enum Status { passed, failed, notGraded };

    std::string path;
    Status status = notGraded;
    int rowsPassed = 0, rowsFailed = 0;
    std::string reason;                 // why it was not graded
    std::string cause;                  // what simple slip explains its failing rows, if any
    bool causeStopped = false;          // the search for it reached its limit
    std::vector<RowFailure> failures;   // the first failing rows
    std::vector<std::string> warnings;  // what the loader passed over, "line N: ..."
    std::vector<std::string> checks;    // what check finds in it, "(X, Y): ..."
    std::string firstCheck;             // "check: ..." of the first, in brief; "" for none
    std::vector<RuleBreach> breaches;   // how it breaks the exercise's rules: then it fails, whatever its rows
    double seconds = 0;                 // time taken to load and check it
};

// How many failing rows a result keeps for the reports.
constexpr std::size_t failuresKept = 5;

// Loads `path` into a fresh store and checks it. A circuit is not graded
// when it cannot be opened, when the loader passed over any of its records
// (the grade would be of another circuit than the one handed in), when it
// has no switches and no LEDs, when it lacks a port the vectors name, or
// when the rows run as a sequence on it and one has an input x.
// The vector file's text and what parseVectorsForAnyCircuit read from it;
// each circuit reads its header again for its own ports. Unless the sides
// were left open, every circuit gets the same rows and columns, so they
// are checked for their size and packed once, into `packed`.
// `rules`, when given, are the exercise's: a circuit that breaks one fails
// whatever its rows.
struct VectorSource {
    const std::string& text;
    const Vectors& anyCircuit;
    const PackedRows* packed = nullptr;
    bool sequential = false;  // the rows run in order on every circuit
    const ExerciseRules* rules = nullptr;
};
GradeResult gradeCircuit(const std::string& path, const VectorSource& source);
