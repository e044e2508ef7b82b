/*
 * Decides whether a label can stand in Verilog text as it is, and writes the escaped form where it
 * cannot. verilogName asks isVerilogIdentifier, which tests the length, the first character and
 * the keyword table before it walks the characters, and a label that passes all of this comes back
 * unchanged. isVerilogKeyword gives the table look-up alone. The functions keep no state and
 * depend on nothing but their argument and the constant table, so they can be called in any order.
 */
#include "tool/verilog_names.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// Sorted, so a look-up is a binary search; a constant table, so no process
// builds it at start-up (as a set of strings it was over a quarter of the
// instructions of --version).
constexpr std::string_view keywordList[] = {"always",
                                            "and",
                                            "assign",
                                            "automatic",
                                            "begin",
                                            "buf",
                                            "bufif0",
                                            "bufif1",
                                            "case",
                                            "casex",
                                            "casez",
                                            "cell",
                                            "cmos",
                                            "config",
                                            "deassign",
                                            "default",
                                            "defparam",
                                            "design",
                                            "disable",
                                            "edge",
                                            "else",
                                            "end",
                                            "endcase",
                                            "endconfig",
                                            "endfunction",
                                            "endgenerate",
                                            "endmodule",
                                            "endprimitive",
                                            "endspecify",
                                            "endtable",
                                            "endtask",
                                            "event",
                                            "for",
                                            "force",
                                            "forever",
                                            "fork",
                                            "function",
                                            "generate",
                                            "genvar",
                                            "highz0",
                                            "highz1",
                                            "if",
                                            "ifnone",
                                            "incdir",
                                            "include",
                                            "initial",
                                            "inout",
                                            "input",
                                            "instance",
                                            "integer",
                                            "join",
                                            "large",
                                            "liblist",
                                            "library",
                                            "localparam",
                                            "macromodule",
                                            "medium",
                                            "module",
                                            "nand",
                                            "negedge",
                                            "nmos",
                                            "nor",
                                            "noshowcancelled",
                                            "not",
                                            "notif0",
                                            "notif1",
                                            "or",
                                            "output",
                                            "parameter",
                                            "pmos",
                                            "posedge",
                                            "primitive",
                                            "pull0",
                                            "pull1",
                                            "pulldown",
                                            "pullup",
                                            "pulsestyle_ondetect",
                                            "pulsestyle_onevent",
                                            "rcmos",
                                            "real",
                                            "realtime",
                                            "reg",
                                            "release",
                                            "repeat",
                                            "rnmos",
                                            "rpmos",
                                            "rtran",
                                            "rtranif0",
                                            "rtranif1",
                                            "scalared",
                                            "showcancelled",
                                            "signed",
                                            "small",
                                            "specify",
                                            "specparam",
                                            "strong0",
                                            "strong1",
                                            "supply0",
                                            "supply1",
                                            "table",
                                            "task",
                                            "time",
                                            "tran",
                                            "tranif0",
                                            "tranif1",
                                            "tri",
                                            "tri0",
                                            "tri1",
                                            "triand",
                                            "trior",
                                            "trireg",
                                            "unsigned",
                                            "use",
                                            "uwire",
                                            "vectored",
                                            "wait",
                                            "wand",
                                            "weak0",
                                            "weak1",
                                            "while",
                                            "wire",
                                            "wor",
                                            "xnor",
                                            "xor"};
// A binary search gives right answers only on a sorted range, so a word added in the wrong place
// stops the compile here instead of making look-ups miss. The order goes by character code: a
// digit comes before a letter and a prefix before the longer word, hence tri, tri0, tri1, triand.
// A word entered twice side by side would still pass, as equal neighbours count as sorted, and
// would change no answer.
static_assert(std::is_sorted(std::begin(keywordList), std::end(keywordList)));

// Compares whole words, with their case: begin is found, Begin and begins are not. An empty string
// is not found either.
bool isKeyword(std::string_view s) { return std::binary_search(std::begin(keywordList), std::end(keywordList), s); }

// The underscore counts as a letter because it may open an identifier; $ is left out because it
// may only follow. The plain range tests do not depend on the locale, and a byte outside ASCII
// fails them whether char is signed or not.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
// Kept apart from isLetter so that a digit can be refused in first place and allowed later: mux4
// passes, 4mux does not.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Gives the private table to other files. False does not mean that the string is usable as a name:
// 2a is no keyword, but no identifier either.
bool isVerilogKeyword(const std::string& s) { return isKeyword(s); }

bool isVerilogIdentifier(const std::string& s) {
    // A name of 1024 characters still passes and one of 1025 does not; the Verilog standard lets a
    // tool limit the length of identifiers, but to no less than 1024. The table search stands
    // last, so it runs only for strings that pass the cheaper tests.
    if (s.empty() || s.size() > 1024 || !isLetter(s[0]) || isKeyword(s)) return false;
    // The first character is tested again here, which does no harm, as a letter passes. $ is
    // accepted at this point, so a$1 is an identifier, while $a has already failed on its first
    // character.
    for (char c : s)
        if (!isLetter(c) && !isDigit(c) && c != '$') return false;
    return true;
}

// The blank at the end is part of the syntax: an escaped name runs up to the next white space, so
// without it a comma or bracket written after the name would be read as part of it. Q0 stays Q0,
// while 2A and wire each get the backslash and the blank. The label's own characters are copied
// unchanged.
std::string verilogName(const std::string& label) { return isVerilogIdentifier(label) ? label : "\\" + label + " "; }
