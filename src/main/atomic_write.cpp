#include "main/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is on disk only once the folder that holds the name is.
bool flushFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The data of a write goes into a file that has no name until it is whole
// and on disk, so that a process killed in the middle of a write leaves
// nothing behind: only the moment between its link and the rename is
// exposed. A file system that cannot make a file without a name gets a
// named temporary file instead.
int unnamedFile(const std::string& folder) { return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); }

bool linkTemporary(int fd, const std::string& folder, std::string& temp) {
    static unsigned counter = 0;
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int tries = 0; tries < 100; ++tries) {
        temp = folder + "/" + temporaryPrefix + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) break;
    }
    temp.clear();
    return false;
}

bool fill(int fd, const std::string& bytes, mode_t mode) {
    return ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
}

// Writes `bytes` flushed to disk into a temporary file of `folder`, named in
// `temp` (empty when no file was left to remove).
bool writeTemporary(const std::string& folder, const std::string& bytes, mode_t mode, std::string& temp) {
    temp.clear();
    int fd = unnamedFile(folder);
    if (fd >= 0) {
        bool ok = fill(fd, bytes, mode) && linkTemporary(fd, folder, temp);
        int why = errno;
        ok = ::close(fd) == 0 && ok;
        if (ok) return true;
        if (!temp.empty()) ::unlink(temp.c_str());
        temp.clear();
        errno = why;
        // A full disk or a size limit fails the same way by either road.
        if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT) return false;
    }
    temp = folder + "/" + temporaryPrefix + "XXXXXX";
    fd = ::mkstemp(temp.data());
    if (fd < 0) {
        temp.clear();
        return false;
    }
    bool ok = fill(fd, bytes, mode);
    int why = errno;
    ok = ::close(fd) == 0 && ok;
    errno = why;
    return ok;
}

}  // namespace

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode) {
    std::string folder = folderOf(path), temp;
    bool ok = writeTemporary(folder, bytes, mode, temp) && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        int why = errno;
        if (!temp.empty()) ::unlink(temp.c_str());
        errno = why;
        return false;
    }
    // The new file is in place whatever the flush says; a folder that cannot
    // be flushed is no reason to call the write failed.
    flushFolder(folder);
    platformFileWritten(path.c_str());
    return true;
}

std::string resolvedPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string s = real;
    std::free(real);
    return s;
}
