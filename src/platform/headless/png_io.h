// PNG files of the screen: written as an indexed image whose palette is the
// 16 colours in colour-number order, so a pixel's palette index is its colour
// number; read back as colour numbers for comparing pictures pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Framebuffer;

// The largest enlargement a picture is written with: 16 gives 10240 x 7680.
constexpr int largestPngScale = 16;

// Writes the screen with each pixel enlarged to scale x scale (1 to
// largestPngScale), by repeating it: no blending. Returns false on failure.
bool writePng(const Framebuffer& screen, const std::string& path, int scale = 1);

// The same for the part of the screen from (left, top), w by h pixels.
bool writePngPart(const Framebuffer& screen, int left, int top, int w, int h, const std::string& path, int scale);

// Reads any PNG whose every pixel is one of the 16 colours (by palette entry
// or by RGB value) into colour numbers, row by row. Returns false when the
// file cannot be read or holds a colour outside the 16.
bool readPng(const std::string& path, std::vector<uint8_t>& indices, int& w, int& h);
