#include "editor/palette.h"

#include <algorithm>

#include "dia/dia.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

const char* const headings[] = {"GATES", "MORE"};

void highlightFrame(int i, int colour) {
    const LayoutBox f = screenLayout().sampleFrame(i);
    setcolor(colour);
    rectangle(f.left, f.top, f.right, f.bottom);
}

// A press hits a sample inside its box, as far as the box lies in the
// sample's frame: a figure taller than a row never takes a neighbour's
// press.
bool sampleHit(Gate& sample, int row, int x, int y) {
    const LayoutBox f = screenLayout().sampleFrame(row);
    const bool inFrame = f.left <= x && x <= f.right && f.top <= y && y <= f.bottom;
    return inFrame && sample.isInside(x, y);
}

bool onHeading(int x, int y) {
    const LayoutBox b = screenLayout().paletteHeadingArea();
    return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
}

void drawHeading(int page, int colour) {
    const Point at = screenLayout().paletteHeading();
    setcolor(colour);
    outtextxy(at.x, at.y, paletteHeading(page));
}

// Asks for the number a kind takes; false when nothing is to be placed: the
// dialog cancelled, a number below the range (a gate's 0), or one above it,
// which is told.
bool askNumber(const KindInfo& k, int& num) {
    int typed = 0;
    if (!getNumber(k.asks->prompt, typed)) return false;
    if (typed > k.asks->most) {
        dia(numberAllowed(k).c_str());
        return false;
    }
    if (typed < k.asks->least) return false;
    num = typed;
    return true;
}

// How far, in whole steps of the grid, `from` must move up to `to`.
int stepsUp(int from, int to) { return from >= to ? 0 : (to - from + gridSnap - 1) / gridSnap * gridSnap; }

// A new element goes to the spot near the work area's top left corner. One
// too tall for it (a gate of more than 5 inputs, a display) would stand
// partly above the frame, a 20-input gate mostly above the screen: it goes
// right and down on the grid until its whole hit area lies inside the
// frame. Every other element keeps the spot, as placing always has.
void placeInside(Gate& g) {
    g.setPosition(newElementSpot.x, newElementSpot.y);
    const HitArea box = hitArea(g);
    if (box.top >= 1) return;
    g.setPosition(newElementSpot.x + stepsUp(box.left, 1), newElementSpot.y + stepsUp(box.top, 1));
}

void placeNew(int kind, int num) {
    Gate* g = makeGate(kind, num);
    editor().circuit.append(g);
    placeInside(*g);
    drawOnWorkArea(*g);
}

}  // namespace

// A sample's gate shows two inputs.
constexpr int sampleInputs = 2;

Gate* makeSample(int kind, const ScreenLayout& at) {
    const KindInfo& k = kindOf(kind);
    Gate* g = makeGate(kind, k.asks ? std::max<int>(sampleInputs, k.asks->least) : k.fixedInputs);
    if (kind == kindConnector) {
        auto* c = static_cast<Connector*>(g);
        c->setIn(at.wireSampleStart().x, at.wireSampleStart().y);
        c->setOut(at.wireSampleEnd().x, at.wireSampleEnd().y);
    } else {
        g->setPosition(at.sampleAnchor(kind).x, at.sampleAnchor(kind).y);
    }
    return g;
}

const char* paletteHeading(int page) { return headings[page]; }

void createSamples(Palette& palette, int page) {
    const ScreenLayout at = screenLayout();
    for (Gate*& sample : palette.samples) sample = nullptr;
    palette.page = page;
    for (Kind kind : paletteKinds(page)) {
        Gate*& sample = palette.samples[kindOf(kind).row];
        delete sample;
        sample = makeSample(kind, at);
        sample->drawSample(1);
    }
}

void releaseSamples(Palette& palette) {
    for (Gate*& sample : palette.samples) {
        delete sample;
        sample = nullptr;
    }
}

void flipPage(Palette& palette) {
    hidemouse();
    for (Gate* sample : palette.samples)
        if (sample) sample->drawSample(0);
    drawHeading(palette.page, black);
    releaseSamples(palette);
    const int next = (palette.page + 1) % palettePages();
    drawHeading(next, yellow);
    createSamples(palette, next);
    showmouse();
}

void paletteScan(Palette& palette, int mx, int my, int cur) {
    Gate** m_gate = palette.samples;
    const bool placing = editor().run_flag == 0 && cur != 0;
    for (int i = 0; i < paletteSize; ++i) {
        highlightFrame(i, black);
        if (!m_gate[i] || !(placing && sampleHit(*m_gate[i], i, mx, my))) continue;
        hidemouse();
        highlightFrame(i, highlightColour);
        showmouse();
        const int kind = m_gate[i]->type;
        bool room = editor().circuit.hasRoom(kind);
        if (!room) dia("Circuit is full");
        if (kind == kindConnector) {
            // Shift held on the press keeps the tool for wire after wire.
            if (room && shiftHeld())
                connectorsOneAfterAnother();
            else if (room)
                connector();
            rewire();
            return;
        }
        if (!room) continue;
        const KindInfo& k = kindOf(kind);
        int num = k.fixedInputs;
        if (k.asks && !askNumber(k, num)) continue;
        placeNew(kind, num);
        return;
    }
    if (placing && onHeading(mx, my)) flipPage(palette);
}
