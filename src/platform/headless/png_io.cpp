/*
 * Turns screen pixels into PNG bytes in memory, and PNG files back into colour numbers, both
 * through libpng. Writing goes from encodePng through encodePngPart, which owns the libpng structs
 * and the row buffer, to writeImage, which feeds one enlarged row at a time. Reading goes from
 * readPng through readImage, which unpacks the file into bytes, to toColourNumbers, which maps
 * those bytes to the 16 colours. A libpng error jumps back to the setjmp in writeImage or
 * readImage, and the function that called it then destroys the structs.
 */
#include "platform/headless/png_io.h"

#include <png.h>

#include <cstdio>

#include "platform/framebuffer.h"
#include "platform/vga_palette.h"

namespace {

// libpng reports through these; failures come back as a false result, not
// as text on the terminal.
[[noreturn]] void onPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onPngWarning(png_structp, png_const_charp) {}

// Closes the file on every way out of its scope; f is null when the file could not be opened.
struct OpenFile {
    FILE* f;
    OpenFile(const std::string& path, const char* mode) : f(std::fopen(path.c_str(), mode)) {}
    ~OpenFile() {
        if (f) std::fclose(f);
    }
};

// The rectangle of the screen a picture shows.
struct Part {
    int left, top, w, h;
};

// The picture is made in memory, so that it reaches its file whole, by the
// writer every file goes through.
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
// Given a null flush function, libpng would fall back to its own, which takes the io pointer for a
// FILE*; here it is a string.
void flushNothing(png_structp) {}

// Nothing with a destructor lives in the frames that libpng may jump out of.
bool writeImage(png_structp png, png_infop info, std::string* bytes, const Framebuffer& screen, const Part& part,
                int scale, png_bytep row) {
    // Must come before the first libpng call that can fail: onPngError lands here, and the result
    // is false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, bytes, appendBytes, flushNothing);
    const int w = part.w * scale, h = part.h * scale;
    png_set_IHDR(png, info, w, h, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i].red = png_byte(vgaPalette[i] >> 16);
        colours[i].green = png_byte(vgaPalette[i] >> 8);
        colours[i].blue = png_byte(vgaPalette[i]);
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    png_set_packing(png);  // one byte per pixel in, two pixels per byte out
    for (int y = 0; y < h; ++y) {
        // Integer division repeats pixels: at scale 3, x 0 to 2 read the part's first column and x
        // 3 to 5 its second. A part reaching past the screen gets colour 0 there.
        for (int x = 0; x < w; ++x) row[x] = png_byte(screen.get(part.left + x / scale, part.top + y / scale) & 15);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

// The colour number of each palette entry, -1 for an entry that is none of
// the 16.
bool readPaletteMap(png_structp png, png_infop info, int map[256]) {
    png_colorp colours = nullptr;
    int count = 0;
    for (int i = 0; i < 256; ++i) map[i] = -1;
    if (!png_get_PLTE(png, info, &colours, &count)) return false;
    for (int i = 0; i < count; ++i)
        map[i] = vgaColourNumber(unsigned(colours[i].red) << 16 | unsigned(colours[i].green) << 8 | colours[i].blue);
    return true;
}

// Must be no smaller than 10240, the width of a whole screen at the largest scale, for such a
// picture to be read back.
constexpr png_uint_32 largestSide = 16384;

// The vectors belong to the caller, so a jump out of libpng skips no destructor of theirs.
bool readImage(png_structp png, png_infop info, FILE* f, std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows,
               int& w, int& h, int map[256], int& channels) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_set_user_limits(png, largestSide, largestSide);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        if (!readPaletteMap(png, info, map)) return false;
        // Indices of 1, 2 or 4 bits are spread to one byte each, so a byte can index the map
        // directly.
        png_set_packing(png);
    } else {
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_strip_alpha(png);
        png_set_gray_to_rgb(png);
    }
    png_set_interlace_handling(png);
    // From here the channels and row size describe the converted rows: a 4-bit row of 640 pixels
    // counts 640 bytes, not 320.
    png_read_update_info(png, info);
    w = int(png_get_image_width(png, info));
    h = int(png_get_image_height(png, info));
    channels = png_get_channels(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    pixels.resize(rowBytes * std::size_t(h));
    rows.resize(std::size_t(h));
    for (int y = 0; y < h; ++y) rows[std::size_t(y)] = pixels.data() + rowBytes * std::size_t(y);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

// Only colours that pixels use matter: a foreign palette entry no pixel refers to does no harm,
// while the first pixel without a colour number ends the conversion.
bool toColourNumbers(const std::vector<uint8_t>& pixels, int channels, const int map[256],
                     std::vector<uint8_t>& indices) {
    const std::size_t count = pixels.size() / std::size_t(channels);
    indices.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = &pixels[i * std::size_t(channels)];
        const int c = channels == 1 ? map[p[0]] : vgaColourNumber(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
        if (c < 0) return false;
        indices[i] = uint8_t(c);
    }
    return true;
}

}  // namespace

bool encodePngPart(const Framebuffer& screen, int left, int top, int w, int h, int scale, std::string& bytes) {
    bytes.clear();
    // Checked before w * scale sizes the row buffer.
    if (scale < 1 || scale > largestPngScale || w < 1 || h < 1) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(std::size_t(w * scale));
    bool ok = info && writeImage(png, info, &bytes, screen, Part{left, top, w, h}, scale, row.data());
    png_destroy_write_struct(&png, &info);
    // An error midway leaves the start of a PNG in the string, so it is dropped.
    if (!ok) bytes.clear();
    return ok;
}

bool encodePng(const Framebuffer& screen, int scale, std::string& bytes) {
    return encodePngPart(screen, 0, 0, screen.width(), screen.height(), scale, bytes);
}

bool readPng(const std::string& path, std::vector<uint8_t>& indices, int& w, int& h) {
    OpenFile file(path, "rb");
    if (!file.f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    // Filled only for palette pictures, the only ones that arrive with one channel; grey ones are
    // widened to three.
    int map[256];
    int channels = 0;
    bool ok = info && readImage(png, info, file.f, pixels, rows, w, h, map, channels);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok && (channels == 1 || channels == 3) && toColourNumbers(pixels, channels, map, indices);
}
