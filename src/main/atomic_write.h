// The one way the program writes a file: whole or not at all, even across a
// power cut.
#pragma once

#include <sys/types.h>

#include <string>

// Temporary files of a write in progress start with this, in the folder of
// the file they will replace.
inline constexpr const char* temporaryPrefix = ".logicpad-save-";

// Writes all of `bytes` to `fd`, going on after an interrupted write.
bool writeAll(int fd, const std::string& bytes);

// Every file the program writes goes through here: `bytes` into a temporary
// file in the folder of `path`, flushed to disk, renamed over `path`, and
// the folder flushed, so that even after a power cut `path` holds either its
// old contents or all of `bytes`. A new file gets `mode`. Returns false, with
// no temporary file left and any old file untouched, on error.
bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode);

// The file a write to `path` reaches: the one a link points to, else `path`.
// Saving through a link replaces the file it points to, not the link, and
// one file named two ways is one file.
std::string resolvedPath(const std::string& path);
