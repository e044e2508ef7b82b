#include "editor/palette.h"

#include "dia/dia.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"

namespace {

void highlightFrame(int i, int colour) {
    const LayoutBox f = screenLayout().sampleFrame(i);
    setcolor(colour);
    rectangle(f.left, f.top, f.right, f.bottom);
}

// Asks for a gate's number of inputs; 0 when nothing is to be placed.
int askInputs() {
    int num = getInt();
    if (num > maxInputs) {
        dia(inputsAllowed().c_str());
        return 0;
    }
    return num;
}

void placeNew(int kind, int num) {
    Gate* g = makeGate(kind, num);
    editor().circuit.append(g);
    g->setPosition(newElementSpot.x, newElementSpot.y);
    g->draw(1);
}

}  // namespace

// A sample's gate shows two inputs.
constexpr int sampleInputs = 2;

Gate* makeSample(int kind, const ScreenLayout& at) {
    Gate* g = makeGate(kind, sampleInputs);
    if (kind == kindConnector) {
        auto* c = static_cast<Connector*>(g);
        c->setIn(at.wireSampleStart().x, at.wireSampleStart().y);
        c->setOut(at.wireSampleEnd().x, at.wireSampleEnd().y);
    } else {
        g->setPosition(at.sampleAnchor(kind).x, at.sampleAnchor(kind).y);
    }
    return g;
}

void createSamples(Gate* m_gate[paletteSize], int page) {
    const ScreenLayout at = screenLayout();
    for (int i = 0; i < paletteSize; ++i) m_gate[i] = nullptr;
    for (Kind kind : paletteKinds(page)) {
        Gate*& sample = m_gate[kindOf(kind).row];
        delete sample;
        sample = makeSample(kind, at);
        sample->draw(1);
    }
}

void releaseSamples(Gate* m_gate[paletteSize]) {
    for (int i = 0; i < paletteSize; ++i) {
        delete m_gate[i];
        m_gate[i] = nullptr;
    }
}

void paletteScan(Gate* m_gate[paletteSize], int mx, int my, int cur) {
    for (int i = 0; i < paletteSize; ++i) {
        highlightFrame(i, black);
        if (!m_gate[i] || !(m_gate[i]->isInside(mx, my) && editor().run_flag == 0 && cur != 0)) continue;
        hidemouse();
        highlightFrame(i, highlightColour);
        showmouse();
        const int kind = m_gate[i]->type;
        bool room = editor().circuit.hasRoom(kind);
        if (!room) dia("Circuit is full");
        if (kind == kindConnector) {
            if (room) connector();
            rewire();
            return;
        }
        if (!room) continue;
        const KindInfo& k = kindOf(kind);
        int num = k.asksInputs ? askInputs() : k.fixedInputs;
        if (k.asksInputs && num == 0) continue;
        placeNew(kind, num);
        return;
    }
}
