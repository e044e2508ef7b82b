#include "analysis/vectors.h"

#include "analysis/exercise_rules.h"
#include "analysis/sequence.h"
#include "circuit/circuit.h"
#include "circuit/shown_name.h"

namespace {

std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.push_back(word);
        word.clear();
    };
    for (char c : line) {
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            flush();
        } else if (c == '|') {
            flush();
            out.push_back("|");
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

// A port's name: a switch's or an LED's, or a display's and a segment's
// letter, which may make it one character longer.
bool couldNameAPort(const std::string& word) {
    if (isValidName(word)) return true;
    const char last = word.empty() ? 0 : word.back();
    return word.size() == maxNameLength + 1 && last >= 'a' && last <= 'g' && isValidName(word.substr(0, maxNameLength));
}

// What a header word stands for: a switch or an LED at `index`, a name
// whose side only a circuit can tell (before any circuit is known), or
// nothing the circuit has.
struct Port {
    enum Side { none, input, output, either };
    Side side = none;
    std::size_t index = 0;
};

class VectorReader {
public:
    // `ports` is null while no circuit is known.
    VectorReader(const Ports* ports, Vectors& out)
        : ports(ports),
          switches(ports ? ports->inputs.size() : maxSwitches),
          leds(ports ? ports->outputs.size() : maxOutputColumns),
          out(out) {}

    bool line(int number, const std::vector<std::string>& words) {
        at = number;
        return haveHeader ? row(words) : header(words);
    }

    bool finish(int lastLine) {
        at = lastLine;
        if (!haveHeader) return fail("there is no header line naming inputs and outputs");
        return true;
    }

    bool headerRead() const { return haveHeader; }
    bool sidesLeftOpen() const { return sidesOpen; }

    std::string error, lacking;

private:
    bool fail(const std::string& why) {
        error = "line " + std::to_string(at) + ": " + why;
        return false;
    }

    bool lacks(const std::string& why) {
        lacking = why;
        return fail(why);
    }

    // The index named by `word` if it is prefix then 1..limit.
    static bool numbered(const std::string& word, char prefix, std::size_t limit, std::size_t& index) {
        if (word.size() < 2 || word[0] != prefix || word[1] == '0') return false;
        std::size_t v = 0;
        for (std::size_t i = 1; i < word.size(); ++i) {
            if (word[i] < '0' || word[i] > '9' || v > limit) return false;
            v = v * 10 + std::size_t(word[i] - '0');
        }
        if (v < 1 || v > limit) return false;
        index = v - 1;
        return true;
    }

    // The ports a name belongs to, on both sides.
    std::vector<Port> named(const std::string& word) const {
        std::vector<Port> found;
        for (std::size_t i = 0; i < ports->inputs.size(); ++i)
            if (ports->inputs[i]->name == word) found.push_back({Port::input, i});
        for (std::size_t j = 0; j < ports->outputs.size(); ++j)
            if (ports->outputs[j].name() == word) found.push_back({Port::output, j});
        return found;
    }

    // A position first, so that S1 and L1 always mean what they say; then a
    // name the circuit's ports have once.
    bool find(const std::string& word, Port& port) {
        port = Port();
        if (numbered(word, 'S', switches, port.index)) port.side = Port::input;
        if (numbered(word, 'L', leds, port.index)) port.side = Port::output;
        if (port.side != Port::none || !nameUsable(word)) return true;
        if (!ports) {
            if (couldNameAPort(word)) port.side = Port::either;
            return true;
        }
        const std::vector<Port> found = named(word);
        if (found.size() > 1) {
            std::string where;
            for (const Port& p : found)
                where +=
                    (where.empty() ? "" : " and ") + (p.side == Port::input ? inputName(p.index) : outputName(p.index));
            return fail(shownName(word) + " names more than one port (" + where + "); name them by position");
        }
        if (!found.empty()) port = found.front();
        return true;
    }

    // "its switches are Cin, X, Y", or "it has no switches".
    std::string has(bool input) const {
        const std::vector<std::string>& labels = input ? ports->inputLabels : ports->outputLabels;
        const std::string kinds = input ? "switches" : "LEDs";
        return labels.empty() ? "it has no " + kinds : "its " + kinds + " are " + labelList(labels);
    }

    // A header without | cannot tell on which side a name it does not know
    // was meant.
    bool absent(const std::string& word, bool inputSide, bool sideKnown) {
        if (!ports)
            return fail("unknown name " + shownName(word) +
                        " (a port is S1, S2, ..., L1, L2, ... or a name of 1 to 8 letters, digits or _, not digits "
                        "alone)");
        if (looksPositional(word)) {
            const bool input = word[0] == 'S';
            return lacks("the circuit has no " + std::string(input ? "switch " : "LED ") + shownName(word) + " (" +
                         has(input) + ")");
        }
        if (!sideKnown)
            return lacks("the circuit has no switch or LED named " + shownName(word) + " (" + has(true) + "; " +
                         has(false) + ")");
        return lacks("the circuit has no " + std::string(inputSide ? "switch" : "LED") + " named " + shownName(word) +
                     " (" + has(inputSide) + ")");
    }

    bool place(const std::string& word, const Port& port, bool inputSide, bool sideKnown) {
        if (port.side == Port::none) return absent(word, inputSide, sideKnown);
        if (inputSide && port.side == Port::output) return fail(shownName(word) + " is an LED; outputs go after |");
        if (!inputSide && port.side == Port::input) return fail(shownName(word) + " is a switch; inputs go before |");
        std::vector<std::size_t>& list = inputSide ? out.inputs : out.outputs;
        const std::size_t first = inputSide ? 0 : out.inputs.size();
        for (std::size_t c = 0; c < out.words.size(); ++c)
            if (out.words[c] == word) return fail(shownName(word) + " is named twice");
        for (std::size_t c = 0; c < list.size(); ++c)
            if (port.side != Port::either && list[c] == port.index)
                return fail(shownName(out.words[first + c]) + " and " + shownName(word) + " name the same " +
                            (inputSide ? "switch" : "LED"));
        list.push_back(port.index);
        out.words.push_back(word);
        return true;
    }

    // With no "|" (as table --csv writes its header) the ports say their
    // side: the switches first, then at least one LED.
    bool header(const std::vector<std::string>& words) {
        bool hasBar = false;
        for (const std::string& w : words) hasBar = hasBar || w == "|";
        bool inputSide = true;
        for (const std::string& w : words) {
            if (w == "|") {
                if (!inputSide) return fail("the header has more than one |");
                inputSide = false;
                continue;
            }
            Port port;
            if (!find(w, port)) return false;
            if (!hasBar && port.side == Port::output) inputSide = false;
            if (!hasBar && !inputSide && port.side == Port::input)
                return fail("without |, the switches must come before the LEDs");
            if (!hasBar && port.side == Port::either) sidesOpen = true;
            if (!place(w, port, inputSide, hasBar)) return false;
        }
        if (inputSide && !sidesOpen) return fail("the header needs | between inputs and outputs");
        haveHeader = true;
        return true;
    }
    static bool isValue(char c) { return c == '0' || c == '1' || c == 'x' || c == 'X' || c == '~' || c == 'C'; }

    static bool isReset(const std::vector<std::string>& words) { return words.size() == 1 && words[0] == "reset"; }

    // Values may be written one a word or packed ("000 | 00"), since every
    // column of the header is one port. While the sides are open every value
    // is kept as an output's, so that only what holds for every split is
    // checked.
    bool row(const std::vector<std::string>& words) {
        if (isReset(words)) return resetNext = true;
        VectorRow r;
        r.line = at;
        r.resetBefore = resetNext;
        resetNext = false;
        const std::size_t ins = sidesOpen ? 0 : out.inputs.size(), all = out.words.size();
        std::string values;
        bool barSeen = false;
        for (const std::string& w : words) {
            if (w == "|") {
                if (!sidesOpen && (barSeen || values.size() != ins))
                    return fail("| must stand after the " + std::to_string(ins) + " input values");
                barSeen = true;
                continue;
            }
            for (char c : w)
                if (!isValue(c))
                    return fail(quotedName(w) + " is not 0, 1 or x (or ~ for an output, C for an input's pulse)");
            values += w;
        }
        if (values.size() != all)
            return fail(std::to_string(values.size()) + " values for " + std::to_string(all) + " names");
        for (std::size_t c = 0; c < values.size(); ++c) {
            const char v = values[c] == 'X' ? 'x' : values[c];
            if (c < ins && v == '~') return fail("~ stands only for an output that keeps changing, not an input");
            if (c >= ins && !sidesOpen && v == pulseValue)
                return fail("C stands only for an input's pulse, not an output");
            (c < ins ? r.inputs : r.outputs) += v;
        }
        out.rows.push_back(r);
        return true;
    }

    const Ports* ports;
    std::size_t switches, leds;
    Vectors& out;
    bool haveHeader = false;
    bool sidesOpen = false;  // a header without | whose names only a circuit can place
    bool resetNext = false;  // a reset line since the last row
    int at = 0;
};

// Reads the text, or with `headerOnly` up to its header line.
bool readVectors(const std::string& text, const Ports* ports, Vectors& out, std::string& error, std::string* lacking,
                 bool headerOnly = false) {
    out = Vectors();
    VectorReader reader(ports, out);
    std::size_t start = 0;
    int number = 1;
    while (start < text.size() && !(headerOnly && reader.headerRead())) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> words = tokens(text.substr(start, end - start));
        // An exercise's rules stand among the rows; the rules read them.
        if (!words.empty() && !isRuleLine(words) && !reader.line(number, words)) break;
        start = end + 1;
        ++number;
    }
    out.sidesOpen = reader.sidesLeftOpen();
    if (reader.error.empty()) reader.finish(number > 1 ? number - 1 : 1);
    error = reader.error;
    if (lacking) *lacking = reader.lacking;
    return error.empty();
}

}  // namespace

bool parseVectors(const std::string& text, const Ports& ports, Vectors& out, std::string& error, std::string* lacking) {
    return readVectors(text, &ports, out, error, lacking);
}

bool parseVectorsForAnyCircuit(const std::string& text, Vectors& out, std::string& error) {
    return readVectors(text, nullptr, out, error, nullptr);
}

bool vectorsForCircuit(const std::string& text, const Vectors& anyCircuit, const Ports& ports, Vectors& out,
                       std::string& error, std::string* lacking) {
    if (anyCircuit.sidesOpen) return parseVectors(text, ports, out, error, lacking);
    if (!readVectors(text, &ports, out, error, lacking, true)) return false;
    out.rows = anyCircuit.rows;
    return true;
}

bool needsSequence(const std::vector<VectorRow>& rows) {
    for (const VectorRow& r : rows)
        if (r.resetBefore || r.inputs.find(pulseValue) != std::string::npos) return true;
    return false;
}
