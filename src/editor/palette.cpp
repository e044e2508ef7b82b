#include "editor/palette.h"

#include <algorithm>

#include "dia/dia.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"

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
            if (room) connector();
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
