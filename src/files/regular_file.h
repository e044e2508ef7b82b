// Opening a file to read without waiting on it. Only a regular file is
// read: a FIFO with no writer, a terminal or a device could hold the
// program for ever, or give it no end of bytes.
#pragma once

#include <cstddef>
#include <string>

// The reason given for a name that is no regular file.
inline constexpr const char* notRegularFile = "not a regular file";

// Opens `path` for reading without blocking (a FIFO is not waited for) and
// checks that it is a regular file: not one of the kernel's files (/proc,
// /sys, ...) that say they hold nothing, which may wait for ever when read. Returns the descriptor, in blocking
// mode again, or -1 with the reason in `why`: the system's, "Is a
// directory" for a folder, or "not a regular file".
int openRegularFile(const std::string& path, std::string& why);

// Reads the whole regular file `path`; false with the reason in `why` when
// it cannot be opened or read, or when it holds more than `limit` bytes
// (then nothing beyond the limit is read).
bool readRegularFile(const std::string& path, std::size_t limit, std::string& text, std::string& why);

// Reads at most the first `limit` bytes of the regular file `path`; true
// with what it read even when the file goes on, false with the reason in
// `why` when it cannot be opened or read. For a look at a file of any size
// that costs no more than the limit.
bool readRegularFileStart(const std::string& path, std::size_t limit, std::string& text, std::string& why);

// "larger than 64 MiB", as a reason a file is refused.
std::string tooLarge(std::size_t limit);
