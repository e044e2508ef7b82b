// Standard output, the tool's alone: what the analysis returns is printed
// here.
#pragma once

#include <cstddef>
#include <string>

// Writes the whole of `text` to standard output and flushes it; false on a
// write error.
bool writeOut(const std::string& text);
bool writeOut(const char* text, std::size_t size);
