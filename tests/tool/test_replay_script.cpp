/*
 * Runs parseScript over tables of script texts and compares the steps it gives, or the message it
 * refuses with. Good scripts are turned back into one line of text by describe, so a whole script
 * and its steps stand side by side in a table row. Bad ones must name the line and the fault, and
 * leave the caller's steps as they were. The two tables meet at the limits: a value just inside a
 * range is in the first, the one just outside in the second.
 */
#include "tool/replay_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line per step, e.g. "3:move 5 6", so a table can state a whole script.
std::string describe(const std::vector<ScriptStep>& steps) {
    // The separator goes before every step but the first, so no steps at all give an empty string,
    // which is what the empty script expects.
    std::string out;
    for (const ScriptStep& s : steps) {
        if (!out.empty()) out += " | ";
        out += std::to_string(s.line) + ":";
        switch (s.kind) {
        case ScriptStep::Move: out += "move " + std::to_string(s.x) + " " + std::to_string(s.y); break;
        case ScriptStep::Down: out += "down " + std::to_string(s.mask); break;
        case ScriptStep::Up: out += "up"; break;
        case ScriptStep::Keys:
            out += "keys";
            // Each code brings its own leading space, so "type ab" reads "keys 97 98".
            for (int c : s.codes) out += " " + std::to_string(c);
            break;
        case ScriptStep::Snap:
            out += "snap " + s.path;
            // A scale of 1 is left out, so "snap out.png" in a table also states that the scale is
            // 1 when the script gives none.
            if (s.scale != 1) out += " " + std::to_string(s.scale);
            break;
        case ScriptStep::Shift: out += s.mask != 0 ? "shift down" : "shift up"; break;
        case ScriptStep::Wait: out += "wait " + std::to_string(s.ms); break;
        }
    }
    return out;
}

struct GoodScript {
    const char* text;
    const char* steps;
};

TEST(ReplayScript, ReadsEveryStepForm) {
    // A click or drag becomes plain moves and presses that all carry the number of the line they
    // came from, with button mask 1 unless one is given. After "type" a single space is the
    // separator and a second one is a key, 32. Blank and comment lines give no step but are
    // counted, so the "up" after four of them is 5.
    const GoodScript cases[] = {
        {"move 10 20", "1:move 10 20"},
        {"move -5 700", "1:move -5 700"},
        {"down", "1:down 1"},
        {"down 6", "1:down 6"},
        {"down 0", "1:down 0"},
        {"up", "1:up"},
        {"click 5 6", "1:move 5 6 | 1:down 1 | 1:up"},
        {"click 5 6 2", "1:move 5 6 | 1:down 2 | 1:up"},
        {"drag 1 2 3 4", "1:move 1 2 | 1:down 1 | 1:move 3 4 | 1:up"},
        {"drag 1 2 3 4 7", "1:move 1 2 | 1:down 7 | 1:move 3 4 | 1:up"},
        {"key 0 83", "1:keys 0 83"},
        {"key 255", "1:keys 255"},
        {"type a b", "1:keys 97 32 98"},
        {"type  x", "1:keys 32 120"},
        {"type ~#", "1:keys 126 35"},
        {"snap out.png", "1:snap out.png"},
        {"snap out.png 2", "1:snap out.png 2"},
        {"snap out.png 16", "1:snap out.png 16"},
        {"wait 0", "1:wait 0"},
        {"wait 3600000", "1:wait 3600000"},
        {"  \tmove 1 2 \t\r", "1:move 1 2"},
        {"# move 1 2\n   # up\n\n  \t\nup\r\n", "5:up"},
        {"move 1 2\r\n\r\ntype ab  \r\nsnap s.png", "1:move 1 2 | 3:keys 97 98 | 4:snap s.png"},
        {"", ""},
    };
    for (const GoodScript& c : cases) {
        // New for each script, so steps of the one before cannot be mixed in.
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_TRUE(parseScript(c.text, steps, error)) << c.text << ": " << error;
        EXPECT_EQ(describe(steps), c.steps) << c.text;
    }
}

struct BadScript {
    const char* text;
    const char* where;  // the message's start
    const char* what;   // a part of the message that names the fault
};

TEST(ReplayScript, RefusesBadLinesWithTheirNumber) {
    // Masks end at 7, key codes at 255, scales at 16 and waits at 3600000, so 8, 256, 17 and
    // 3600001 are the first values refused. Words are matched by case, and a number must be the
    // whole word: "2x" and "1.5" are refused, not cut to 2 and 1.
    const BadScript cases[] = {
        {"jump 1 2", "line 1: ", "jump"},
        {"Move 1 2", "line 1: ", "Move"},
        {"move 1", "line 1: ", "move"},
        {"move 1 2 3", "line 1: ", "move"},
        {"move a 2", "line 1: ", "\"a\""},
        {"move 1 2x", "line 1: ", "\"2x\""},
        {"move 1.5 2", "line 1: ", "1.5"},
        {"move 99999999999 0", "line 1: ", "99999999999"},
        {"down 8", "line 1: ", "8"},
        {"down -1", "line 1: ", "-1"},
        {"down 1 2", "line 1: ", "down"},
        {"up 1", "line 1: ", "up"},
        {"click 1", "line 1: ", "click"},
        {"click 1 2 3 4", "line 1: ", "click"},
        {"drag 1 2 3", "line 1: ", "drag"},
        {"drag 1 2 3 4 9", "line 1: ", "9"},
        {"key", "line 1: ", "key"},
        {"key 256", "line 1: ", "256"},
        {"key 12 x", "line 1: ", "\"x\""},
        {"type", "line 1: ", "type"},
        {"type   ", "line 1: ", "type"},
        {"type\tabc", "line 1: ", "type"},
        {"type caf\xc3\xa9", "line 1: ", "ASCII"},
        {"type a\tb", "line 1: ", "ASCII"},
        {"snap", "line 1: ", "snap"},
        {"snap a.png b.png", "line 1: ", "snap"},
        {"snap a.png 0", "line 1: ", "SCALE"},
        {"snap a.png 17", "line 1: ", "\"17\""},
        {"snap a.png 2x", "line 1: ", "\"2x\""},
        {"snap a.png 2 3", "line 1: ", "snap"},
        {"wait", "line 1: ", "wait"},
        {"wait 1 2", "line 1: ", "wait"},
        {"wait -1", "line 1: ", "-1"},
        {"wait 3600001", "line 1: ", "3600001"},
        {"wait 1.5", "line 1: ", "1.5"},
        {"# fine\n\nup\nmove x 1\nup", "line 4: ", "\"x\""},
        {"up\r\nup\r\nbogus\r\n", "line 3: ", "bogus"},
    };
    for (const BadScript& c : cases) {
        std::vector<ScriptStep> steps(1);  // left as it is on failure
        std::string error;
        EXPECT_FALSE(parseScript(c.text, steps, error)) << c.text;
        // rfind with position 0 can match at the very start alone, so the line number must open
        // the message.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(steps.size(), 1u) << c.text;
    }
}

}  // namespace
