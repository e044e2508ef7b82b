#include "circuit/evaluation.h"

#include "circuit/circuit.h"

void evaluationPass(Circuit& circuit) {
    for (int k = 0; k < circuit.cktcount; ++k) circuit.cktStore[k]->reset();
    for (int i = 0; i < circuit.ledcount; ++i) circuit.ledStore[i]->getOutput();
}
