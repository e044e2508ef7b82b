// One evaluation pass over a circuit: the values only. Nothing here draws,
// so a copy of a circuit can be evaluated while the editor's screen is left
// as it is; run mode paints what the pass found afterwards.
#pragma once

class Circuit;

// Clears every visited marker and asks each LED for its output, in LED
// order. An element asked twice answers from its value, so a feedback loop
// advances one step per pass.
void evaluationPass(Circuit& circuit);
