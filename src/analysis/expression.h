// Logic expressions as a course writes them, one output a statement:
//
//   S = A'B + AB'; C = AB
//
// A complement is A' or ~A (or !A); AND is writing side by side, &, * or ·;
// XOR is ^; OR is + or |; brackets group, and 0 and 1 are the constants.
// Complements bind closest, then AND, then XOR, then OR. Statements are
// separated by ; or a line break.
//
// A name on the left of = is the output's, whole. On the right, a word that
// mixes capitals and small letters, or holds a _, is one name (Cin, Sum);
// any other is read as names of single letters, each perhaps followed by
// digits (AB is A and B, x1x2 is x1 and x2). Where the inputs are declared,
// a word is read as the declared names it is made of, the longest first.
#pragma once

#include <string>
#include <vector>

#include "analysis/minimise.h"

struct ExprNode {
    enum Op : uint8_t { input, constant, notOp, andOp, orOp, xorOp };
    Op op = constant;
    int value = 0;          // the input's index, or the constant's value
    std::vector<int> args;  // indexes of other nodes
};

struct Expressions {
    std::vector<std::string> inputs;   // in the order the switches stand, top first
    std::vector<std::string> outputs;  // in the order given
    std::vector<int> roots;            // the node of each output
    std::vector<ExprNode> nodes;

    int add(ExprNode n) {
        nodes.push_back(std::move(n));
        return int(nodes.size()) - 1;
    }
};

// The most text an expression may be, and how deep its brackets and
// complements may nest: far more than any exercise needs, little enough
// that hostile text ends at once.
constexpr std::size_t maxExpressionText = 64 * 1024;
constexpr int maxExpressionDepth = 200;

// Reads the statements of `text`. The inputs are `declared` in that order
// when it is not empty (a name the statements use that is not declared is
// a fault); otherwise they are the names the statements use, in
// alphabetical order with numbers by value (x2 before x10). False with the
// reason in `error`, which names the statement and the character.
bool parseExpressions(const std::string& text, const std::vector<std::string>& declared, Expressions& out,
                      std::string& error);

// The value of output `k` for the inputs of `row`, counted as the table
// counts (the first input the most significant bit).
bool evaluateOutput(const Expressions& e, std::size_t k, uint32_t row);

// The expressions of minimal forms: for each function its cover, read as a
// sum of products, or with `sums` as a product of sums.
Expressions expressionsOfCovers(const std::vector<LogicFunction>& functions, const std::vector<Cover>& covers,
                                bool sums);
