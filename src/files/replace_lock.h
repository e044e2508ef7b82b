// An exclusive lock on a file about to be replaced, so that programs
// replacing one file take turns: each one's look at the old file, its copy
// of the old bytes and its rename happen while no other such program can
// rename a file of its own over the name, so nothing written in between is
// lost. The lock is on the file itself (flock), so nothing is left beside
// it.
#pragma once

#include <sys/stat.h>

#include <string>

class ReplaceLock {
public:
    ReplaceLock() = default;
    ReplaceLock(const ReplaceLock&) = delete;
    ReplaceLock& operator=(const ReplaceLock&) = delete;
    ~ReplaceLock() { release(); }

    // Locks the file named `path`, waiting for another holder for at most
    // `seconds`. True once it holds the lock on the very file the name
    // stands for (a rename meanwhile puts another file there, which is then
    // locked instead), or when no file has the name (exists() is false).
    // False with errno set when the file cannot be opened for reading (a
    // FIFO, a device or a folder is not opened at all: EINVAL, EISDIR) or
    // stays locked (EWOULDBLOCK).
    bool take(const std::string& path, double seconds = 5);
    void release();

    bool exists() const { return fd >= 0; }
    // The locked file, open for reading; -1 when there is none.
    int descriptor() const { return fd; }
    // The locked file as it was when locked.
    const struct stat& file() const { return st; }

private:
    int fd = -1;
    struct stat st {};
};
