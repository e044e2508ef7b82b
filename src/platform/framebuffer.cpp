#include "platform/framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/font8x8.h"

namespace {

// Whether the n pixels from p all hold v. A run is most often in its colour
// already (a repaint's background), so it is read 32 pixels to a round.
bool allAre(const uint8_t* p, std::size_t n, uint8_t v) {
    const std::uint64_t pattern = 0x0101010101010101u * v;
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        std::uint64_t w[4];
        std::memcpy(w, p + i, sizeof w);
        if (((w[0] ^ pattern) | (w[1] ^ pattern) | (w[2] ^ pattern) | (w[3] ^ pattern)) != 0) return false;
    }
    for (; i < n; ++i)
        if (p[i] != v) return false;
    return true;
}

// Fills n pixels from p with v; says whether any of them changed.
bool fillRun(uint8_t* p, std::size_t n, uint8_t v) {
    if (allAre(p, n, v)) return false;
    std::memset(p, v, n);
    return true;
}

}  // namespace

int Framebuffer::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return 0;
    return pixels[y * screenWidth + x];
}

void Framebuffer::set(int x, int y, int c) {
    if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return;
    uint8_t& p = pixels[y * screenWidth + x];
    const auto v = static_cast<uint8_t>(c & 15);
    if (p == v) return;
    p = v;
    shown = false;
}

void Framebuffer::fillSpan(int y, int x0, int x1, int c) {
    if (y < 0 || y >= screenHeight) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, screenWidth - 1);
    if (x0 > x1) return;
    const auto n = static_cast<std::size_t>(x1 - x0 + 1);
    if (fillRun(&pixels[y * screenWidth + x0], n, static_cast<uint8_t>(c & 15))) shown = false;
}

void Framebuffer::clear(int c) {
    if (fillRun(pixels, sizeof pixels, static_cast<uint8_t>(c & 15))) shown = false;
}

namespace {

// All figure arithmetic is done in 64 bits: a centre plus a radius, or the
// distance between two int end points, does not fit in an int.
using i64 = std::int64_t;
using u64 = std::uint64_t;

i64 absolute(i64 v) { return v < 0 ? -v : v; }

// What a figure may touch: the screen, narrowed to the clip rectangle.
struct Canvas {
    Framebuffer& fb;
    ClipRect clip;

    static bool inside(const ClipRect& k, i64 x, i64 y) {
        return x >= k.left && x <= k.right && y >= k.top && y <= k.bottom;
    }
    bool visible(i64 x, i64 y) const { return inside(clip, x, y); }
    void plot(i64 x, i64 y, int c) const {
        if (visible(x, y)) fb.set(static_cast<int>(x), static_cast<int>(y), c);
    }
};

// A horizontal line is one span of its row.
void drawRow(const Canvas& cv, i64 y, i64 xa, i64 xb, int c) {
    if (y < cv.clip.top || y > cv.clip.bottom) return;
    const i64 lo = std::max<i64>(std::min(xa, xb), cv.clip.left);
    const i64 hi = std::min<i64>(std::max(xa, xb), cv.clip.right);
    if (lo <= hi) cv.fb.fillSpan(static_cast<int>(y), static_cast<int>(lo), static_cast<int>(hi), c);
}

// Walks the longer axis one pixel at a time; at step i the other coordinate
// is i * minor / major rounded half up. Keeping that as quotient and remainder
// lets the walk start at the first visible step instead of at the first end
// point, so a line whose ends lie far off screen costs no more than one that
// fits, and its visible pixels are the same either way. Both ends are drawn.
// The distances along each axis must stay below 2^32.
void drawLine(const Canvas& cv, i64 x1, i64 y1, i64 x2, i64 y2, int c) {
    if (y1 == y2) {
        drawRow(cv, y1, x1, x2, c);
        return;
    }
    const bool xMajor = absolute(x2 - x1) >= absolute(y2 - y1);
    const i64 u1 = xMajor ? x1 : y1, v1 = xMajor ? y1 : x1;
    const i64 du = xMajor ? x2 - x1 : y2 - y1, dv = xMajor ? y2 - y1 : x2 - x1;
    const i64 su = du < 0 ? -1 : 1, sv = dv < 0 ? -1 : 1;
    const u64 major = static_cast<u64>(absolute(du)), minor = static_cast<u64>(absolute(dv));
    const i64 lo = xMajor ? cv.clip.left : cv.clip.top;
    const i64 hi = xMajor ? cv.clip.right : cv.clip.bottom;

    i64 first = su > 0 ? lo - u1 : u1 - hi;
    i64 last = su > 0 ? hi - u1 : u1 - lo;
    first = std::max<i64>(first, 0);
    last = std::min<i64>(last, static_cast<i64>(major));
    if (first > last) return;
    if (major == 0) {
        cv.plot(x1, y1, c);
        return;
    }
    const u64 start = static_cast<u64>(first) * minor;
    u64 q = start / major, r = start % major;
    for (i64 i = first; i <= last; ++i) {
        const i64 u = u1 + su * i;
        const i64 v = v1 + sv * static_cast<i64>(q + (2 * r >= major ? 1 : 0));
        if (xMajor)
            cv.plot(u, v, c);
        else
            cv.plot(v, u, c);
        r += minor;
        if (r >= major) {
            r -= major;
            ++q;
        }
    }
}

// The midpoint circle of radius r (r >= 1), described one octant at a time:
// for an offset u along one axis, 0 <= u <= end, the offset along the other
// is rise(u), the largest w with u*u + w*(w-1) < r*r. That is the choice the
// midpoint test makes at every step, written so any column can be had
// directly; the octant ends at the last u that does not pass its rise.
struct CircleShape {
    i64 r;
    i64 end;

