#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "platform/event_queue.h"
#include "platform/framebuffer.h"
#include "platform/input.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// Reads one script line into steps; on failure says why in `why`.
class LineReader {
public:
    LineReader(std::string_view text, int line, std::vector<ScriptStep>& out)
        : text(text), words(splitWords(text)), line(line), out(out) {}

    bool read(std::string& why) {
        const std::string_view word = words[0];
        bool ok = word == "move"    ? readMove()
                  : word == "down"  ? readDown()
                  : word == "up"    ? readUp()
                  : word == "click" ? readClick()
                  : word == "drag"  ? readDrag()
                  : word == "key"   ? readKey()
                  : word == "type"  ? readType()
                  : word == "snap"  ? readSnap()
                                    : fail("unknown step \"" + std::string(word) + "\"");
        if (!ok) why = problem;
        return ok;
    }

private:
    bool fail(std::string what) {
        problem = std::move(what);
        return false;
    }

    // The number of words after the step's name must lie in [least, most].
    bool takes(std::size_t least, std::size_t most, const char* form) {
        const std::size_t n = words.size() - 1;
        if (n >= least && n <= most) return true;
        return fail(std::string(words[0]) + " takes " + form + ", got " + std::to_string(n) +
                    (n == 1 ? " argument" : " arguments"));
    }

    bool number(std::size_t i, int& value) {
        const std::string_view w = words[i];
        auto [end, err] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (err == std::errc::result_out_of_range) return fail(std::string(w) + " is out of range");
        if (err != std::errc() || end != w.data() + w.size()) return fail("\"" + std::string(w) + "\" is not a number");
        return true;
    }

    bool numberIn(std::size_t i, int least, int most, const char* what, int& value) {
        if (!number(i, value)) return false;
        if (value >= least && value <= most) return true;
        return fail(std::string(what) + " " + std::to_string(value) + " is not " + std::to_string(least) + " to " +
                    std::to_string(most));
    }

    // The optional mask at word i, 1 when it is absent.
    bool maskAt(std::size_t i, int& mask) {
        mask = 1;
        return i >= words.size() || numberIn(i, 0, 7, "mask", mask);
    }

    ScriptStep& add(ScriptStep::Kind kind) {
        ScriptStep& s = out.emplace_back();
        s.kind = kind;
        s.line = line;
        return s;
    }

    void addMove(int x, int y) {
        ScriptStep& s = add(ScriptStep::Move);
        s.x = x;
        s.y = y;
    }

    void addDown(int mask) { add(ScriptStep::Down).mask = mask; }

    bool readMove() {
        int x, y;
        if (!takes(2, 2, "X Y") || !number(1, x) || !number(2, y)) return false;
        addMove(x, y);
        return true;
    }

    bool readDown() {
        int mask;
        if (!takes(0, 1, "an optional MASK") || !maskAt(1, mask)) return false;
        addDown(mask);
        return true;
    }

    bool readUp() {
        if (!takes(0, 0, "nothing")) return false;
        add(ScriptStep::Up);
        return true;
    }

    bool readClick() {
        int x, y, mask;
        if (!takes(2, 3, "X Y [MASK]") || !number(1, x) || !number(2, y) || !maskAt(3, mask)) return false;
        addMove(x, y);
        addDown(mask);
        add(ScriptStep::Up);
        return true;
    }

    bool readDrag() {
        int x1, y1, x2, y2, mask;
        if (!takes(4, 5, "X1 Y1 X2 Y2 [MASK]") || !number(1, x1) || !number(2, y1) || !number(3, x2) ||
            !number(4, y2) || !maskAt(5, mask))
            return false;
        addMove(x1, y1);
        addDown(mask);
        addMove(x2, y2);
        add(ScriptStep::Up);
        return true;
    }

    bool readKey() {
        if (!takes(1, words.size(), "one or more CODEs")) return false;
        std::vector<int> codes;
        for (std::size_t i = 1; i < words.size(); ++i) {
            int code;
            if (!numberIn(i, 0, 255, "key code", code)) return false;
            codes.push_back(code);
        }
        add(ScriptStep::Keys).codes = std::move(codes);
        return true;
    }

