/*
 * Reads statements such as S = A'B into a shared pool of nodes, and evaluates that pool for a row
 * of inputs. Each statement is cut from the text, split at its first =, made into tokens and read
 * by recursive descent, with one method for each level of binding. The statements share one list
 * of input names, so an input has the same index wherever it appears; names that were not declared
 * are sorted, and their nodes renumbered, after the last statement. Minimised covers can be turned
 * into the same nodes.
 */
#include "analysis/expression.h"

#include <algorithm>
#include <map>

#include "circuit/shown_name.h"
#include "digital/gate.h"

namespace {

constexpr std::size_t shownStatement = 60;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordCharacter(char c) { return isLetter(c) || isDigit(c) || c == '_'; }

// A word that mixes capitals and small letters, or holds a _, is one name
// (Cin, Sum, a_1); any other is names of one letter each (AB, xy, x1x2).
bool isOneName(const std::string& w) {
    const bool capitals = std::any_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    const bool small = std::any_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    return (capitals && small) || w.find('_') != std::string::npos;
}

// The kind end has two uses: it closes the token list, where the parser never steps past it, so
// tokens[next] stays in range; and sign returns it for a character that is no sign.
struct Token {
    enum Kind { name, constant, open, close, prime, notSign, andSign, xorSign, orSign, end };
    Kind kind = end;
    int value = 0;       // the input's index, or the constant
    std::size_t at = 0;  // where it starts in the statement
};

// Alphabetical, then by the number after the letters: x2 before x10.
bool naturallyBefore(const std::string& a, const std::string& b) {
    const auto split = [](const std::string& s) {
        std::size_t digits = s.size();
        while (digits > 0 && isDigit(s[digits - 1])) --digits;
        return std::make_pair(s.substr(0, digits), s.substr(digits));
    };
    const auto [pa, na] = split(a);
    const auto [pb, nb] = split(b);
    // The digits stay text, so a long run cannot overflow. With equal letters the shorter number
    // comes first, which puts x2 before x10; numbers of equal length compare digit by digit.
    if (pa != pb) return pa < pb;
    if (na.size() != nb.size()) return na.size() < nb.size();
    return na < nb;
}

// The inputs a reading finds: the declared ones, or those met so far.
class InputNames {
public:
    explicit InputNames(const std::vector<std::string>& declared) : names(declared), fixed(!declared.empty()) {}

    // The index of `name`, which is added unless the names were declared.
    int indexOf(const std::string& name) {
        const auto at = std::find(names.begin(), names.end(), name);
        if (at != names.end()) return int(at - names.begin());
        if (fixed) return -1;
        // Names are only appended, so an index already stored in a token or node holds until
        // sortInputs renumbers.
        names.push_back(name);
        return int(names.size()) - 1;
    }

    // The longest declared name that `word` starts with at `from`, or "".
    std::string longestDeclared(const std::string& word, std::size_t from) const {
        // The longest match is not taken back: with A, AB and BC declared, ABC gives AB, and then
        // no name fits the C. A name longer than what is left of the word does not match.
        std::string best;
        for (const std::string& n : names)
            if (n.size() > best.size() && word.compare(from, n.size(), n) == 0) best = n;
        return best;
    }

    bool declared() const { return fixed; }
    const std::vector<std::string>& all() const { return names; }

private:
    std::vector<std::string> names;
    bool fixed;
};

// Reads the right side of one statement. tokenize must succeed before expression is called, and
// the position and depth are not reset, so each statement needs a reader of its own.
class StatementReader {
public:
    StatementReader(const std::string& text, InputNames& names, Expressions& out)
        : text(text), names(names), out(out) {}

    // The tokens of the right side, from `from`; false with the reason.
    bool tokenize(std::size_t from, std::string& why) {
        for (std::size_t at = from; at < text.size();) {
            const char c = text[at];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++at;
                continue;
            }
            if (isWordCharacter(c)) {
                std::size_t end = at;
                while (end < text.size() && isWordCharacter(text[end])) ++end;
                if (!word(at, end, why)) return false;
                at = end;
                continue;
            }
            const Token::Kind kind = sign(at);
            if (kind == Token::end) {
                why = quotedName(std::string(1, c)) + " at character " + std::to_string(at + 1) +
                      " is not part of an expression";
                return false;
            }
            tokens.push_back({kind, 0, at});
            // The middle dot takes two bytes in UTF-8, and it is the AND sign that is neither &
            // nor *, so it moves on by 2.
            at += kind == Token::andSign && text[at] != '&' && text[at] != '*' ? 2 : 1;
        }
        tokens.push_back({Token::end, 0, text.size()});
        return true;
    }

