/*
 * Turns a script's text into the list of steps that the headless back end plays. Each line is
 * trimmed, skipped when it is blank or starts with #, and otherwise handed to a reader that picks
 * a method by the first word. That method checks its words and then appends one or more steps to a
 * list shared by the readers of all lines. The caller gets the list only once the whole text has
 * been read; the first bad line ends the work with its number and reason.
 */
#include "tool/replay_script.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "circuit/shown_name.h"
#include "platform/headless/png_io.h"
#include "platform/key_codes.h"
#include "platform/whole_number.h"

namespace {

// The carriage return counts as blank, so lines that end in CR LF read like those that end in LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The words are views into `s`, so they last only as long as the text behind it.
std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        // After trailing blanks `start` equals `i` at the end of the text, and no empty word is
        // added.
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// Reads one script line into steps; on failure says why in `why`.
class LineReader {
public:
    LineReader(std::string_view text, int line, std::vector<ScriptStep>& out)
        : text(text), words(splitWords(text)), line(line), out(out) {}

    // The line must hold at least one word, which parseScript ensures by skipping blank ones. The
    // methods add steps only after their checks have passed, so a failed line leaves none behind.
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
                  : word == "shift" ? readShift()
                  : word == "wait"  ? readWait()
                                    : fail("unknown step " + quotedName(std::string(word)));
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
        // The step's name is not counted: "click 5" has n = 1 and fails with "click takes X Y
        // [MASK], got 1 argument".
        const std::size_t n = words.size() - 1;
        if (n >= least && n <= most) return true;
        return fail(std::string(words[0]) + " takes " + form + ", got " + std::to_string(n) +
                    (n == 1 ? " argument" : " arguments"));
    }

    bool number(std::size_t i, int& value) {
        const std::string_view w = words[i];
        switch (readWholeNumber(w, value)) {
        case WholeNumber::ok: return true;
        case WholeNumber::outOfRange: return fail(shownName(std::string(w)) + " is out of range");
        case WholeNumber::notANumber: break;
        }
        return fail(quotedName(std::string(w)) + " is not a number");
    }

    bool numberIn(std::size_t i, int least, int most, const char* what, int& value) {
        if (!number(i, value)) return false;
        if (value >= least && value <= most) return true;
        return fail(std::string(what) + " " + std::to_string(value) + " is not " + std::to_string(least) + " to " +
                    std::to_string(most));
    }

    // The optional mask at word i, 1 when it is absent.
    bool maskAt(std::size_t i, int& mask) {
        // For "down" alone there is one word, so word 1 is absent and the default stands; "down 2"
        // gives 2.
        mask = 1;
        return i >= words.size() || numberIn(i, 0, 7, "mask", mask);
    }

    ScriptStep& add(ScriptStep::Kind kind) {
        // The reference returned is good only until the next step is added, since the vector may
        // then move its elements.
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
        // The count is checked first, because number() indexes `words` without a bounds check of
        // its own.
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
        // A click becomes three steps, move, down and up, which all carry the same line number.
        // "click 10 20" gives a move to (10, 20), a down with mask 1 and an up.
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
        // The button goes down at the first point and up at the second, with a single move between
        // them.
        addMove(x1, y1);
        addDown(mask);
        addMove(x2, y2);
        add(ScriptStep::Up);
        return true;
    }

    bool readKey() {
        // The upper bound is above any possible count, so only the lack of a code is refused.
        if (!takes(1, words.size(), "one or more CODEs")) return false;
        std::vector<int> codes;
        for (std::size_t i = 1; i < words.size(); ++i) {
            int code;
            if (!numberIn(i, 0, 255, "key code", code)) return false;
            codes.push_back(code);
        }
        // The codes form one step, added after the last of them has been checked.
        add(ScriptStep::Keys).codes = std::move(codes);
        return true;
    }

    // The text is everything after the one space that follows the word, so it
    // may begin with or hold spaces.
    bool readType() {
        // The words are not used here, since splitting would lose runs of spaces. "type  a b" with
        // two spaces after the name types " a b". Spaces at the end of the line are gone already,
        // as parseScript trims it.
        std::string_view rest = text.substr(4);  // the line starts with "type"
        if (rest.size() < 2 || rest[0] != ' ') return fail("type takes a space and then TEXT");
        rest.remove_prefix(1);
        std::vector<int> codes;
        for (char c : rest) {
            if (!isPrintable(c)) return fail("type takes printable ASCII only");
            codes.push_back(c);
        }
        add(ScriptStep::Keys).codes = std::move(codes);
        return true;
    }

    bool readShift() {
        if (!takes(1, 1, "down or up")) return false;
        if (words[1] != "down" && words[1] != "up")
            return fail("shift takes down or up, got " + quotedName(std::string(words[1])));
        // The step's mask holds the state of the key here: 1 for down, 0 for up.
        add(ScriptStep::Shift).mask = words[1] == "down" ? 1 : 0;
        return true;
    }

    // At most an hour of the program's time a step.
    static constexpr int longestWait = 3600000;

    bool readWait() {
        int ms;
        if (!takes(1, 1, "MS") || !numberIn(1, 0, longestWait, "MS", ms)) return false;
        add(ScriptStep::Wait).ms = ms;
        return true;
    }

    bool readSnap() {
        if (!takes(1, 2, "one FILE and an optional SCALE")) return false;
        int scale = 1;
        if (words.size() > 2) {
            const std::string_view w = words[2];
            if (!readWholeNumberIn(w, 1, largestPngScale, scale))
                return fail("snap's SCALE is a whole number from 1 to " + std::to_string(largestPngScale) + ", got " +
                            quotedName(std::string(w)));
        }
        ScriptStep& s = add(ScriptStep::Snap);
        // The path is a single word, so it cannot hold blanks.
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
        // Without a further newline find gives npos, which min turns into the rest's length. For
        // "up\nwait 5" `end` is 2 and three characters go; then `end` is 6, the removal is held to
        // 6, and the loop ends.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view content = trimmed(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // Skipped lines still advance `line`, so messages match the script's own numbering.
        if (content.empty() || content[0] == '#') continue;
        std::string why;
        if (!LineReader(content, line, read).read(why)) {
            error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
    }
    // `steps` is replaced only here; on a bad line the caller's list stays as it was.
    steps = std::move(read);
    return true;
}
