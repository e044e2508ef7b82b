#include "tool/vectors.h"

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

class VectorReader {
public:
    VectorReader(std::size_t switches, std::size_t leds, Vectors& out) : switches(switches), leds(leds), out(out) {}

    bool line(int number, const std::vector<std::string>& words) {
        at = number;
        return haveHeader ? row(words) : header(words);
    }

    bool finish(int lastLine) {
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

    bool name(const std::string& word, bool inputSide) {
        std::size_t index = 0;
        if (inputSide ? numbered(word, 'S', switches, index) : numbered(word, 'L', leds, index)) {
            std::vector<std::size_t>& list = inputSide ? out.inputs : out.outputs;
            for (std::size_t k : list)
                if (k == index) return fail(word + " is named twice");
            list.push_back(index);
            return true;
        }
        if (inputSide && numbered(word, 'L', leds, index)) return fail(word + " is an LED; outputs go after |");
        if (!inputSide && numbered(word, 'S', switches, index)) return fail(word + " is a switch; inputs go before |");
        return fail("unknown name " + word + " (the circuit has S1 to S" + std::to_string(switches) + " and L1 to L" +
                    std::to_string(leds) + ")");
    }

    bool header(const std::vector<std::string>& words) {
        bool inputSide = true;
        for (const std::string& w : words) {
            if (w == "|") {
                if (!inputSide) return fail("the header has more than one |");
                inputSide = false;
            } else if (!name(w, inputSide)) {
                return false;
            }
        }
        if (inputSide) return fail("the header needs | between inputs and outputs");
        haveHeader = true;
        return true;
    }

    bool row(const std::vector<std::string>& words) {
        VectorRow r;
        r.line = at;
        const std::size_t ins = out.inputs.size(), outs = out.outputs.size();
        std::size_t bar = words.size();
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i] == "|") {
                if (bar != words.size() || i != ins)
                    return fail("| must stand after the " + std::to_string(ins) + " input values");
                bar = i;
            }
        const std::size_t values = words.size() - (bar != words.size() ? 1 : 0);
        if (values != ins + outs)
            return fail(std::to_string(values) + " values for " + std::to_string(ins + outs) + " names");
        for (const std::string& w : words) {
            if (w == "|") continue;
            if (w != "0" && w != "1" && w != "x" && w != "X") return fail("\"" + w + "\" is not 0, 1 or x");
            std::string& side = r.inputs.size() < ins ? r.inputs : r.outputs;
            side += w == "X" ? 'x' : w[0];
        }
        out.rows.push_back(r);
        return true;
    }

    std::size_t switches, leds;
    Vectors& out;
    bool haveHeader = false;
    int at = 0;
};

}  // namespace

bool parseVectors(const std::string& text, std::size_t switches, std::size_t leds, Vectors& out, std::string& error) {
    out = Vectors();
    VectorReader reader(switches, leds, out);
    std::size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> words = tokens(text.substr(start, end - start));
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
