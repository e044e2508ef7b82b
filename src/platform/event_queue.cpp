/*
 * Queues translated input in one deque, oldest first, until release() moves events from its front
 * into the InputState. Positions are clamped as they are pushed, and release() may stop at a
 * button event, leaving the rest for its next call. A quit bypasses the deque as a flag that
 * release() tests first.
 */
#include "platform/event_queue.h"

#include <algorithm>

#include "platform/framebuffer.h"
#include "platform/input.h"
#include "platform/key_codes.h"

namespace {

int onScreenX(int x) { return std::clamp(x, 0, screenWidth - 1); }
int onScreenY(int y) { return std::clamp(y, 0, screenHeight - 1); }

// Keys typed before the quit are dropped with it: a dialog must see Esc,
// not an Enter that was on its way, or closing the window could still save.
void takeQuit(InputState& input) {
    input.quit = true;
    input.buttons = 0;
    input.shift = false;
    input.keys.clear();
}

}  // namespace

void EventQueue::pushMove(int x, int y) { events.push_back({Event::Move, onScreenX(x), onScreenY(y), 0}); }

void EventQueue::pushButtons(int mask, int x, int y, int reach) {
    // Kept apart from input.buttons, which lags behind the queue: bits 0 and 1 pressed in one
    // batch must queue masks 1 and then 3.
    queuedMask = mask;
    events.push_back({Event::Buttons, onScreenX(x), onScreenY(y), mask, std::max(reach, 0)});
}

void EventQueue::pushButton(int bit, bool down, int x, int y) {
    pushButtons(down ? queuedMask | bit : queuedMask & ~bit, x, y);
}

void EventQueue::pushKey(int code) { events.push_back({Event::Key, 0, 0, code}); }

void EventQueue::pushKeys(const std::vector<int>& codes) {
    for (int code : codes) pushKey(code);
}

void EventQueue::pushText(std::string_view text) {
    for (char c : text)
        if (isPrintable(c)) pushKey(c);
}

void EventQueue::pushSpecialKey(SpecialKey key) { pushKeys(consoleCodes(key)); }

void EventQueue::pushShift(bool down) { events.push_back({Event::Shift, 0, 0, down ? 1 : 0}); }

void EventQueue::pushQuit() { quitWaiting = true; }

void EventQueue::clear() {
    events.clear();
    queuedMask = 0;
    quitWaiting = false;
}

void EventQueue::release(InputState& input) {
    // Once input.quit is set, later calls also end here and discard whatever was pushed since.
    if (quitWaiting || input.quit) {
        clear();
        takeQuit(input);
        return;
    }
    // Taken before the loop, so a move released in this call does not count as seen yet.
    const int seenX = input.x, seenY = input.y;
    while (!events.empty()) {
        const Event e = events.front();
        if (e.kind == Event::Key || e.kind == Event::Shift) {
            if (e.kind == Event::Key)
                input.keys.push_back(e.value);
            else
                input.shift = e.value != 0;
            events.pop_front();
            continue;
        }
        input.x = e.x;
        input.y = e.y;
        if (e.kind == Event::Move) {
            events.pop_front();
            continue;
        }
        const bool change = e.value != input.buttons;
        // The event stays queued but its position is already in input, so the next call finds it
        // seen and applies the mask.
        if (change && (e.x != seenX || e.y != seenY)) return;  // seen there first, changed next poll
        input.buttons = e.value;
        input.reach = e.reach;
        events.pop_front();
        if (change) return;
    }
}