    explicit CircleShape(i64 radius) : r(radius), end(0) {
        end = static_cast<i64>(static_cast<double>(r) / std::sqrt(2.0));
        while (end > 0 && end > rise(end)) --end;
        while (end + 1 <= rise(end + 1)) ++end;
    }

    i64 rise(i64 u) const {
        const i64 d = r * r - u * u;
        auto w = static_cast<i64>((1.0 + std::sqrt(1.0 + 4.0 * static_cast<double>(std::max<i64>(d, 0)))) / 2.0);
        while (w >= 0 && w * (w - 1) >= d) --w;
        while ((w + 1) * w < d) ++w;
        return w;
    }

    // Half the width of the circle's row at vertical offset v (0 <= v <= r):
    // rows inside the octant's reach end on a steep-part point, the rest on
    // the widest flat-part point that still reaches up to v.
    i64 halfWidth(i64 v) const {
        if (v <= end) return rise(v);
        const i64 e = r * r - v * v + v;
        auto u = static_cast<i64>(std::sqrt(static_cast<double>(e)));
        while (u > 0 && u * u >= e) --u;
        while ((u + 1) * (u + 1) < e) ++u;
        return std::min(u, end);
    }
};

// Calls f(dx, dy) for every point of the circle that lies in `clip`, dy
// pointing down. Every such point has one coordinate equal to the centre's
// plus or minus an octant offset u, so only the u that bring that coordinate
// inside the clip rect are visited: a huge circle costs no more than a small
// one. A point may be reported twice.
template <class F>
void forEachCirclePoint(const ClipRect& k, i64 cx, i64 cy, const CircleShape& shape, F f) {
    struct Range {
        i64 lo, hi;
    };
    Range ranges[4] = {{k.left - cx, k.right - cx},
                       {cx - k.right, cx - k.left},
                       {k.top - cy, k.bottom - cy},
                       {cy - k.bottom, cy - k.top}};
    for (Range& g : ranges) {
        g.lo = std::max<i64>(g.lo, 0);
        g.hi = std::min(g.hi, shape.end);
    }
    std::sort(std::begin(ranges), std::end(ranges), [](const Range& a, const Range& b) { return a.lo < b.lo; });
    i64 next = 0;
    for (const Range& g : ranges) {
        for (i64 u = std::max(g.lo, next); u <= g.hi; ++u) {
            const i64 w = shape.rise(u);
            const i64 offsets[8][2] = {{u, -w}, {-u, -w}, {u, w}, {-u, w}, {w, -u}, {-w, -u}, {w, u}, {-w, u}};
            for (const auto& o : offsets)
                if (Canvas::inside(k, cx + o[0], cy + o[1])) f(o[0], o[1]);
        }
        next = std::max(next, g.hi + 1);
    }
}

i64 mod360(i64 a) {
    const i64 m = a % 360;
    return m < 0 ? m + 360 : m;
}

// Direction of the offset (dx, up), in degrees counter-clockwise from east,
// in [0, 360). The axes and diagonals come out exact, so a sweep bounded by
// 90 or 270 takes the points straight above and below the centre.
double angleOf(i64 dx, i64 up) {
    if (up == 0) return dx >= 0 ? 0 : 180;
    if (dx == 0) return up > 0 ? 90 : 270;
    if (absolute(dx) == absolute(up)) {
        if (dx > 0) return up > 0 ? 45 : 315;
        return up > 0 ? 135 : 225;
    }
    double a = std::atan2(static_cast<double>(up), static_cast<double>(dx)) * 180.0 / std::numbers::pi;
    if (a < 0) a += 360;
    return a >= 360 ? 0 : a;
}

// The angles an arc covers: counter-clockwise from `from` to `to`, with
// from in [0, 360) and to in [from, from + 360). A sweep of 360 degrees or
// more is the whole circle; a start past the end wraps through east.
struct Sweep {
    bool full;
    i64 from, to;

