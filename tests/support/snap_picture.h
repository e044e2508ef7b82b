// A screen snapped by a replay script while the program ran, read back as
// colour numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/font8x8.h"
#include "platform/headless/png_io.h"

class SnapPicture {
public:
    explicit SnapPicture(const std::string& path) { loaded = readPng(path, px, w, h) && w == 640 && h == 480; }

    bool loaded = false;

    int at(int x, int y) const { return px[std::size_t(y) * w + x]; }

    // How many pixels of the rectangle have the colour.
    int count(int x1, int y1, int x2, int y2, int colour) const {
        int n = 0;
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y) n += at(x, y) == colour;
        return n;
    }

    // Whether the rectangle is the same in both pictures.
    bool sameIn(const SnapPicture& o, int x1, int y1, int x2, int y2) const {
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y)
                if (at(x, y) != o.at(x, y)) return false;
        return true;
    }

private:
    std::vector<uint8_t> px;
    int w = 0, h = 0;
};

// Whether the picture shows the message box with exactly `text`: blue
// border, black inside, the text in red glyph by glyph.
inline ::testing::AssertionResult showsMessage(const SnapPicture& p, const std::string& text) {
    if (!p.loaded) return ::testing::AssertionFailure() << "no picture";
    const int len = int(text.size());
    const int w = 8 * len + 20, h = 28;
    const int x0 = (639 - w) / 2, y0 = (479 - h) / 2;
    for (int x = x0; x <= x0 + w; ++x)
        for (int y = y0; y <= y0 + h; ++y) {
            int want = 0;
            if (x == x0 || x == x0 + w || y == y0 || y == y0 + h) {
                want = 1;
            } else {
                int tx = x - x0 - 10, ty = y - y0 - 10;
                if (tx >= 0 && tx < 8 * len && ty >= 0 && ty < 8 &&
                    (glyphRows(static_cast<unsigned char>(text[tx / 8]))[ty] & (0x80 >> (tx % 8))))
                    want = 4;
            }
            if (p.at(x, y) != want)
                return ::testing::AssertionFailure() << "message \"" << text << "\": pixel " << x << "," << y << " is "
                                                     << p.at(x, y) << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}
