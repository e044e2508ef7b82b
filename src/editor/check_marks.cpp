#include "editor/check_marks.h"

#include <set>
#include <string>
#include <utility>

#include "analysis/circuit_check.h"
#include "circuit/circuit_text.h"
#include "dia/dia.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"

namespace {

// Larger than a connection's square; the place of the finding the message
// names gets a second ring outside it.
constexpr int ringRadius = 7;
constexpr int shownRingRadius = 10;

// The findings that K steps through, counted again for a changed circuit.
std::size_t nextToShow(std::size_t count) {
    Editor& ed = editor();
    const std::string records = circuitRecords(ed.circuit);
    if (records != ed.checkedRecords) {
        ed.checkedRecords = records;
        ed.checkNext = 0;
    }
    const std::size_t shown = ed.checkNext % count;
    ed.checkNext = shown + 1;
    return shown;
}

// The message on one line of the screen: a text too long for it (a wire
// far off the screen) is cut, and says so.
std::string fitted(std::string text) {
    const std::size_t most = std::size_t(messageMost());
    if (text.size() > most) text = text.substr(0, most - 3) + "...";
    return text;
}

// A ring, clipped to the work area, whose repaint takes it away again.
void ring(int x, int y, int radius) {
    hidemouse();
    setWorkAreaViewport(1);
    setcolor(ringColour);
    circle(x, y, radius);
    setWorkAreaViewport(0);
    showmouse();
}

void drawRings(const std::vector<CheckWarning>& found, const CheckWarning& shown) {
    std::set<std::pair<int, int>> places;
    for (const CheckWarning& w : found) places.insert({w.at.x, w.at.y});
    for (const auto& [x, y] : places) ring(x, y, ringRadius);
    ring(shown.at.x, shown.at.y, shownRingRadius);
}

}  // namespace

void ringPlace(int x, int y) { ring(x, y, ringRadius); }

void markCheckedPlaces() {
    Editor& ed = editor();
    // The repaint takes away the rings of the K before and builds every
    // input list, which the check's loops read (an element just placed from
    // the palette has none until then).
    rewire();
    const std::vector<CheckWarning> found = checkCircuit(ed.circuit);
    if (found.empty()) {
        dia("Check found nothing");
        return;
    }
    const std::size_t shown = nextToShow(found.size());
    drawRings(found, found[shown]);
    dia(fitted(std::to_string(shown + 1) + " of " + std::to_string(found.size()) + ": " + found[shown].brief).c_str());
}