    Sweep(int start, int end) : full(static_cast<i64>(end) - start >= 360), from(mod360(start)), to(mod360(end)) {
        if (to < from) to += 360;
    }

    bool contains(double a) const { return full || (a >= from && a <= to) || (a + 360 >= from && a + 360 <= to); }

    // One number for each different set of angles.
    u64 key() const { return full ? u64{1} << 20 : static_cast<u64>(from) << 10 | static_cast<u64>(to); }
};

// The point at angle a on the rim, for the straight edges of a pie slice.
void rimPoint(i64 a, i64 r, i64& dx, i64& dy) {
    switch (mod360(a)) {
    case 0:
        dx = r;
        dy = 0;
        return;
    case 90:
        dx = 0;
        dy = -r;
        return;
    case 180:
        dx = -r;
        dy = 0;
        return;
    case 270:
        dx = 0;
        dy = r;
        return;
    default: break;
    }
    const double rad = static_cast<double>(mod360(a)) * std::numbers::pi / 180.0;
    dx = std::llround(static_cast<double>(r) * std::cos(rad));
    dy = -std::llround(static_cast<double>(r) * std::sin(rad));
}

// Calls f(dx, dy) for every point of the arc that lies in `clip`, dy
// pointing down, each at least once: the circle's points whose direction
// lies in the sweep.
template <class F>
void forEachArcPoint(const ClipRect& clip, i64 cx, i64 cy, const Sweep& sweep, i64 r, F f) {
    forEachCirclePoint(clip, cx, cy, CircleShape(r), [&](i64 dx, i64 dy) {
        if (sweep.contains(angleOf(dx, -dy))) f(dx, dy);
    });
}

// An arc's pixels as offsets from its centre, y down.
struct Offset {
    int16_t dx, dy;
};

// Radii up to this have their arcs kept; every arc of the editor is far
// smaller. A larger one is worked out on each draw, for its visible part.
constexpr i64 keptRadius = 1024;

// The editor draws the same few arcs over and over (each gate's front at the
// sizes in use, the small circles of switches, LEDs and NOTs), and finding a
// pixel's direction is most of an arc's cost. So each arc's pixels are found
// once, by the very computation a draw would make, and kept by radius and
// sweep: a kept arc gives exactly the pixels it would have given. A pixel
// where two octants meet is kept twice, and plotted twice to no effect.
class ArcStore {
public:
    const std::vector<Offset>& pixels(const Sweep& sweep, i64 r) {
        const auto at = static_cast<std::size_t>(r);
        if (at >= byRadius.size()) byRadius.resize(at + 1);
        for (const Arc& arc : byRadius[at])
            if (arc.sweep == sweep.key()) return arc.pixels;
        // Any number of sizes may come along; the store starts again rather
        // than growing without end.
        if (held > mostHeld) {
            for (std::vector<Arc>& arcs : byRadius) arcs.clear();
            held = 0;
        }
        Arc& arc = byRadius[at].emplace_back(Arc{sweep.key(), {}});
        const ClipRect whole{-keptRadius, -keptRadius, keptRadius, keptRadius};
        forEachArcPoint(whole, 0, 0, sweep, r, [&](i64 dx, i64 dy) {
            arc.pixels.push_back({static_cast<int16_t>(dx), static_cast<int16_t>(dy)});
        });
        held += arc.pixels.size();
        return arc.pixels;
    }

private:
    struct Arc {
        u64 sweep;
        std::vector<Offset> pixels;
    };
    static constexpr std::size_t mostHeld = std::size_t{1} << 20;
    std::vector<std::vector<Arc>> byRadius;  // the few sweeps kept at each radius
    std::size_t held = 0;
};

// The one store, made at the first arc drawn. Drawing happens on one thread.
ArcStore& arcStore() {
    static ArcStore store;
    return store;
}

void drawArc(const Canvas& cv, i64 cx, i64 cy, const Sweep& sweep, i64 r, int c) {
    if (r < 0) return;
    if (r == 0) {
        cv.plot(cx, cy, c);
        return;
    }
    const ClipRect& k = cv.clip;
    if (cx + r < k.left || cx - r > k.right || cy + r < k.top || cy - r > k.bottom) return;  // wholly outside
    if (r <= keptRadius) {
        for (const Offset& o : arcStore().pixels(sweep, r)) cv.plot(cx + o.dx, cy + o.dy, c);
        return;
    }
    forEachArcPoint(cv.clip, cx, cy, sweep, r, [&](i64 dx, i64 dy) { cv.plot(cx + dx, cy + dy, c); });
}

// The inside of a pie slice: every pixel of the circle's rows, from its left
// to its right outline point, whose direction lies in the sweep. A full
// sweep is the disc that exactly fills the outline.
void fillSector(const Canvas& cv, i64 cx, i64 cy, const Sweep& sweep, i64 r, int c) {
    const CircleShape shape(r);
    const i64 top = std::max<i64>(cy - r, cv.clip.top), bottom = std::min<i64>(cy + r, cv.clip.bottom);
    for (i64 y = top; y <= bottom; ++y) {
        const i64 m = shape.halfWidth(absolute(y - cy));
        const i64 left = std::max<i64>(cx - m, cv.clip.left), right = std::min<i64>(cx + m, cv.clip.right);
        if (sweep.full) {
            if (left <= right) cv.fb.fillSpan(static_cast<int>(y), static_cast<int>(left), static_cast<int>(right), c);
            continue;
        }
        for (i64 x = left; x <= right; ++x) {
            const bool centre = x == cx && y == cy;
            if (centre || sweep.contains(angleOf(x - cx, cy - y))) cv.plot(x, y, c);
        }
    }
}

constexpr std::size_t imageHeader = 2 * sizeof(uint16_t);
constexpr i64 imageMaxSide = 0xFFFF;

}  // namespace

