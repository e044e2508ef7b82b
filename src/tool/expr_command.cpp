// expr: each LED's minterms, maxterms and minimal forms.
#include <cstdio>

#include "analysis/expression_text.h"
#include "analysis/minimise.h"
#include "tool/commands.h"
#include "tool/function_source.h"
#include "tool/grade_report.h"
#include "tool/output.h"
#include "tool/verilog_names.h"

namespace {

const char* exprHelp =
    "usage: logicpad-tool expr FILE... [--json] [--verilog]\n"
    "       logicpad-tool expr --vectors VEC [--json] [--verilog]\n"
    "For every LED of the circuit FILE... make together (or every output of\n"
    "the vector file VEC), by its name or position as table shows it:\n"
    "  S(A, B) = Σm(1, 2)            its minterms, + d(...) the don't-cares\n"
    "  S(A, B) = ΠM(0, 3)            its maxterms, · D(...) the don't-cares\n"
    "  S = A'B + AB'                 a minimal sum of products\n"
    "  S = (A + B)(A' + B')          a minimal product of sums\n"
    "Rows are numbered as table counts them, the first switch the most\n"
    "significant bit. Minimal means fewest terms, then fewest literals; it is\n"
    "exact up to 12 inputs (prime implicants and an exact search of covers),\n"
    "and where it is not proven a line \"# S: not proven minimal (...)\" says\n"
    "so. Of equally small forms the same one is always printed: the first the\n"
    "search meets, which tries first the prime implicant that covers the most\n"
    "cells still uncovered, then the one of fewer literals, then the one whose\n"
    "lowest cell comes first. Terms are printed by their lowest cell, literals\n"
    "in the order of the inputs. A' is the complement; literals stand side\n"
    "by side where every name is a letter and digits, else with a blank\n"
    "between them.\n"
    "  --vectors VEC  the function from a vector file instead: an output x is\n"
    "                 a don't-care the forms may use, and so is every row the\n"
    "                 file leaves out; an input x stands for both values\n"
    "  --verilog      also each form as a Verilog assign (~, &, |)\n"
    "  --json         write {\"inputs\", \"outputs\": [{\"name\", \"minterms\",\n"
    "                 \"maxterms\", \"dontCares\", \"sop\", \"pos\", \"verilogSop\",\n"
    "                 \"verilogPos\", \"sopTerms\", \"sopLiterals\", \"posTerms\",\n"
    "                 \"posLiterals\", \"proven\"}]} instead\n"
    "A circuit whose LEDs depend on a feedback loop or on a flip-flop has no\n"
    "such function and is refused (exit status 1), as is one with more than\n"
    "16 switches; a clock counts as an input, as in table. Exit status 2 for\n"
    "a mistake on the command line or a VEC that cannot be read or used.\n";

// What both output styles print for one function, worked out once by formsOf. It holds a
// reference, so the LogicFunction must outlive it; exprCommand keeps the functions in a vector
// that it leaves unchanged while a Forms exists.
struct Forms {
    const LogicFunction& f;
    // ones covers the cells at 1 and gives the sum of products; zeros covers the cells at 0 and
    // gives the product of sums.
    Cover ones, zeros;
    std::vector<uint32_t> minterms, maxterms, dontCares;
};

// The initialisers go to the members by position, so their order must follow the declaration of
// Forms. Swapping the two covers would still compile and would exchange the two forms.
Forms formsOf(const LogicFunction& f) {
    return Forms{f,
                 minimalCover(f, Cell::one),
                 minimalCover(f, Cell::zero),
                 rowsWhere(f, Cell::one),
                 rowsWhere(f, Cell::zero),
                 rowsWhere(f, Cell::dontCare)};
}

std::string signature(const LogicFunction& f) {
    std::string out = f.name + "(";
    for (std::size_t i = 0; i < f.inputNames.size(); ++i) out += (i ? ", " : "") + f.inputNames[i];
    return out + ")";
}

// Empty when both covers are proven minimal. One reason stands for the pair, so neither the # line
// nor "proven" in the JSON tells which of the two forms is in doubt.
std::string unproven(const Forms& forms) { return unprovenReason(forms.f, forms.ones, forms.zeros); }

// Keeps the order of the names, since the result takes the place of inputNames when a cover is
// printed.
std::vector<std::string> verilogNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names) out.push_back(verilogName(n));
    return out;
}

// Prints the same cover as the textbook form, so the two differ in names and operators but not in
// their terms.
std::string verilogSop(const Forms& forms) {
    return sumOfProducts(forms.ones, verilogNames(forms.f.inputNames), verilogNotation());
}
// Built from the cells at 0: where S(A, B) is 0 in row 0, the factor is (A + B), the one sum of
// both inputs that is 0 there.
std::string verilogPos(const Forms& forms) {
    return productOfSums(forms.zeros, verilogNames(forms.f.inputNames), verilogNotation());
}

