// test --vcd: the run written as a Value Change Dump, read back by a small
// parser of the format and compared with the run it records.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/png_io.h"
#include "platform/vga_palette.h"
#include "support/session.h"
#include "tool/circuits.h"
#include "tool/wave_picture.h"

namespace {

// A VCD file's one-bit signals by name, and each one's value at every time
// from 0 to the last, carried forward between changes as a viewer shows
// them.
struct Waves {
    std::vector<std::string> names;  // in the order declared
    std::map<std::string, std::string> values;
    bool ok = false;  // the header ended and every change named a signal
};

Waves parseVcd(const std::string& text) {
    Waves w;
    std::map<std::string, std::string> nameOf;
    std::istringstream in(text);
    std::string word;
    std::map<std::string, char> now;
    long time = -1;
    auto advance = [&](long to) {
        for (; time < to; ++time)
            if (time >= 0)
                for (const std::string& n : w.names) w.values[n] += now[n];
    };
    bool definitions = true;
    while (in >> word) {
        if (definitions) {
            if (word == "$var") {
                std::string type, width, id, name, end;
                in >> type >> width >> id >> name >> end;
                if (type != "wire" || width != "1" || end != "$end") return w;
                nameOf[id] = name;
                w.names.push_back(name);
            } else if (word == "$enddefinitions") {
                in >> word;
                definitions = false;
            }
            continue;
        }
        if (word[0] == '#') {
            const long t = std::stol(word.substr(1));
            if (t < time) return w;
            advance(t);
            time = t;
        } else if (word == "$dumpvars" || word == "$end") {
            continue;
        } else {
            const auto id = nameOf.find(word.substr(1));
            if (id == nameOf.end() || time < 0) return w;
            now[id->second] = word[0];
        }
    }
    w.ok = !definitions;
    return w;
}

std::string example(const std::string& name) { return std::string(LOGICPAD_SOURCE_DIR) + "/examples/" + name; }

TEST(Waveform, TheShiftRegistersRunReadsBackStepByStep) {
    TempDir dir;
    const ToolRun r = runTool(
        {"test", example("shift-register-4"), "--vectors", example("shift-register-4.vec"), "--vcd", "run.vcd"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const Waves w = parseVcd(readFile("run.vcd"));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.names, (std::vector<std::string>{"DIN", "CLK", "FF1", "FF2", "FF3", "FF4", "Q3", "Q2", "Q1", "Q0"}));
    // The steps, from the vector file: the state after loading, then per
    // row one step or three for a pulse, and one for each reset line.
    std::istringstream vectors(readFile(example("shift-register-4.vec")));
    std::string line;
    long t = 0;
    int rows = 0;
    bool header = true;
    while (std::getline(vectors, line)) {
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (header) {
            header = false;
            continue;
        }
        if (line == "reset") {
            ++t;
            continue;
        }
        std::istringstream words(line);
        std::string din, clk, bar, q;
        words >> din >> clk >> bar >> q;
        const long end = t + (clk == "C" ? 3 : 1);
        if (clk == "C") {
            EXPECT_EQ(w.values.at("CLK").substr(std::size_t(t + 1), 3), "010") << line;
        } else {
            EXPECT_EQ(w.values.at("CLK")[std::size_t(end)], clk[0]) << line;
        }
        EXPECT_EQ(w.values.at("DIN")[std::size_t(end)], din[0]) << line;
        const std::size_t e = std::size_t(end);
        const std::string leds = {w.values.at("Q0")[e], w.values.at("Q1")[e], w.values.at("Q2")[e],
                                  w.values.at("Q3")[e]};
        EXPECT_EQ(leds, q) << line;
        const std::string state = {w.values.at("FF1")[e], w.values.at("FF2")[e], w.values.at("FF3")[e],
                                   w.values.at("FF4")[e]};
        EXPECT_EQ(state, q) << line;
        t = end;
        ++rows;
    }
    EXPECT_EQ(rows, 14);
    EXPECT_EQ(w.values.at("Q0").size(), std::size_t(t + 1)) << "one time unit per step, and no more";
}

// An LED that keeps changing is x; a combinational file gets its steps
// too, with the verdicts it has without --vcd; an input x cannot be drawn.
TEST(Waveform, ASwingingLedIsXAndAnInputXIsRefused) {
    TempDir dir;
    notRing().save("ring");
    writeFile("v", "S1 | L1 L2\n0 | ~ 0\n1 | ~ 1\n");
    const ToolRun r = runTool({"test", "ring", "--vectors", "v", "--vcd", "ring.vcd"});
    EXPECT_EQ(r.out, "2 passed, 0 failed\n") << r.err;
    const Waves w = parseVcd(readFile("ring.vcd"));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.names, (std::vector<std::string>{"S1", "L1", "L2"}));
    EXPECT_EQ(w.values.at("L1"), "xx");
    EXPECT_EQ(w.values.at("L2"), "01");
    halfAdder().save("h");
    writeFile("hx", "S1 S2 | L2\nx 1 | x\n");
    const ToolRun open = runTool({"test", "h", "--vectors", "hx", "--vcd", "h.vcd"});
    EXPECT_EQ(open.status, 2);
    EXPECT_NE(open.err.find("line 2: an input is x"), std::string::npos) << open.err;
}

// --wave draws the run the VCD holds: at the middle of every step each
// trace is at its level, in its colour, and not at the other.
TEST(Waveform, ThePictureShowsTheLevelsTheDumpHolds) {
    TempDir dir;
    const ToolRun r = runTool(
        {"test", example("counter-4"), "--vectors", example("counter-4.vec"), "--vcd", "run.vcd", "--wave", "run.png"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    const Waves w = parseVcd(readFile("run.vcd"));
    ASSERT_TRUE(w.ok);
    std::vector<uint8_t> px;
    int width = 0, height = 0;
    ASSERT_TRUE(readPng("run.png", px, width, height));
    ASSERT_EQ(width, 640);
    const std::size_t steps = w.values.at("EN").size();
    const WaveLayout l = waveLayout(w.names.size(), steps);
    ASSERT_EQ(std::size_t(l.steps), steps) << "the counter's run fits";
    ASSERT_EQ(std::size_t(l.signals), w.names.size());
    for (int i = 0; i < l.signals; ++i) {
        const std::string& name = w.names[std::size_t(i)];
        const int colour = i < 2 ? yellow : i < 6 ? lightMagenta : lightGreen;
        for (int t = 0; t < l.steps; ++t) {
            const bool one = w.values.at(name)[std::size_t(t)] == '1';
            const int x = l.middle(t);
            EXPECT_EQ(px[std::size_t(l.levelY(i, one) * width + x)], colour) << name << " at " << t;
            EXPECT_NE(px[std::size_t(l.levelY(i, !one) * width + x)], colour) << name << " at " << t;
        }
    }
}

// A run longer than a screen is cut, and says so.
TEST(Waveform, ARunPastTheScreenIsCutAndSaysSo) {
    TempDir dir;
    std::string rows = "EN CLK | Q0\n";
    for (int i = 0; i < 60; ++i) rows += "1 C | x\n";
    writeFile("long.vec", rows);
    const ToolRun r = runTool({"test", example("counter-4"), "--vectors", "long.vec", "--wave", "long.png"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("long.png shows the first 139 of 181 steps"), std::string::npos) << r.err;
}

}  // namespace
