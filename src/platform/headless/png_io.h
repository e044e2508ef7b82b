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

// The screen as the bytes of a PNG file, each pixel enlarged to scale x
// scale (1 to largestPngScale) by repeating it: no blending. Returns false
// on failure. Writing the bytes is the caller's, through the program's one
// writer of files.
bool encodePng(const Framebuffer& screen, int scale, std::string& bytes);

// The same for the part of the screen from (left, top), w by h pixels.
bool encodePngPart(const Framebuffer& screen, int left, int top, int w, int h, int scale, std::string& bytes);

// Reads any PNG whose every pixel is one of the 16 colours (by palette entry
// or by RGB value) into colour numbers, row by row. Returns false when the
// file cannot be read or holds a colour outside the 16.
bool readPng(const std::string& path, std::vector<uint8_t>& indices, int& w, int& h);
