// A screen snapped by a replay script while the program ran, read back as
// colour numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
