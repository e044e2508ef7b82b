#include "tool/clicks.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "editor/screen_layout.h"
#include "platform/framebuffer.h"

namespace {

// A set of switches (or of candidates) as bits.
class Bits {
public:
    explicit Bits(std::size_t size = 0) : words((size + 63) / 64, 0) {}
    void flip(std::size_t i) { words[i / 64] ^= uint64_t(1) << (i % 64); }
    bool test(std::size_t i) const { return words[i / 64] >> (i % 64) & 1; }
    Bits& operator^=(const Bits& o) {
        for (std::size_t w = 0; w < words.size(); ++w) words[w] ^= o.words[w];
        return *this;
    }
    bool none() const {
        return std::all_of(words.begin(), words.end(), [](uint64_t w) { return w == 0; });
    }
    std::size_t lowest() const {
        for (std::size_t w = 0;; ++w)
            if (words[w]) return w * 64 + std::size_t(__builtin_ctzll(words[w]));
    }
    bool operator<(const Bits& o) const { return words < o.words; }

private:
    std::vector<uint64_t> words;
};

// The command buttons along the bottom edge, Clear, Open, Save, Run and
// Stop, edges included. A press on any but Run would act; one on Run alone
// is only another press on Run, which toggles what lies under it like any
// press in run mode.
bool onOtherButton(int x, int y) {
    for (int i = 0; i < commandButtonCount; ++i) {
        const LayoutBox b = standardLayout.button(i);
        if (i != runButtonIndex && x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) return true;
    }
    return false;
}

Bits reached(const Ports& ports, int x, int y) {
    Bits b(ports.inputs.size());
    for (std::size_t i = 0; i < ports.inputs.size(); ++i)
        if (ports.inputs[i]->isInside(x, y)) b.flip(i);
    return b;
}

// The points that may be pressed, anchors first, one per distinct set of
// switches reached.
std::vector<Point> candidates(const Ports& ports, std::vector<Bits>& sets) {
    std::vector<Point> points;
    std::map<Bits, bool> known;
    auto offer = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight || onOtherButton(x, y)) return;
        Bits b = reached(ports, x, y);
        if (b.none() || known.count(b)) return;
        known[b] = true;
        points.push_back(Point{int16_t(x), int16_t(y)});
        sets.push_back(b);
    };
    for (const Switch* s : ports.inputs) offer(s->ox, s->oy);
    for (const Switch* s : ports.inputs)
        for (int y = s->oy - 7; y <= s->oy + 7; ++y)
            for (int x = s->ox - 7; x <= s->ox + 7; ++x) offer(x, y);
    return points;
}

// Row reduction over GF(2): each basis row keeps which candidates it sums.
struct Basis {
    struct Row {
        Bits switches, used;
    };
    std::map<std::size_t, Row> byLowest;

    // Reduces `v` (and records the candidates used in `used`) as far as the
    // basis allows.
    void reduce(Bits& v, Bits& used) const {
        while (!v.none()) {
            auto row = byLowest.find(v.lowest());
            if (row == byLowest.end()) return;
            v ^= row->second.switches;
            used ^= row->second.used;
        }
    }
};

}  // namespace

bool planPresses(const Ports& ports, const std::vector<char>& target, Point first, std::vector<Point>& presses) {
    std::vector<Bits> sets;
    std::vector<Point> points = candidates(ports, sets);
    Basis basis;
    for (std::size_t c = 0; c < points.size(); ++c) {
        Bits v = sets[c], used(points.size());
        used.flip(c);
        basis.reduce(v, used);
        if (!v.none()) basis.byLowest[v.lowest()] = Basis::Row{v, used};
    }
    Bits need = reached(ports, first.x, first.y), used(points.size());
    for (std::size_t i = 0; i < target.size(); ++i)
        if (target[i]) need.flip(i);
    basis.reduce(need, used);
    if (!need.none()) return false;
    presses.clear();
    for (std::size_t c = 0; c < points.size(); ++c)
        if (used.test(c)) presses.push_back(points[c]);
    return true;
}
