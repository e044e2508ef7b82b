#include "editor/check_marks.h"

#include <set>
#include <string>
#include <utility>

#include "analysis/circuit_check.h"
#include "dia/dia.h"
#include "editor/editor.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"

namespace {

// Larger than a connection's square and in a colour no element is drawn
// in, so a ring stands out over any figure.
constexpr int ringRadius = 7;
constexpr int ringColour = lightMagenta;

}  // namespace

void ringPlace(int x, int y) {
    hidemouse();
    setcolor(ringColour);
    circle(x, y, ringRadius);
    showmouse();
}

void markCheckedPlaces() {
    Editor& ed = editor();
    // The findings come from the pin positions; only the loops read the
    // input lists, which the last repaint built (a new element from the
    // palette has none yet, and so is in no loop).
    const std::vector<CheckWarning> found = checkCircuit(ed.circuit);
    std::set<std::pair<int, int>> places;
    for (const CheckWarning& w : found) places.insert({w.at.x, w.at.y});
    for (const auto& [x, y] : places) ringPlace(x, y);
    const std::string text = places.empty()       ? std::string("Check found nothing")
                             : places.size() == 1 ? std::string("Check marked 1 place")
                                                  : "Check marked " + std::to_string(places.size()) + " places";
    dia(text.c_str());
}