    // The expression of the tokens; false with the reason.
    bool expression(int& root, std::string& why) {
        if (!orExpression(root, why)) return false;
        if (tokens[next].kind != Token::end) return failAt(tokens[next], "is not expected here", why);
        return true;
    }

private:
    Token::Kind sign(std::size_t at) const {
        switch (text[at]) {
        case '(': return Token::open;
        case ')': return Token::close;
        case '\'': return Token::prime;
        case '~':
        case '!': return Token::notSign;
        case '&':
        case '*': return Token::andSign;
        case '^': return Token::xorSign;
        case '+':
        case '|': return Token::orSign;
        default: break;
        }
        // The middle dot, as UTF-8 spells it.
        if (text.compare(at, 2, "\xc2\xb7") == 0) return Token::andSign;
        return Token::end;
    }

    bool word(std::size_t from, std::size_t end, std::string& why) {
        const std::string w = text.substr(from, end - from);
        // Just the whole words 0 and 1 are constants: 10 and 1A are refused by the next test,
        // while the 1 in x1 belongs to a name.
        if (w == "0" || w == "1") {
            tokens.push_back({Token::constant, w == "1", from});
            return true;
        }
        if (isDigit(w[0])) {
            why = "\"" + w + "\" at character " + std::to_string(from + 1) + " is neither a name nor 0 or 1";
            return false;
        }
        const bool whole = isOneName(w);
        // Cuts the word into names. Without declared names x1x2 gives x1 at 0 and x2 at 2, while
        // Cin is taken in one piece. With declared names the longest match alone decides.
        for (std::size_t at = 0; at < w.size();) {
            std::string n = names.declared() ? names.longestDeclared(w, at) : "";
            if (!names.declared()) {
                std::size_t e = at + 1;
                while (e < w.size() && isDigit(w[e])) ++e;
                n = whole ? w : w.substr(at, e - at);
            }
            // An empty n means no declared name fits here. Stopping also matters for the loop,
            // since an empty name would not move it on.
            const int index = n.empty() ? -1 : names.indexOf(n);
            if (index < 0) {
                why = "\"" + w + "\" at character " + std::to_string(from + 1) + " is not made of the inputs " +
                      joined(names.all());
                return false;
            }
            // Names from one word become neighbouring tokens with no sign between them, which
            // andExpression reads as AND.
            tokens.push_back({Token::name, index, from + at});
            at += n.size();
        }
        return true;
    }

    static std::string joined(const std::vector<std::string>& v) {
        std::string out;
        for (std::size_t k = 0; k < v.size(); ++k) out += (k ? ", " : "") + v[k];
        return out;
    }

    bool failAt(const Token& t, const std::string& what, std::string& why) const {
        if (t.kind == Token::end)
            why = "the expression ends too soon";
        else
            why = "\"" + text.substr(t.at, 1) + "\" at character " + std::to_string(t.at + 1) + " " + what;
        return false;
    }

    int node(ExprNode::Op op, std::vector<int> args) {
        ExprNode n;
        n.op = op;
        n.args = std::move(args);
        return out.add(std::move(n));
    }

    // Reads one level of binding: operands of the next tighter level with the sign between them.
    // A+B+C becomes one node with three arguments, and a lone operand is passed up without a new
    // node.
    bool binary(ExprNode::Op op, Token::Kind sign, bool (StatementReader::*operand)(int&, std::string&), int& root,
                std::string& why) {
        std::vector<int> args(1);
        if (!(this->*operand)(args[0], why)) return false;
        while (tokens[next].kind == sign) {
            ++next;
            args.emplace_back();
            if (!(this->*operand)(args.back(), why)) return false;
        }
        root = args.size() == 1 ? args[0] : node(op, args);
        return true;
    }

    bool orExpression(int& root, std::string& why) {
        return binary(ExprNode::orOp, Token::orSign, &StatementReader::xorExpression, root, why);
    }
    bool xorExpression(int& root, std::string& why) {
        return binary(ExprNode::xorOp, Token::xorSign, &StatementReader::andExpression, root, why);
    }

    bool startsOperand(Token::Kind k) const {
        return k == Token::name || k == Token::constant || k == Token::open || k == Token::notSign;
    }

    // Unlike the other levels, AND needs no sign: a token that can start an operand continues the
    // product, so AB(C+D) has three arguments. After a written sign an operand must follow, so
    // A&+B fails in primary.
    bool andExpression(int& root, std::string& why) {
        std::vector<int> args(1);
        if (!unary(args[0], why)) return false;
        for (;;) {
            if (tokens[next].kind == Token::andSign)
                ++next;
            else if (!startsOperand(tokens[next].kind))
                break;
            args.emplace_back();
            if (!unary(args.back(), why)) return false;
        }
        root = args.size() == 1 ? args[0] : node(ExprNode::andOp, args);
        return true;
    }