void Painter::setFillStyle(int pattern, int c) { fillColor = pattern == 0 ? 0 : (c & 15); }

void Painter::setViewport(int left, int top, int right, int bottom, int clipOn) {
    clip = ClipRect();
    if (!clipOn) return;
    clip.left = std::max(left, 0);
    clip.top = std::max(top, 0);
    clip.right = std::min(right, screenWidth - 1);
    clip.bottom = std::min(bottom, screenHeight - 1);
}

void Painter::plot(int x, int y, int c) { Canvas{*fb, clip}.plot(x, y, c); }

void Painter::putPixel(int x, int y, int c) { plot(x, y, c); }

void Painter::line(int x1, int y1, int x2, int y2) { drawLine(Canvas{*fb, clip}, x1, y1, x2, y2, color); }

void Painter::rectangle(int left, int top, int right, int bottom) {
    const Canvas cv{*fb, clip};
    drawLine(cv, left, top, right, top, color);
    drawLine(cv, right, top, right, bottom, color);
    drawLine(cv, right, bottom, left, bottom, color);
    drawLine(cv, left, bottom, left, top, color);
}

void Painter::bar(int left, int top, int right, int bottom) {
    const int x0 = std::max(std::min(left, right), clip.left), x1 = std::min(std::max(left, right), clip.right);
    const int y0 = std::max(std::min(top, bottom), clip.top), y1 = std::min(std::max(top, bottom), clip.bottom);
    for (int y = y0; y <= y1; ++y) fb->fillSpan(y, x0, x1, fillColor);
}

void Painter::arc(int x, int y, int startAngle, int endAngle, int radius) {
    drawArc(Canvas{*fb, clip}, x, y, Sweep(startAngle, endAngle), radius, color);
}

void Painter::circle(int x, int y, int radius) { drawArc(Canvas{*fb, clip}, x, y, Sweep(0, 360), radius, color); }

void Painter::pieSlice(int x, int y, int startAngle, int endAngle, int radius) {
    const Canvas cv{*fb, clip};
    const Sweep sweep(startAngle, endAngle);
    if (radius > 0) fillSector(cv, x, y, sweep, radius, fillColor);
    drawArc(cv, x, y, sweep, radius, color);
    if (radius <= 0 || sweep.full) return;
    for (int a : {startAngle, endAngle}) {
        i64 dx = 0, dy = 0;
        rimPoint(a, radius, dx, dy);
        drawLine(cv, x, y, x + dx, y + dy, color);
    }
}

