/*
 * Values are pulled, not pushed: a pass resets the elements, then asks the LEDs and the
 * flip-flops' inputs, and gates recurse back to their sources. A run begins with startRun;
 * runClocks then jumps from one clock turn to the next, toggles the clocks due and runs passes
 * until the values rest. The helpers count time from the run's start, while RunTime and `now` do
 * not.
 */
#include "circuit/evaluation.h"

#include "circuit/circuit.h"

namespace {

long long halfPeriodMs(const Gate& clock) { return 100LL * clock.n; }

// The n > 0 test also keeps a zero half period out of the division and remainder below.
bool turnsByItself(const Gate& g) { return g.kind().isClock() && g.n > 0; }

// The first multiple of `period` after `t`, both counted from the run's
// start.
long long nextMultiple(long long t, long long period) { return (t / period + 1) * period; }

// The next time after `done` at which a clock turns, counted from the run's
// start; -1 when none turns by itself.
long long nextTurn(const Circuit& c, long long done) {
    long long next = -1;
    for (int i = 0; i < c.switchcount; ++i) {
        const Gate& g = *c.switchStore[i];
        if (!turnsByItself(g)) continue;
        // Strictly later than `done`: with a period of 200, done 200 gives 400, so a turn already
        // made is not repeated.
        const long long t = nextMultiple(done, halfPeriodMs(g));
        if (next < 0 || t < next) next = t;
    }
    return next;
}

void turnClocksAt(Circuit& c, long long t) {
    for (int i = 0; i < c.switchcount; ++i) {
        Switch& g = *c.switchStore[i];
        if (turnsByItself(g) && t % halfPeriodMs(g) == 0) g.toggle();
    }
}

}  // namespace

bool evaluationPass(Circuit& circuit, bool everyElement) {
    const int count = circuit.cktcount;
    for (int k = 0; k < count; ++k) circuit.cktStore[k]->reset();
    for (int i = 0; i < circuit.ledcount; ++i) circuit.ledStore[i]->getOutput();
    // The flip-flops' next states are all worked out before any is taken:
    // one that feeds another must be seen by it as it was.
    FlipFlop* flipFlops[maxElements];
    int16_t next[maxElements], clock[maxElements];
    int sampled = 0;
    for (int k = 0; k < count; ++k) {
        Gate* g = circuit.cktStore[k];
        if (!g->kind().isFlipFlop()) continue;
        auto* f = static_cast<FlipFlop*>(g);
        const uint32_t levels = f->pinLevels();
        flipFlops[sampled] = f;
        next[sampled] = f->nextState(levels);
        clock[sampled] = int16_t(levels >> f->kind().clockPin & 1);
        ++sampled;
    }
    // Must come before the new states are stored, or these elements would mix old and new
    // flip-flop values.
    if (everyElement)
        for (int k = 0; k < count; ++k) circuit.cktStore[k]->getOutput();
    bool changed = false;
    for (int i = 0; i < sampled; ++i) {
        changed = changed || flipFlops[i]->value != next[i];
        flipFlops[i]->value = next[i];
        // Stored even when the value stays, so a clock input held high is no fresh rise on the
        // next pass.
        flipFlops[i]->clockSeen = clock[i];
    }
    return changed;
}

bool passesUntilSettled(Circuit& circuit, int limit, bool everyElement) {
    int16_t before[maxElements];
    for (int pass = 0; pass < limit; ++pass) {
        for (int k = 0; k < circuit.cktcount; ++k) before[k] = circuit.cktStore[k]->value;
        // The result is not enough here: gates in a feedback loop can change while no flip-flop
        // does.
        evaluationPass(circuit, everyElement);
        bool changed = false;
        for (int k = 0; k < circuit.cktcount && !changed; ++k) changed = circuit.cktStore[k]->value != before[k];
        if (!changed) return true;
    }
    return false;
}

void startRun(Circuit& circuit) {
    for (int k = 0; k < circuit.cktcount; ++k) {
        Gate& g = *circuit.cktStore[k];
        if (g.kind().isFlipFlop()) {
            g.value = 0;
            // Neither level: nextState sees a rise only from 0.
            g.clockSeen = -1;
        }
        if (g.kind().isClock()) g.value = 0;
    }
}

void turnEveryClock(Circuit& circuit) {
    for (int i = 0; i < circuit.switchcount; ++i)
        if (circuit.switchStore[i]->kind().isClock()) circuit.switchStore[i]->toggle();
}

// With start and done 1000, now 1250 and one clock of n = 1, the turns fall at 1100 and 1200 and
// the result is 1300.
long long runClocks(Circuit& circuit, RunTime& time, long long now, bool everyElement) {
    const long long until = now - time.start;
    for (int turns = 0; turns < mostTurnsAtOnce; ++turns) {
        const long long t = nextTurn(circuit, time.done - time.start);
        if (t < 0 || t > until) break;
        turnClocksAt(circuit, t);
        time.done = time.start + t;
        passesUntilSettled(circuit, passesPerTurn, everyElement);
    }
    // Drops turns beyond the limit, and never moves `done` back when `now` is earlier.
    if (now > time.done) time.done = now;
    const long long t = nextTurn(circuit, time.done - time.start);
    return t < 0 ? -1 : time.start + t;
}
