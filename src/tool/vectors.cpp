/*
 * Turns vector text into column lists and rows. Both public parsers go through readVectors, which
 * cuts the text into lines, has tokens split them and hands the words to one VectorReader; its
 * first non-blank line becomes the header and later ones are rows. The header's order gives the
 * characters of a row their meaning, so it has to be complete before a row is read. Reading stops
 * at the first fault, which may leave the result partly filled. Vectors parsed for any circuit
 * still need missingPort once a circuit is known.
 */
#include "tool/vectors.h"

#include "main/editor.h"
#include "tool/ports.h"

namespace {

// " (it has S1 to S3)", or " (it has no switches)".
std::string range(const char* prefix, std::size_t count) {
    // The prefix also chooses the noun. A count of 1 gives " (it has S1)", without a range.
    if (count == 0) return std::string(" (it has no ") + (prefix[0] == 'S' ? "switches" : "LEDs") + ")";
    return std::string(" (it has ") + prefix + "1" +
           (count > 1 ? std::string(" to ") + prefix + std::to_string(count) : "") + ")";
}

// "S1,S2|L1 # note" becomes S1, S2, | and L1: a bar needs no blanks around it. Taking \r as a
// blank lets files with Windows line ends read the same.
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string word;
    auto flush = [&] {
        // Skipping empty words lets a run of separators, such as a comma and a blank, count as
        // one.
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
    // The last word has no separator after it, and a # directly after a word leaves the loop
    // before the word is stored.
    flush();
    return out;
}

// A reader with two states: until haveHeader is set a line is taken as the header, afterwards as a
// row. It writes straight into the caller's Vectors.
class VectorReader {
public:
    VectorReader(std::size_t switches, std::size_t leds, bool anyCircuit, Vectors& out)
        : switches(switches), leds(leds), anyCircuit(anyCircuit), out(out) {}

    bool line(int number, const std::vector<std::string>& words) {
        // Set first, because fail puts this number in its message.
        at = number;
        return haveHeader ? row(words) : header(words);
    }

    bool finish(int lastLine) {
        // A header with no rows after it is accepted; only a text without a header fails here.
        at = lastLine;
        if (!haveHeader) return fail("there is no header line naming inputs and outputs");
        return true;
    }

    std::string error;

private:
    bool fail(const std::string& why) {
        error = "line " + std::to_string(at) + ": " + why;
        return false;
    }

    // The index named by `word` if it is prefix then 1..limit.
    static bool numbered(const std::string& word, char prefix, std::size_t limit, std::size_t& index) {
        // Refusing a leading zero leaves each port one spelling: S1 is a name, S01 and S0 are not.
        if (word.size() < 2 || word[0] != prefix || word[1] == '0') return false;
        std::size_t v = 0;
        for (std::size_t i = 1; i < word.size(); ++i) {
            // Testing v before it grows keeps a long run of digits from overflowing: with limit 8,
            // S99999 stops at its second digit.
            if (word[i] < '0' || word[i] > '9' || v > limit) return false;
            v = v * 10 + std::size_t(word[i] - '0');
        }
        // The loop does not test the value after the last digit. With limit 8, S12 leaves it with
        // v at 12 and is refused here.
        if (v < 1 || v > limit) return false;
        index = v - 1;
        return true;
    }

    bool name(const std::string& word, bool inputSide) {
        std::size_t index = 0;
        // Indexes are appended in header order, so an entry's place in the list is its column
        // number in the rows.
        if (inputSide ? numbered(word, 'S', switches, index) : numbered(word, 'L', leds, index)) {
            std::vector<std::size_t>& list = inputSide ? out.inputs : out.outputs;
            for (std::size_t k : list)
                if (k == index) return fail(word + " is named twice");
            list.push_back(index);
            return true;
        }
        // The word is no port of its own side, so the other side is tried, only to give a more
        // helpful message.
        if (inputSide && numbered(word, 'L', leds, index)) return fail(word + " is an LED; outputs go after |");
        if (!inputSide && numbered(word, 'S', switches, index)) return fail(word + " is a switch; inputs go before |");
        // No circuit is known in this mode, so the message cannot give its range of names.
        if (anyCircuit) return fail("unknown name " + word + " (inputs are S1, S2, ..., outputs L1, L2, ...)");
        return fail("unknown name " + word + " (the circuit has S1 to S" + std::to_string(switches) + " and L1 to L" +
                    std::to_string(leds) + ")");
    }