void Painter::floodFill(int x, int y, int border) {
    const Canvas cv{*fb, clip};
    if (!cv.visible(x, y) || fb->get(x, y) == (border & 15)) return;
    // Pixels are marked when queued, so a region already in the fill colour
    // is still walked only once.
    std::vector<bool> seen(screenWidth * screenHeight, false);
    std::vector<int> todo{y * screenWidth + x};
    seen[todo.back()] = true;
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        const int px = at % screenWidth, py = at / screenWidth;
        fb->set(px, py, fillColor);
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& n : next) {
            if (!cv.visible(n[0], n[1])) continue;
            const int idx = n[1] * screenWidth + n[0];
            if (seen[idx] || fb->get(n[0], n[1]) == (border & 15)) continue;
            seen[idx] = true;
            todo.push_back(idx);
        }
    }
}

void Painter::outText(int x, int y, const char* s) {
    if (!s) return;
    const Canvas cv{*fb, clip};
    for (i64 gx = x; *s && gx <= clip.right; ++s, gx += fontWidth) {
        if (gx + fontWidth <= clip.left) continue;
        const uint8_t* rows = glyphRows(static_cast<unsigned char>(*s));
        for (int row = 0; row < fontHeight; ++row)
            for (int col = 0; col < fontWidth; ++col)
                if (rows[row] & (0x80 >> col)) cv.plot(gx + col, static_cast<i64>(y) + row, color);
    }
}

int Painter::textWidth(const char* s) const { return s ? fontWidth * static_cast<int>(std::strlen(s)) : 0; }

int Painter::textHeight(const char*) const { return fontHeight; }

// Layout of a saved image: width and height as two 16-bit values, then the
// pixels row by row, one byte each. A rectangle wider or taller than the
// header can say has size 0 and is never copied.
std::size_t Painter::imageSize(int left, int top, int right, int bottom) {
    const i64 w = absolute(static_cast<i64>(right) - left) + 1, h = absolute(static_cast<i64>(bottom) - top) + 1;
    if (w > imageMaxSide || h > imageMaxSide) return 0;
    return imageHeader + static_cast<std::size_t>(w * h);
}

void Painter::getImage(int left, int top, int right, int bottom, void* buf) const {
    if (!buf || imageSize(left, top, right, bottom) == 0) return;
    const int x0 = std::min(left, right), y0 = std::min(top, bottom);
    const auto w = static_cast<uint16_t>(std::max(left, right) - x0 + 1);
    const auto h = static_cast<uint16_t>(std::max(top, bottom) - y0 + 1);
    auto* out = static_cast<uint8_t*>(buf);
    std::memcpy(out, &w, sizeof w);
    std::memcpy(out + sizeof w, &h, sizeof h);
    uint8_t* px = out + imageHeader;
    std::memset(px, 0, static_cast<std::size_t>(w) * h);
    // Only the part on the screen is read; the rest stays 0.
    const int sx0 = std::max(x0, 0), sx1 = std::min(x0 + w - 1, screenWidth - 1);
    const int sy0 = std::max(y0, 0), sy1 = std::min(y0 + h - 1, screenHeight - 1);
    for (int y = sy0; y <= sy1; ++y)
        for (int x = sx0; x <= sx1; ++x)
            px[static_cast<std::size_t>(y - y0) * w + (x - x0)] = static_cast<uint8_t>(fb->get(x, y));
}

void Painter::putImage(int left, int top, const void* buf, int op) {
    if (!buf) return;
    const auto* in = static_cast<const uint8_t*>(buf);
    uint16_t w = 0, h = 0;
    std::memcpy(&w, in, sizeof w);
    std::memcpy(&h, in + sizeof w, sizeof h);
    const uint8_t* px = in + imageHeader;
    const i64 x0 = std::max<i64>(left, clip.left), x1 = std::min<i64>(static_cast<i64>(left) + w - 1, clip.right);
    const i64 y0 = std::max<i64>(top, clip.top), y1 = std::min<i64>(static_cast<i64>(top) + h - 1, clip.bottom);
    for (i64 y = y0; y <= y1; ++y) {
        for (i64 x = x0; x <= x1; ++x) {
            const int src = px[static_cast<std::size_t>(y - top) * w + static_cast<std::size_t>(x - left)];
            const int dst = fb->get(static_cast<int>(x), static_cast<int>(y));
            int c = src;
            switch (op) {
            case 1: c = dst ^ src; break;
            case 2: c = dst | src; break;
            case 3: c = dst & src; break;
            case 4: c = ~src; break;
            default: break;
            }
            fb->set(static_cast<int>(x), static_cast<int>(y), c);
        }
    }
}
