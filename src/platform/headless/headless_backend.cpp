#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <utility>

#include "platform/event_queue.h"
#include "platform/framebuffer.h"
#include "platform/input.h"

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> script, SnapWriter writer)
    : steps(std::move(script)), writer(writer) {}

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
        // A wait is time passing and nothing else: the poll it ends is the
        // program's first at the later time.
        if (s.kind == ScriptStep::Wait) now += s.ms;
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
    case ScriptStep::Shift: events.pushShift(s.mask != 0); break;
    case ScriptStep::Snap:
    case ScriptStep::Wait: break;
    }
}

void HeadlessBackend::textInputChanged(const TextInput& wanted) { textInputLog.push_back({wanted, lastLine}); }

void HeadlessBackend::snap(const Framebuffer& screen, const ScriptStep& s) {
    std::string bytes, why = "no writer of files was given";
    if (!encodePng(screen, s.scale, bytes))
        why = "the PNG library refused it";
    else if (writer && writer(s.path, bytes, why))
        return;
    failures.push_back({s.line, s.path, why});
}