    // With no "|" (as table --csv writes its header) the names say their
    // side: the switches first, then at least one LED.
    bool header(const std::vector<std::string>& words) {
        // The bar is looked for ahead of the main loop, since it decides what ends the inputs: the
        // bar itself, or without one the first LED name.
        bool hasBar = false;
        for (const std::string& w : words) hasBar = hasBar || w == "|";
        bool inputSide = true;
        for (const std::string& w : words) {
            if (w == "|") {
                if (!inputSide) return fail("the header has more than one |");
                inputSide = false;
                continue;
            }
            std::size_t index = 0;
            // In "S1 S2 L1" the side changes at L1, which name then stores as an output. A switch
            // after that is caught by the next test.
            if (!hasBar && inputSide && numbered(w, 'L', leds, index)) inputSide = false;
            if (!hasBar && !inputSide && numbered(w, 'S', switches, index))
                return fail("without |, the switches must come before the LEDs");
            if (!name(w, inputSide)) return false;
        }
        // Still on the input side means there was neither a bar nor an LED. A bar with nothing
        // after it passes.
        if (inputSide) return fail("the header needs | between inputs and outputs");
        haveHeader = true;
        return true;
    }

    static bool isValue(char c) { return c == '0' || c == '1' || c == 'x' || c == 'X' || c == '~'; }

    // Values may be written one a word or packed ("000 | 00"), since every
    // column of the header is one port.
    bool row(const std::vector<std::string>& words) {
        VectorRow r;
        r.line = at;
        const std::size_t ins = out.inputs.size(), outs = out.outputs.size();
        std::string values;
        bool barSeen = false;
        for (const std::string& w : words) {
            if (w == "|") {
                // A row may leave the bar out, but one that is there must stand exactly where the
                // inputs end, so a missing input value is noticed here.
                if (barSeen || values.size() != ins)
                    return fail("| must stand after the " + std::to_string(ins) + " input values");
                barSeen = true;
                continue;
            }
            for (char c : w)
                if (!isValue(c)) return fail("\"" + w + "\" is not 0, 1 or x (or ~ for an output)");
            values += w;
        }
        // Tested before the values are split, so a stored row has one character per header column;
        // code that indexes rows by column relies on that.
        if (values.size() != ins + outs)
            return fail(std::to_string(values.size()) + " values for " + std::to_string(ins + outs) + " names");
        for (std::size_t c = 0; c < values.size(); ++c) {
            // Folding X to x here lets later code test for the small letter alone.
            const char v = values[c] == 'X' ? 'x' : values[c];
            // isValue lets ~ through for both sides, because the column is known only now that the
            // words are joined.
            if (c < ins && v == '~') return fail("~ stands only for an output that keeps changing, not an input");
            (c < ins ? r.inputs : r.outputs) += v;
        }
        out.rows.push_back(r);
        return true;
    }

    std::size_t switches, leds;
    bool anyCircuit;
    Vectors& out;
    bool haveHeader = false;
    int at = 0;
};

bool readVectors(const std::string& text, std::size_t switches, std::size_t leds, bool anyCircuit, Vectors& out,
                 std::string& error) {
    // Cleared first, so that columns and rows from an earlier use do not mix with the new ones.
    out = Vectors();
    VectorReader reader(switches, leds, anyCircuit, out);
    std::size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> words = tokens(text.substr(start, end - start));
        // Blank and comment lines are skipped but still counted, so the numbers in messages match
        // the file.
        if (!words.empty() && !reader.line(number, words)) {
            error = reader.error;
            return false;
        }
        start = end + 1;
        ++number;
    }
    if (!reader.finish(number > 1 ? number - 1 : 1)) {
        error = reader.error;
        return false;
    }
    return true;
}

}  // namespace

bool parseVectors(const std::string& text, std::size_t switches, std::size_t leds, Vectors& out, std::string& error) {
    return readVectors(text, switches, leds, false, out, error);
}

// The store's capacities serve as limits, so a name may pass here that a smaller circuit lacks.
bool parseVectorsForAnyCircuit(const std::string& text, Vectors& out, std::string& error) {
    return readVectors(text, maxSwitches, maxLeds, true, out, error);
}

// Names the first port that does not fit, inputs before outputs. Indexes start at 0, so with 2
// switches index 2 (S3) is the first one missing.
std::string missingPort(const Vectors& vectors, std::size_t switches, std::size_t leds) {
    for (std::size_t i : vectors.inputs)
        if (i >= switches)
            return "the vectors name " + inputName(i) + ", which the circuit lacks" + range("S", switches);
    for (std::size_t j : vectors.outputs)
        if (j >= leds) return "the vectors name " + outputName(j) + ", which the circuit lacks" + range("L", leds);
    return "";
}