// With row 3 at 1, row 2 a don't-care and rows 0 and 1 at 0, the first two lines are S(A, B) =
// Σm(3) + d(2) and S(A, B) = ΠM(0, 1) · D(2). Both minimal forms come down to A, because the
// don't-care may be taken as 1.
std::string plainText(const Forms& forms, bool verilog) {
    const LogicFunction& f = forms.f;
    const Notation notation = textbookNotation(f.inputNames);
    // With no don't-cares the d(...) and D(...) parts are dropped whole, while an empty list of
    // minterms still prints as Σm().
    const std::string dc = numberList(forms.dontCares);
    std::string out =
        signature(f) + " = Σm(" + numberList(forms.minterms) + ")" + (dc.empty() ? "" : " + d(" + dc + ")") + "\n";
    out += signature(f) + " = ΠM(" + numberList(forms.maxterms) + ")" + (dc.empty() ? "" : " · D(" + dc + ")") + "\n";
    out += f.name + " = " + sumOfProducts(forms.ones, f.inputNames, notation) + "\n";
    out += f.name + " = " + productOfSums(forms.zeros, f.inputNames, notation) + "\n";
    if (verilog) {
        const std::string name = verilogName(f.name);
        out += "assign " + name + " = " + verilogSop(forms) + ";\n";
        out += "assign " + name + " = " + verilogPos(forms) + ";\n";
    }
    const std::string why = unproven(forms);
    if (!why.empty()) out += "# " + f.name + ": not proven minimal (" + why + ")\n";
    return out;
}

// numberList already puts commas between the numbers, so brackets alone make a JSON array, and no
// rows give [].
std::string jsonNumbers(const std::vector<uint32_t>& rows) { return "[" + numberList(rows) + "]"; }

std::string jsonStrings(const std::vector<std::string>& words) {
    std::string out = "[";
    for (std::size_t k = 0; k < words.size(); ++k) out += (k ? ", " : "") + jsonString(words[k]);
    return out + "]";
}

// One element of the "outputs" array, with no comma or newline after it, since exprCommand sets
// the separators. The Verilog forms are put in whether or not --verilog was given.
std::string jsonText(const Forms& forms) {
    const LogicFunction& f = forms.f;
    const Notation notation = textbookNotation(f.inputNames);
    return "  {\"name\": " + jsonString(f.name) + ", \"minterms\": " + jsonNumbers(forms.minterms) +
           ", \"maxterms\": " + jsonNumbers(forms.maxterms) + ", \"dontCares\": " + jsonNumbers(forms.dontCares) +
           ",\n   \"sop\": " + jsonString(sumOfProducts(forms.ones, f.inputNames, notation)) +
           ", \"pos\": " + jsonString(productOfSums(forms.zeros, f.inputNames, notation)) +
           ",\n   \"verilogSop\": " + jsonString(verilogSop(forms)) +
           ", \"verilogPos\": " + jsonString(verilogPos(forms)) +
           ",\n   \"sopTerms\": " + std::to_string(forms.ones.cubes.size()) +
           ", \"sopLiterals\": " + std::to_string(forms.ones.literals()) +
           ", \"posTerms\": " + std::to_string(forms.zeros.cubes.size()) +
           ", \"posLiterals\": " + std::to_string(forms.zeros.literals()) +
           ", \"proven\": " + (unproven(forms).empty() ? "true" : "false") + "}";
}

}  // namespace

// Gathers the text for all functions before writing any of it, so a source that is refused leaves
// standard output empty.
int exprCommand(const Args& args) {
    CommandLine line;
    std::string error;
    if (!parseCommandLine(args, OptionTable{{"--json", "--verilog"}, {"--vectors"}}, line, error))
        return usageError("expr", error);
    // Answered before a source is asked for, so --help needs neither a FILE nor --vectors.
    if (line.help) {
        std::fputs(exprHelp, stdout);
        return 0;
    }
    std::vector<LogicFunction> functions;
    // A status of -1 comes with at least one function, which the call of front() below relies on.
    const int status = readFunctions("expr", line, functions);
    if (status >= 0) return status;
    const bool json = line.has("--json");
    // The input names are written once, from the first function, which rests on all the functions
    // having the same inputs.
    std::string out = json ? "{\"inputs\": " + jsonStrings(functions.front().inputNames) + ",\n \"outputs\": [\n" : "";
    for (std::size_t j = 0; j < functions.size(); ++j) {
        const Forms forms = formsOf(functions[j]);
        if (json)
            out += (j ? ",\n" : "") + jsonText(forms);
        else
            out += (j ? "\n" : "") + plainText(forms, line.has("--verilog"));
    }
    // Closes the array and the object begun above. Commas go before each element but the first, so
    // none is left trailing here.
    if (json) out += "\n]}\n";
    if (!writeOut(out)) {
        std::fputs("logicpad-tool expr: the forms could not be written\n", stderr);
        return 1;
    }
    return 0;
}
