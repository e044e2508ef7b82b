#include "editor/selection.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "dia/dia.h"
#include "digital/gate.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "editor/work_area_image.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

namespace {

// A pointer that has moved less than this far since the press has not begun
// a selection rectangle: a hand that shakes while it clicks still clicks.
constexpr int dragThreshold = 3;
// The marks stand this far outside an element's hit area.
constexpr int markMargin = 2;

bool contains(const std::vector<int>& group, int k) { return std::find(group.begin(), group.end(), k) != group.end(); }

// The selection in its usual form: one element is currGate, several the group.
void select(std::vector<int> group) {
    Editor& ed = editor();
    std::sort(group.begin(), group.end());
    ed.currGate = -1;
    ed.selected = std::move(group);
}

// --- The selection rectangle --------------------------------------------

HitArea spanned(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The rectangle is kept inside the frame, so that it never touches it.
void drawBand(const HitArea& r) {
    const ScreenLayout at = screenLayout();
    setcolor(selectionColour);
    rectangle(std::clamp(r.left, 1, at.workRight() - 1), std::clamp(r.top, 1, at.workBottom() - 1),
              std::clamp(r.right, 1, at.workRight() - 1), std::clamp(r.bottom, 1, at.workBottom() - 1));
}

// Follows the drag from the press at (mx, my); the rectangle it spanned, or
// none when the pointer never went far enough to start one.
bool followBand(int mx, int my, HitArea& band) {
    WorkAreaImage under;
    bool started = false;
    int lastx = mx, lasty = my;
    for (;;) {
        pollEvents();
        if (mousebtn() == 0) break;
        int x = mousex(), y = mousey();
        if (x == lastx && y == lasty) continue;
        if (!started && std::abs(x - mx) < dragThreshold && std::abs(y - my) < dragThreshold) continue;
        started = true;
        lastx = x;
        lasty = y;
        hidemouse();
        under.restore();
        band = spanned(mx, my, x, y);
        drawBand(band);
        showmouse();
    }
    if (started) {
        hidemouse();
        under.restore();
        showmouse();
    }
    return started;
}

void selectInside(const HitArea& band) {
    const Circuit& c = editor().circuit;
    std::vector<int> group;
    for (int k = 0; k < c.cktcount; ++k)
        if (band.holds(hitArea(*c.cktStore[k]))) group.push_back(k);
    if (group.empty()) return;
    select(std::move(group));
    rewire();
}

// --- Dragging several elements ---------------------------------------------

// What a drag moves: whole elements, and single ends of wires that follow a
// pin of one of them.
struct Moving {
    struct End {
        int k;
        bool start;  // the wire's start, else its end
    };
    std::vector<int> whole;
    std::vector<End> ends;
};

bool onPinOf(const std::vector<int>& group, int x, int y) {
    const Circuit& c = editor().circuit;
    const Point p{int16_t(x), int16_t(y)};
    for (int k : group) {
        Gate* g = c.cktStore[k];
        if (g->isInput(p) || g->getO() == p) return true;
    }
    return false;
}

// The group, and with `along` every other wire with an end on a pin of the
// group: a wire with both ends there moves whole, one with one end there is
// stretched at that end.
Moving movingWith(const std::vector<int>& group, bool along) {
    const Circuit& c = editor().circuit;
    Moving m{group, {}};
    if (!along) return m;
    for (int k = 0; k < c.cktcount; ++k) {
        const Gate* w = c.cktStore[k];
        if (w->type != kindConnector || contains(group, k)) continue;
        bool start = onPinOf(group, w->startx, w->starty);
        bool end = onPinOf(group, w->endx, w->endy);
        if (start && end)
            m.whole.push_back(k);
        else if (start || end)
            m.ends.push_back({k, start});
    }
    return m;
}

// A connection made pin on pin between an element that moves whole and one
// that stays: the point where the pins met, and whether the source is the
// one that moves.
struct PinOnPin {
    Point at;
    bool movingFeeds;
};

std::vector<PinOnPin> pinsOnPins(const Moving& m) {
    const Circuit& c = editor().circuit;
    std::vector<PinOnPin> joins;
    auto stays = [&m](int k) {
        return !contains(m.whole, k) &&
               std::none_of(m.ends.begin(), m.ends.end(), [k](const Moving::End& e) { return e.k == k; });
    };
    for (int a : m.whole)
        for (int b = 0; b < c.cktcount; ++b) {
            if (!stays(b)) continue;
            Gate &moving = *c.cktStore[a], &staying = *c.cktStore[b];
            if (moving.kind().hasOutput && staying.isInput(moving.getO())) joins.push_back({moving.getO(), true});
            if (staying.kind().hasOutput && moving.isInput(staying.getO())) joins.push_back({staying.getO(), false});
        }
    // Two that stay on one pin that moves are kept by one wire.
    std::sort(joins.begin(), joins.end(), [](const PinOnPin& a, const PinOnPin& b) {
        return std::tie(a.at.x, a.at.y, a.movingFeeds) < std::tie(b.at.x, b.at.y, b.movingFeeds);
    });
    joins.erase(std::unique(joins.begin(), joins.end(),
                            [](const PinOnPin& a, const PinOnPin& b) {
                                return a.at == b.at && a.movingFeeds == b.movingFeeds;
                            }),
                joins.end());
    return joins;
}

// Once the drag has moved them (dx, dy) apart, each is kept by a new wire
// from the pin that stays to the pin that moved, its start on the source.
void keepPinsOnPins(const std::vector<PinOnPin>& joins, int dx, int dy) {
    Circuit& c = editor().circuit;
    if (dx == 0 && dy == 0) return;
    for (const PinOnPin& j : joins) {
        if (!c.hasRoom(kindConnector)) {
            dia("Circuit is full");
            return;
        }
        const Point moved{int16_t(j.at.x + dx), int16_t(j.at.y + dy)};
        auto* w = static_cast<Connector*>(makeGate(kindConnector, 1));
        const Point from = j.movingFeeds ? moved : j.at, to = j.movingFeeds ? j.at : moved;
        w->setIn(from.x, from.y);
        w->setOut(to.x, to.y);
        c.append(w);
    }
}

class GroupDrag {
public:
    explicit GroupDrag(Moving moving) : m(std::move(moving)) {
        const Circuit& c = editor().circuit;
        for (int k : m.whole) wholeFrom.push_back(placeOf(*c.cktStore[k]));
        for (const Moving::End& e : m.ends) endsFrom.push_back(placeOf(*c.cktStore[e.k]));
    }

    // Everything moved by (dx, dy) from where it was at the grab.
    void step(int dx, int dy) {
        Circuit& c = editor().circuit;
        for (int k : m.whole) c.cktStore[k]->draw(0);
        for (const Moving::End& e : m.ends) c.cktStore[e.k]->draw(0);
        for (std::size_t i = 0; i < m.whole.size(); ++i) placeMoved(*c.cktStore[m.whole[i]], wholeFrom[i], dx, dy);
        for (std::size_t i = 0; i < m.ends.size(); ++i) {
            Gate& w = *c.cktStore[m.ends[i].k];
            const Place& p = endsFrom[i];
            if (m.ends[i].start) {
                w.startx = int16_t(p.startx + dx);
                w.starty = int16_t(p.starty + dy);
            } else {
                w.endx = int16_t(p.endx + dx);
                w.endy = int16_t(p.endy + dy);
            }
        }
        drawFrameAndGrid();
        for (int k = 0; k < c.cktcount; ++k) c.cktStore[k]->draw(1);
    }

private:
    Moving m;
    std::vector<Place> wholeFrom, endsFrom;
};

// Drags as one element is dragged: on the grid, by the snapped pointer's
// way from the grab point, clipped to the work area, pointer hidden. With
// `along`, every connection stays: the wires on the group's pins come with
// it, and a connection made pin on pin gets a wire of its own.
void dragGroup(const std::vector<int>& group, bool along) {
    Moving moving = movingWith(group, along);
    const std::vector<PinOnPin> joins = along ? pinsOnPins(moving) : std::vector<PinOnPin>();
    GroupDrag drag(std::move(moving));
    const int grabx = near5(mousex()), graby = near5(mousey());
    int prevx = grabx, prevy = graby;
    setWorkAreaViewport(1);
    hidemouse();
    for (;;) {
        pollEvents();
        if (mousebtn() == 0) break;
        int x = near5(mousex()), y = near5(mousey());
        if (x != prevx || y != prevy) drag.step(x - grabx, y - graby);
        prevx = x;
        prevy = y;
    }
    setWorkAreaViewport(0);
    showmouse();
    keepPinsOnPins(joins, prevx - grabx, prevy - graby);
}

// --- Copy and paste --------------------------------------------------------

bool fits(const Circuit& into, const Circuit& more) {
    return into.cktcount + more.cktcount <= maxElements && into.ledcount + more.ledcount <= maxLeds &&
           into.switchcount + more.switchcount <= maxSwitches;
}

void shift(Gate& g, int dx, int dy) { placeMoved(g, placeOf(g), dx, dy); }

// The box around the hit areas of all of `group`, moved by (dx, dy).
HitArea boxOf(const Circuit& group, int dx, int dy) {
    HitArea box = hitArea(*group.cktStore[0]);
    for (int k = 1; k < group.cktcount; ++k) {
        const HitArea a = hitArea(*group.cktStore[k]);
        box = {std::min(box.left, a.left), std::min(box.top, a.top), std::max(box.right, a.right),
               std::max(box.bottom, a.bottom)};
    }
    return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

// Inside the work area's frame, not on it.
bool insideWorkArea(const HitArea& box) {
    const ScreenLayout at = screenLayout();
    return HitArea{1, 1, at.workRight() - 1, at.workBottom() - 1}.holds(box);
}

// The multiple of the grid's 5 pixels at or above `v`, so that a shift keeps
// every element on the grid it was on.
int gridCeiling(int v) { return v >= 0 ? (v + 4) / 5 * 5 : -(-v / 5 * 5); }

struct Offset {
    int dx, dy;
};

// How far a paste moves the clipboard from where it stands (what was
// copied, or the last paste): pasteOffset to the lower right while the
// group then lies wholly inside the work area; otherwise back to the start
// spot, its top left corner at (or just past) where the palette puts new
// elements, so that
// pastes go round the work area instead of marching off it, and no position
// ever nears the 16-bit limit of the fields. A group too big for the work
// area lands on itself.
Offset pasteShift(const Circuit& clipboard) {
    if (insideWorkArea(boxOf(clipboard, pasteOffset, pasteOffset))) return {pasteOffset, pasteOffset};
    const HitArea box = boxOf(clipboard, 0, 0);
    const Offset start{gridCeiling(newElementSpot.x - box.left), gridCeiling(newElementSpot.y - box.top)};
    if (insideWorkArea(boxOf(clipboard, start.dx, start.dy))) return start;
    return {0, 0};
}

// The selected elements in store order: the group, or the one element.
std::vector<int> selection() {
    const Editor& ed = editor();
    if (!ed.selected.empty()) return ed.selected;
    if (ed.currGate >= 0) return {ed.currGate};
    return {};
}

}  // namespace

void drawSelectionMarks() {
    const Circuit& c = editor().circuit;
    if (editor().selected.empty()) return;
    // Clipped to the work area, whose repaint takes them away again.
    setWorkAreaViewport(1);
    setcolor(selectionColour);
    for (int k : editor().selected) {
        if (k >= c.cktcount) continue;
        const HitArea a = hitArea(*c.cktStore[k]);
        rectangle(a.left - markMargin, a.top - markMargin, a.right + markMargin, a.bottom + markMargin);
    }
    setWorkAreaViewport(0);
}

std::vector<int> dropSelection() {
    std::vector<int> group = std::move(editor().selected);
    editor().selected.clear();
    if (!group.empty()) rewire();
    return group;
}

void pressInWorkArea(int mx, int my, const std::vector<int>& group) {
    Editor& ed = editor();
    const bool along = shiftHeld() != 0;
    for (int k = ed.circuit.cktcount - 1; k >= 0; --k) {
        if (!pressPicks(*ed.circuit.cktStore[k], mx, my)) continue;
        if (contains(group, k)) {
            dragGroup(group, along);
            select(group);
        } else {
            ed.currGate = k;
            if (along)
                dragGroup({k}, true);
            else
                fMove(k);
        }
        rewire();
        return;
    }
    HitArea band{};
    if (screenLayout().inWorkArea(mx, my) && followBand(mx, my, band)) selectInside(band);
}

void deleteSelection() {
    Editor& ed = editor();
    std::vector<int> doomed = selection();
    for (auto k = doomed.rbegin(); k != doomed.rend(); ++k) ed.circuit.cktdelete(*k);
    ed.currGate = -1;  // nothing is selected after a removal
    ed.selected.clear();
    rewire();
}

void selectAll() {
    std::vector<int> all(editor().circuit.cktcount);
    for (int k = 0; k < int(all.size()); ++k) all[k] = k;
    select(std::move(all));
    rewire();
}

void copySelection() {
    Editor& ed = editor();
    std::vector<int> chosen = selection();
    if (chosen.empty()) return;
    ed.clipboard.release();
    for (int k : chosen) ed.clipboard.append(copyGate(*ed.circuit.cktStore[k]));
}

void pasteClipboard() {
    Editor& ed = editor();
    if (ed.clipboard.cktcount == 0) return;
    if (!fits(ed.circuit, ed.clipboard)) {
        dia("Circuit is full");
        return;
    }
    const Offset by = pasteShift(ed.clipboard);
    for (int k = 0; k < ed.clipboard.cktcount; ++k) shift(*ed.clipboard.cktStore[k], by.dx, by.dy);
    std::vector<int> pasted;
    for (int k = 0; k < ed.clipboard.cktcount; ++k) {
        pasted.push_back(ed.circuit.cktcount);
        ed.circuit.append(copyGate(*ed.clipboard.cktStore[k]));
    }
    select(std::move(pasted));
    rewire();
}
