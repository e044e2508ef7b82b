// The evaluation of a circuit: the values only. Nothing here draws, so a
// copy of a circuit can be evaluated while the editor's screen is left as it
// is; run mode paints what a pass found afterwards.
//
// A pass is the demand-driven one run mode has always made, with the flip-flops' sampling
// after it; the clocks turn between passes, by the program's time, which is
// counted here from Run in the milliseconds the caller gives.
#pragma once

class Circuit;

// One evaluation pass. Clears every visited marker and asks each LED and
// display for its output, in LED order; an element asked twice answers
// from its value, so a feedback loop advances one step per pass. Then every
// flip-flop's inputs are asked (a flip-flop counts whether or not an LED
// shows it), with `everyElement` every element not asked yet (what each
// wire carries), and last every flip-flop whose clock input rose since the
// pass before takes its next state: all at once, from the inputs as they
// were before any of them changed, so a shift register moves one place per
// rising edge. True when a flip-flop took a new state, which the LEDs show
// from the next pass on.
bool evaluationPass(Circuit& circuit, bool everyElement = false);

// Passes until one changes no element's value, at most `limit`; true when
// one did.
bool passesUntilSettled(Circuit& circuit, int limit, bool everyElement = false);

// The passes given to the circuit after a clock turns, before the next turn:
// enough for a chain of flip-flops and the gates between them.
constexpr int passesPerTurn = 16;

// The state every run starts from: every flip-flop's Q 0, with no clock edge
// seen yet (the first pass only notes its clock input), and every clock 0.
void startRun(Circuit& circuit);

// Turns every clock at once, as a press on each would (the T key).
void turnEveryClock(Circuit& circuit);

// The run's time, in the program's milliseconds: when Run was pressed, and
// how far the clocks have been turned.
struct RunTime {
    long long start = 0;
    long long done = 0;
};

// The most clock turns one call makes: when the program was held up for
// longer (a dialog open in run mode), the time beyond them passes without
// the turns.
constexpr int mostTurnsAtOnce = 10000;

// Brings the clocks to `now`: each clock with a half period of n tenths of a
// second turns at every n x 100 ms since `time.start`; the turns are made in
// the order of their times, those of one time together, each followed by
// up to passesPerTurn passes. Returns the time of the next turn after `now`,
// or -1 when no clock turns by itself.
long long runClocks(Circuit& circuit, RunTime& time, long long now, bool everyElement = false);
