/*
 * Sends text to standard output and flushes it at once, so false also covers an error that shows
 * up at the flush.
 */
#include "tool/output.h"

#include <cstdio>

bool writeOut(const std::string& text) { return writeOut(text.data(), text.size()); }

bool writeOut(const char* text, std::size_t size) {
    return std::fwrite(text, 1, size, stdout) == size && std::fflush(stdout) == 0;
}
