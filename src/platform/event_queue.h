// The input on its way to the program. A back end only translates what its
// toolkit reports and pushes it here, in the order it happened; pollEvents()
// then releases it into the InputState that the mouse and the keyboard read,
// by one pacing rule for every back end:
//
// - at most one change of the button mask reaches the program per poll, so a
//   press and a release that came in one batch are seen on two polls, and
//   what was queued after that change waits for the next poll;
// - a change of the button mask at a position the program has not yet seen
//   waits one poll behind the pointer's move there: a hand that drags and
//   lets go at once, or clicks somewhere new, is seen going there first;
// - pointer moves, key codes and Shift going down or up are let through in
//   order up to that change;
// - a quit is taken at once: whatever was still queued is dropped with it,
//   and from then on the buttons read released and no key stays waiting (the
//   keyboard then answers Esc), so every loop and dialog winds itself up.
//
// Positions are in screen pixels and are kept on the screen here. The queue
// lives in the platform (platform().events); a back end gets it in pump() and
// may also push from its own callbacks between polls, since nothing is
// released before the next pollEvents().
#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "platform/special_keys.h"

struct InputState;

class EventQueue {
public:
    void pushMove(int x, int y);
    // The whole button mask (bit 0 left, 1 right, 2 middle) from now on, and
    // where the pointer was when it changed; `reach` as InputState has it.
    void pushButtons(int mask, int x, int y, int reach = 0);
    // One button going down or up: the mask as of the last queued one, with
    // that bit set or cleared.
    void pushButton(int bit, bool down, int x, int y);
    void pushKey(int code);
    void pushKeys(const std::vector<int>& codes);
    // Typed text: its printable ASCII characters as their codes; anything
    // else is passed over.
    void pushText(std::string_view text);
    // The console codes of a key that gives no text (Esc, Delete, F1, ...).
    void pushSpecialKey(SpecialKey key);
    // A Shift key went down or up; it takes effect in order with the rest.
    void pushShift(bool down);
    // The window was closed or the program was told to end.
    void pushQuit();

    // Nothing waits to be released (a quit counts as waiting).
    bool empty() const { return events.empty() && !quitWaiting; }
    // Brings into `input` what this poll may take, by the rule above.
    void release(InputState& input);
    void clear();

private:
    struct Event {
        enum Kind { Move, Buttons, Key, Shift } kind = Move;
        int x = 0, y = 0;  // Move, Buttons
        int value = 0;     // Buttons: the mask; Key: the code; Shift: 1 down
        int reach = 0;     // Buttons
    };

    std::deque<Event> events;
    int queuedMask = 0;  // the buttons as of the last queued change
    bool quitWaiting = false;
};
