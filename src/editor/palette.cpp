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

bool isGateSample(int i) { return i <= kindNor; }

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

void createSamples(Gate* m_gate[paletteSize]) {
    const ScreenLayout at = screenLayout();
    for (int i = 0; i < paletteSize; ++i) {
        m_gate[i] = makeGate(i, 2);
        if (i == kindConnector) {
            auto* c = static_cast<Connector*>(m_gate[i]);
            c->setIn(at.wireSampleStart().x, at.wireSampleStart().y);
            c->setOut(at.wireSampleEnd().x, at.wireSampleEnd().y);
        } else {
            m_gate[i]->setPosition(at.sampleAnchor(i).x, at.sampleAnchor(i).y);
        }
        m_gate[i]->draw(1);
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
        if (!(m_gate[i]->isInside(mx, my) && editor().run_flag == 0 && cur != 0)) continue;
        hidemouse();
        highlightFrame(i, highlightColour);
        showmouse();
        bool room = editor().circuit.hasRoom(i);
        if (!room) dia("Circuit is full");
        if (i == kindConnector) {
            if (room) connector();
            rewire();
            return;
        }
        if (!room) continue;
        int num = isGateSample(i) ? askInputs() : 1;
        if (num == 0) continue;
        placeNew(i, num);
        return;
    }
}
