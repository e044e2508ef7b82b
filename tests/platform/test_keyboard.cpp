/*
 * Checks key reading with and without waiting, and after a quit, through a scripted back end that
 * counts its polls; each test installs its feeder with resetPlatform and resets to nullptr before
 * the feeder goes out of scope.
 */
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/platform.h"

namespace {

// Feeds one batch of key codes per poll, then quits.
class KeyFeeder : public Backend {
public:
    // An empty batch stands for a poll that brings no key. Once the batches are used up, further
    // polls push a quit.
    explicit KeyFeeder(std::vector<std::vector<int>> batches) : batches(std::move(batches)) {}
    bool open(Framebuffer&) override { return true; }
    void close() override {}
    void pump(Framebuffer&, const InputState&, EventQueue& events) override {
        ++polls;
        if (next < batches.size()) {
            events.pushKeys(batches[next++]);
        } else {
            events.pushQuit();
        }
    }
    std::vector<std::vector<int>> batches;
    std::size_t next = 0;
    int polls = 0;
};

TEST(Keyboard, GetchWaitsThroughPollsAndKbhitNeverWaits) {
    KeyFeeder feeder({{}, {}, {0, scanDelete}});
    resetPlatform(&feeder);
    EXPECT_EQ(kbhit(), 0);
    EXPECT_EQ(feeder.polls, 0) << "kbhit does not poll";
    // Polls past the two empty batches and returns the first code of the third, leaving the scan
    // code for the next call.
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(feeder.polls, 3);
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), scanDelete) << "the scan code follows the 0";
    resetPlatform(nullptr);
}

TEST(Keyboard, AfterAQuitEveryKeyIsEscEvenWithKeysStillQueued) {
    KeyFeeder feeder({});
    resetPlatform(&feeder);
    platform().input.keys = {keyEnter};
    pollEvents();
    EXPECT_TRUE(quitRequested());
    EXPECT_NE(kbhit(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(getch(), keyEsc);
    resetPlatform(nullptr);
}

TEST(Keyboard, AnInterruptIsTakenAtTheNextPoll) {
    KeyFeeder feeder({{65}, {66}});
    resetPlatform(&feeder);
    platform().input.buttons = 1;
    // The feeder still has 65 to give, but the interrupt wins: the getch below returns Esc.
    requestQuitFromSignal();
    EXPECT_TRUE(quitRequested());
    pollEvents();
    EXPECT_EQ(platform().input.buttons, 0) << "buttons read released";
    EXPECT_EQ(getch(), keyEsc);
    resetPlatform(nullptr);
    EXPECT_FALSE(quitRequested());
}

}  // namespace