    // The text is everything after the one space that follows the word, so it
    // may begin with or hold spaces.
    bool readType() {
        std::string_view rest = text.substr(4);  // the line starts with "type"
        if (rest.size() < 2 || rest[0] != ' ') return fail("type takes a space and then TEXT");
        rest.remove_prefix(1);
        std::vector<int> codes;
        for (char c : rest) {
            if (c < 32 || c > 126) return fail("type takes printable ASCII only");
            codes.push_back(c);
        }
        add(ScriptStep::Keys).codes = std::move(codes);
        return true;
    }

    bool readSnap() {
        if (!takes(1, 2, "one FILE and an optional SCALE")) return false;
        int scale = 1;
        if (words.size() > 2) {
            const std::string_view w = words[2];
            auto [end, err] = std::from_chars(w.data(), w.data() + w.size(), scale);
            if (err != std::errc() || end != w.data() + w.size() || scale < 1 || scale > largestPngScale)
                return fail("snap's SCALE is a whole number from 1 to " + std::to_string(largestPngScale) + ", got \"" +
                            std::string(w) + "\"");
        }
        ScriptStep& s = add(ScriptStep::Snap);
        s.path = std::string(words[1]);
        s.scale = scale;
        return true;
    }

    std::string_view text;
    std::vector<std::string_view> words;
    int line;
    std::vector<ScriptStep>& out;
    std::string problem;
};

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    std::vector<ScriptStep> read;
    std::string_view rest = text;
    for (int line = 1; !rest.empty(); ++line) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view content = trimmed(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (content.empty() || content[0] == '#') continue;
        std::string why;
        if (!LineReader(content, line, read).read(why)) {
            error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
    }
    steps = std::move(read);
    return true;
}

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> script) : steps(std::move(script)) {}

bool HeadlessBackend::open(Framebuffer&) { return true; }

void HeadlessBackend::close() {}

void HeadlessBackend::pump(Framebuffer& screen, const InputState& input, EventQueue& events) {
    // Keys go in before what follows them: while the program is still taking
    // them one by one, nothing else is given. A loop that reads no keys (a
    // drag, say) takes none, and then the script goes on without them.
    const bool stillReading = !input.keys.empty() && input.keys.size() < keysAtLastPoll;
    // What this poll pushes reaches the program before it reads again: the
    // queue holds back only a button change at a new position, and a step
    // never makes one.
    const std::size_t given = stillReading ? 0 : step(screen, input, events);
    keysAtLastPoll = input.keys.size() + given;
}

// One step per poll, each at the pointer's position as the program already
// has it, so the event queue passes every one of them on in the same poll.
// Returns the number of key codes it pushed.
std::size_t HeadlessBackend::step(Framebuffer& screen, const InputState& input, EventQueue& events) {
    // A snap is no input: it shows what the program made of the steps before
    // it, and the next step follows in the same poll.
    while (next < steps.size() && steps[next].kind == ScriptStep::Snap) snap(screen, steps[next++]);
    if (next < steps.size()) {
        const ScriptStep& s = steps[next++];
        lastLine = s.line;
        push(s, input, events);
        return s.codes.size();
    }
    events.pushQuit();
    if (++pollsAfterEnd > pollLimit) throw ReplayStalled("the program did not end after its script");
    return 0;
}

void HeadlessBackend::push(const ScriptStep& s, const InputState& input, EventQueue& events) {
    switch (s.kind) {
    case ScriptStep::Move: events.pushMove(s.x, s.y); break;
    case ScriptStep::Down: events.pushButtons(s.mask, input.x, input.y); break;
    case ScriptStep::Up: events.pushButtons(0, input.x, input.y); break;
    case ScriptStep::Keys: events.pushKeys(s.codes); break;
    case ScriptStep::Snap: break;
    }
}

void HeadlessBackend::textInputChanged(const TextInput& wanted) { textInputLog.push_back({wanted, lastLine}); }

void HeadlessBackend::snap(const Framebuffer& screen, const ScriptStep& s) {
    if (!writePng(screen, s.path, s.scale))
        errors.push_back("line " + std::to_string(s.line) + ": could not write " + s.path);
}