    // Each bracket and each leading complement comes through here once more, so depth limits both:
    // a name inside 199 brackets takes 200 levels and is read, one bracket more is refused. A
    // failure leaves depth raised, which does not matter as it ends the reading.
    bool unary(int& root, std::string& why) {
        if (++depth > maxExpressionDepth) {
            why = "the expression nests deeper than " + std::to_string(maxExpressionDepth);
            return false;
        }
        bool ok;
        if (tokens[next].kind == Token::notSign) {
            // The complement takes one operand, so ~AB is ~A and B. The inner call takes any
            // primes first: ~A' is the complement of A'.
            ++next;
            int inner = 0;
            ok = unary(inner, why);
            root = node(ExprNode::notOp, {inner});
        } else {
            ok = primary(root, why);
            while (ok && tokens[next].kind == Token::prime) ++next, root = node(ExprNode::notOp, {root});
        }
        --depth;
        return ok;
    }

    bool primary(int& root, std::string& why) {
        const Token& t = tokens[next];
        if (t.kind == Token::name || t.kind == Token::constant) {
            ++next;
            ExprNode n;
            n.op = t.kind == Token::name ? ExprNode::input : ExprNode::constant;
            n.value = t.value;
            root = out.add(n);
            return true;
        }
        if (t.kind != Token::open) return failAt(t, "stands where a name, 0, 1 or ( belongs", why);
        ++next;
        if (!orExpression(root, why)) return false;
        if (tokens[next].kind != Token::close) return failAt(tokens[next], "stands where ) belongs", why);
        ++next;
        return true;
    }

    const std::string& text;
    InputNames& names;
    Expressions& out;
    std::vector<Token> tokens;
    std::size_t next = 0;
    int depth = 0;
};

// The statements of the text, split at ; and line breaks, with where each
// starts.
std::vector<std::pair<std::size_t, std::string>> statements(const std::string& text) {
    std::vector<std::pair<std::size_t, std::string>> out;
    std::size_t start = 0;
    // Runs one step past the last character, so a final statement without a separator is taken
    // too. Blank pieces are dropped: A=B;;C=D gives pieces at 0 and 5.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != ';' && text[at] != '\n') continue;
        const std::string s = text.substr(start, at - start);
        if (s.find_first_not_of(" \t\r") != std::string::npos) out.push_back({start, s});
        start = at + 1;
    }
    return out;
}

// Puts the inputs found in alphabetical order, renumbering the nodes.
void sortInputs(Expressions& e) {
    std::vector<std::string> sorted = e.inputs;
    std::sort(sorted.begin(), sorted.end(), naturallyBefore);
    // Maps old index to new. For S = B + A the names were met as B, A and sort to A, B, so
    // newIndex is 1, 0. Constants are left alone, as their value is no index.
    std::vector<int> newIndex(e.inputs.size());
    for (std::size_t k = 0; k < e.inputs.size(); ++k)
        newIndex[k] = int(std::find(sorted.begin(), sorted.end(), e.inputs[k]) - sorted.begin());
    for (ExprNode& n : e.nodes)
        if (n.op == ExprNode::input) n.value = newIndex[std::size_t(n.value)];
    e.inputs = sorted;
}

std::string outputFault(const std::string& name, const Expressions& e) {
    if (!isValidName(name)) return quotedName(name) + " is no name of 1 to 8 letters, digits or _";
    if (std::all_of(name.begin(), name.end(), isDigit)) return name + " is a number, not a name";
    if (std::find(e.outputs.begin(), e.outputs.end(), name) != e.outputs.end()) return name + " is given twice";
    return "";
}

}  // namespace

