#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// The browser's file system has no kernel files, nor the header naming them.
#if __has_include(<linux/magic.h>)
#include <linux/magic.h>
#define LOGICPAD_KERNEL_FILES 1
#endif

namespace {

// The kernel's files (/proc, /sys and their kind) say they hold nothing and
// are read as they are made; some of them, such as /proc/kmsg, wait for
// what they have yet to say. None is a circuit, a script or a list of
// vectors.
bool isKernelFile([[maybe_unused]] int fd, const struct stat& st) {
    if (st.st_size != 0) return false;
#ifndef LOGICPAD_KERNEL_FILES
    return false;
#else
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC: return true;
    default: return false;
    }
#endif
}

}  // namespace

int openRegularFile(const std::string& path, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st;
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (error == 0 && (!S_ISREG(st.st_mode) || isKernelFile(fd, st))) {
        why = notRegularFile;
    } else if (error == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
        return fd;
    } else {
        why = std::strerror(error ? error : errno);
    }
    ::close(fd);
    errno = error ? error : EINVAL;
    return -1;
}

namespace {

// Reads `fd` from where it stands into `text`, up to `most` bytes; false
// with the reason in `why` on a read error.
bool readUpTo(int fd, std::size_t most, std::string& text, std::string& why) {
    text.clear();
    char buffer[65536];
    while (text.size() < most) {
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, most - text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::strerror(errno);
        if (n <= 0) return n == 0;
        text.append(buffer, std::size_t(n));
    }
    return true;
}

}  // namespace

bool readRegularFile(const std::string& path, std::size_t limit, std::string& text, std::string& why) {
    int fd = openRegularFile(path, why);
    if (fd < 0) return false;
    text.clear();
    // A file that says it is too large is refused before a byte is read;
    // one that grows past its size as it is read is refused at the limit.
    struct stat st;
    bool ok = false;
    if (::fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (std::size_t(st.st_size) > limit)
        why = tooLarge(limit);
    else if (readUpTo(fd, limit + 1, text, why) && !(ok = text.size() <= limit))
        why = tooLarge(limit);
    ::close(fd);
    if (!ok) text.clear();
    return ok;
}

bool readRegularFileStart(const std::string& path, std::size_t limit, std::string& text, std::string& why) {
    int fd = openRegularFile(path, why);
    if (fd < 0) return false;
    bool ok = readUpTo(fd, limit, text, why);
    ::close(fd);
    if (!ok) text.clear();
    return ok;
}

std::string tooLarge(std::size_t limit) {
    if (limit % (1 << 20) == 0) return "larger than " + std::to_string(limit >> 20) + " MiB";
    return "larger than " + std::to_string(limit) + " bytes";
}
