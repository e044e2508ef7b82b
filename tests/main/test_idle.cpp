// An idle editor asks to be woken by nothing but input: in edit mode, and in
// run mode once a pass changes nothing. A circuit that keeps changing is
// stepped on at the old pace, and a write of unsaved work that is not yet
// due asks for a wake-up when it is.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "digital/gate.h"
#include "main/screen_layout.h"
#include "support/session.h"
#include "support/state_home.h"

using namespace gesture;

namespace {

// The README's example: a switch at (200, 100) through a two-input AND to an
// LED.
const char* example = "0 150 95 2\n6 200 100 0\n5 135 95 1\n7 0 0 1\n185 100 160 100\n";

// What every poll of a session asked for, in order, the script followed by
// polls that bring nothing.
std::vector<int> wakesOf(const std::string& script, const std::string& circuit) {
    TempDir dir;
    writeFile(dir.file("circuit"), circuit);
    std::vector<int> wakes;
    SessionOptions options;
    options.pumped = [&wakes](int ms) { wakes.push_back(ms); };
    options.quietPolls = 8;
    runSession(script, {dir.file("circuit")}, options);
    return wakes;
}

// The last `n` polls of a session.
std::vector<int> last(const std::vector<int>& v, std::size_t n) {
    return std::vector<int>(v.end() - std::ptrdiff_t(std::min(n, v.size())), v.end());
}

}  // namespace

TEST(Idle, NothingButInputWakesTheEditorInEditModeOrWithASettledCircuit) {
    const struct {
        const char* what;
        std::string script;
    } cases[] = {
        {"edit mode", idle()},
        {"run mode, settled", button(runButtonIndex)},
        {"run mode, settled again after a toggle", button(runButtonIndex) + click(200, 100)},
    };
    for (const auto& c : cases) {
        const std::vector<int> wakes = wakesOf(c.script, example);
        ASSERT_GE(wakes.size(), 6u) << c.what;
        EXPECT_EQ(last(wakes, 5), std::vector<int>(5, -1)) << c.what;
    }
}

TEST(Idle, ACircuitThatKeepsChangingIsSteppedOnWithoutInput) {
    // Three NOT gates in a ring driving an LED: it never settles.
    const std::string ring = readFile(std::string(LOGICPAD_SOURCE_DIR) + "/bench/ring");
    const std::vector<int> wakes = wakesOf(button(runButtonIndex), ring);
    ASSERT_GE(wakes.size(), 6u);
    for (int ms : last(wakes, 5)) EXPECT_TRUE(ms >= 0 && ms <= 50) << ms;
    // Back in edit mode it rests again.
    const std::vector<int> stopped = wakesOf(button(runButtonIndex) + button(4), ring);
    EXPECT_EQ(last(stopped, 5), std::vector<int>(5, -1));
}

TEST(Idle, UnsavedWorkNotYetWrittenAsksForAWakeUpWhenItsWriteIsDue) {
    // Two switches placed a moment apart: the first is written at once, the
    // second only once the least gap between two writes is over, with no
    // input to wake the program then.
    SessionOptions options;
    std::vector<int> wakes;
    options.pumped = [&wakes](int ms) { wakes.push_back(ms); };
    options.afterPass = [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
    options.quietPolls = 8;
    StateHome state;
    TempDir dir;
    runSession(clickSample(6) + idle() + idle() + clickSample(6), {}, options);
    ASSERT_GE(wakes.size(), 8u);
    bool writeAwaited = false;
    for (int ms : wakes) writeAwaited = writeAwaited || (ms > 100 && ms <= 800);
    EXPECT_TRUE(writeAwaited) << ::testing::PrintToString(wakes);
    EXPECT_EQ(last(wakes, 3), std::vector<int>(3, -1)) << "once written, nothing is due";
}