bool parseExpressions(const std::string& text, const std::vector<std::string>& declared, Expressions& out,
                      std::string& error) {
    out = Expressions();
    if (text.size() > maxExpressionText) {
        error = "the expressions are longer than " + std::to_string(maxExpressionText) + " characters";
        return false;
    }
    InputNames names(declared);
    int number = 0;
    for (const auto& [start, s] : statements(text)) {
        ++number;
        std::string shown = s;
        shown.erase(0, shown.find_first_not_of(" \t\r"));
        shown.erase(shown.find_last_not_of(" \t\r") + 1);
        // A long statement is shown by its start, enough to find it by.
        if (shown.size() > shownStatement) shown = shown.substr(0, shownStatement) + "...";
        const std::string where = "statement " + std::to_string(number) + " (" + quotedName(shown) + "): ";
        // The first = divides the statement; a second one lands in the expression, where tokenize
        // refuses it.
        const std::size_t equals = s.find('=');
        std::string name = equals == std::string::npos ? "" : s.substr(0, equals), why;
        // For a blank name both searches return npos: the first erase empties the string, and npos
        // + 1 wraps to 0 for the second.
        name.erase(0, name.find_first_not_of(" \t\r"));
        name.erase(name.find_last_not_of(" \t\r") + 1);
        if (equals == std::string::npos) why = "it has no = between the output's name and its expression";
        // An empty why means no fault so far. Later steps run only while it is empty, so the first
        // fault is kept and equals + 1 is not used without an =.
        if (why.empty()) why = outputFault(name, out);
        StatementReader reader(s, names, out);
        int root = 0;
        if (why.empty() && reader.tokenize(equals + 1, why)) reader.expression(root, why);
        if (!why.empty()) {
            error = where + why;
            return false;
        }
        out.outputs.push_back(name);
        out.roots.push_back(root);
    }
    if (out.outputs.empty()) {
        error = "there is no statement \"NAME = EXPRESSION\"";
        return false;
    }
    out.inputs = names.all();
    // Checked after the last statement, since a name may be used before or after the statement
    // that defines it: C = AB; S = C is refused because C would be both.
    for (const std::string& o : out.outputs)
        if (std::find(out.inputs.begin(), out.inputs.end(), o) != out.inputs.end()) {
            error = o + " is both an output and an input";
            return false;
        }
    if (declared.empty()) sortInputs(out);
    return true;
}

namespace {

bool valueOf(const Expressions& e, int node, uint32_t row) {
    const ExprNode& n = e.nodes[std::size_t(node)];
    const int inputs = int(e.inputs.size());
    switch (n.op) {
    // The first input is the top bit: with three inputs, row 6 is 110, so inputs 0 and 1 are 1 and
    // input 2 is 0.
    case ExprNode::input: return row >> (inputs - 1 - n.value) & 1;
    case ExprNode::constant: return n.value != 0;
    case ExprNode::notOp: return !valueOf(e, n.args[0], row);
    case ExprNode::andOp: return std::all_of(n.args.begin(), n.args.end(), [&](int a) { return valueOf(e, a, row); });
    case ExprNode::orOp: return std::any_of(n.args.begin(), n.args.end(), [&](int a) { return valueOf(e, a, row); });
    case ExprNode::xorOp: {
        bool v = false;
        for (int a : n.args) v = v != valueOf(e, a, row);
        return v;
    }
    }
    return false;
}

}  // namespace

bool evaluateOutput(const Expressions& e, std::size_t k, uint32_t row) { return valueOf(e, e.roots[k], row); }

// There must be at least one function, whose input names serve for all, and covers[k] must belong
// to functions[k]. With sums the covers are those of the zeros.
Expressions expressionsOfCovers(const std::vector<LogicFunction>& functions, const std::vector<Cover>& covers,
                                bool sums) {
    Expressions e;
    e.inputs = functions.front().inputNames;
    const int n = int(e.inputs.size());
    const auto node = [&](ExprNode::Op op, int value, std::vector<int> args) {
        ExprNode x;
        x.op = op;
        x.value = value;
        x.args = std::move(args);
        return e.add(std::move(x));
    };
    for (std::size_t k = 0; k < functions.size(); ++k) {
        std::vector<int> terms;
        for (const Cube& c : covers[k].cubes) {
            // For inputs A, B, C, a cube with care 110 and value 100 gives the product AB', or
            // with sums the sum A' + B.
            std::vector<int> literals;
            for (int i = 0; i < n; ++i) {
                const uint32_t bit = uint32_t(1) << (n - 1 - i);
                if (!(c.care & bit)) continue;
                const int in = node(ExprNode::input, i, {});
                // In a sum of the zeros' cover a variable fixed at 1 stands complemented.
                const bool complemented = ((c.value & bit) != 0) == sums;
                literals.push_back(complemented ? node(ExprNode::notOp, 0, {in}) : in);
            }
            // A cube that cares for no input covers every row: as a product it is 1, as a sum 0. A
            // single literal still gets a one-argument node here, unlike in the parser.
            terms.push_back(literals.empty() ? node(ExprNode::constant, sums ? 0 : 1, {})
                                             : node(sums ? ExprNode::orOp : ExprNode::andOp, 0, literals));
        }
        e.outputs.push_back(functions[k].name);
        // No cubes means no row to cover, so a sum of products is 0 and a product of sums is 1.
        e.roots.push_back(terms.empty() ? node(ExprNode::constant, sums ? 1 : 0, {})
                                        : node(sums ? ExprNode::andOp : ExprNode::orOp, 0, terms));
    }
    return e;
}
