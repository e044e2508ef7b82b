#include "files/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "files/regular_file.h"
#include "platform/platform.h"

namespace {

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

std::string selfLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Links the unnamed file `fd` as `name`; false (errno EEXIST) when the name
// is taken.
bool linkAs(int fd, const std::string& name) {
    return ::linkat(AT_FDCWD, selfLink(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool linkTemporary(int fd, const std::string& folder, std::string& temp) {
    static unsigned counter = 0;
    for (int tries = 0; tries < 100; ++tries) {
        temp = folder + "/" + temporaryPrefix + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        if (linkAs(fd, temp)) return true;
        if (errno != EEXIST) break;
    }
    temp.clear();
    return false;
}

bool copyAll(int from, int to) {
    if (::lseek(from, 0, SEEK_SET) != 0) return false;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeAll(to, std::string(buffer, std::size_t(n)))) return false;
    }
}

// Gives the named temporary file `temp` the name `name` only if no file has
// it, and takes the temporary name away. Where the file system has no hard
// links, the name is first taken by an empty file made exclusively, which
// the rename then replaces: no other writer can have taken it meanwhile.
bool linkNamedTemporary(const std::string& temp, const std::string& name) {
    if (::link(temp.c_str(), name.c_str()) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    int reserved = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (reserved < 0) return false;
    ::close(reserved);
    if (::rename(temp.c_str(), name.c_str()) == 0) return true;
    int why = errno;
    ::unlink(name.c_str());
    errno = why;
    return false;
}

}  // namespace

// A full disk or a size limit fails the same way by either road.
bool isOutOfRoom(int error) { return error == ENOSPC || error == EFBIG || error == EDQUOT; }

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

AtomicWrite::AtomicWrite(std::string path) : target(std::move(path)), folder(folderOf(target)) {}

AtomicWrite::~AtomicWrite() { discard(); }

void AtomicWrite::discard() {
    int why = errno;
    if (!temporary.empty()) ::unlink(temporary.c_str());
    temporary.clear();
    if (file >= 0) ::close(file);
    file = -1;
    errno = why;
}

int AtomicWrite::release() {
    int fd = file;
    file = -1;
    return fd;
}

// Opens the temporary file: unnamed where the file system allows, else
// named in `temporary`.
bool AtomicWrite::begin() {
    discard();
    file = unnamedFile(folder);
    if (file >= 0) return true;
    // A folder that refuses the unnamed file for want of room or permission
    // refuses a named one alike.
    if (isOutOfRoom(errno) || errno == EACCES || errno == EROFS) return false;
    temporary = folder + "/" + temporaryPrefix + std::to_string(::getpid()) + "-XXXXXX";
    file = ::mkstemp(temporary.data());
    if (file < 0) temporary.clear();
    return file >= 0;
}

bool AtomicWrite::finish(bool ok) {
    if (ok && ::fsync(file) == 0) return true;
    discard();
    return false;
}

bool AtomicWrite::prepare(const std::string& bytes, mode_t mode) {
    return begin() && finish(::fchmod(file, mode) == 0 && writeAll(file, bytes));
}

bool AtomicWrite::prepareFrom(int from, mode_t mode) {
    return begin() && finish(::fchmod(file, mode) == 0 && copyAll(from, file));
}

bool AtomicWrite::commit() {
    if (file < 0) return false;
    bool ok = (!temporary.empty() || linkTemporary(file, folder, temporary)) &&
              ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) return false;
    temporary.clear();
    // The new file is in place whatever the flush says; a folder that cannot
    // be flushed is no reason to call the write failed.
    flushFolder(folder);
    platformFileWritten(target.c_str());
    return true;
}

bool AtomicWrite::commitNew() {
    if (file < 0) return false;
    bool ok = temporary.empty() ? linkAs(file, target) : linkNamedTemporary(temporary, target);
    if (!ok) return false;
    temporary.clear();
    flushFolder(folder);
    platformFileWritten(target.c_str());
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode) {
    AtomicWrite write(path);
    return write.prepare(bytes, mode) && write.commit();
}

bool writeOutputFile(const std::string& path, const std::string& bytes, std::string& why) {
    const std::string target = resolvedPath(path);
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : notRegularFile;
        return false;
    }
    if (writeFileAtomically(target, bytes, modeForReplacing(target))) return true;
    why = std::strerror(errno);
    return false;
}

bool isLeftoverTemporary(const std::string& name, time_t mtime) {
    // A write in progress takes milliseconds; a temporary file this old was
    // left by a writer that died in the middle of one.
    constexpr time_t staleSeconds = 60;
    const std::size_t prefix = std::strlen(temporaryPrefix);
    if (name.compare(0, prefix, temporaryPrefix) != 0) return false;
    std::size_t at = prefix;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
    if (at == prefix || at - prefix > 9 || at + 1 >= name.size() || name[at] != '-') return false;
    for (std::size_t k = at + 1; k < name.size(); ++k)
        if (!std::isalnum(static_cast<unsigned char>(name[k]))) return false;
    const pid_t writer = pid_t(std::stol(name.substr(prefix, at - prefix)));
    const bool gone = writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH;
    return gone || std::time(nullptr) - mtime > staleSeconds;
}

void removeLeftoverTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st;
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            isLeftoverTemporary(e->d_name, st.st_mtime))
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

std::string resolvedPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string s = real;
    std::free(real);
    return s;
}

mode_t modeForReplacing(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

namespace {

#ifndef LOGICPAD_NO_EXTENDED_ATTRIBUTES

// The names of the extended attributes of `fd`, each ended by a NUL; false
// when they cannot be listed, except on a file system that has none.
bool attributeNames(int fd, std::vector<char>& names) {
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            names.clear();
            return errno == ENOTSUP;
        }
        names.resize(std::size_t(size));
        const ssize_t got = size ? ::flistxattr(fd, names.data(), names.size()) : 0;
        if (got >= 0) {
            names.resize(std::size_t(got));
            return true;
        }
        if (errno != ERANGE) return false;  // ERANGE: one was added meanwhile
    }
}

template <typename Each>
bool forEachName(const std::vector<char>& names, Each each) {
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1)
        if (!each(names.data() + at)) return false;
    return true;
}

// The value of attribute `name` of `fd`; false when it has none.
bool attributeValue(int fd, const char* name, std::string& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) return false;
        value.resize(std::size_t(size));
        const ssize_t got = size ? ::fgetxattr(fd, name, value.data(), value.size()) : 0;
        if (got >= 0) {
            value.resize(std::size_t(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

#endif

}  // namespace

bool copyExtendedAttributes([[maybe_unused]] int from, [[maybe_unused]] int to) {
#ifdef LOGICPAD_NO_EXTENDED_ATTRIBUTES
    return true;
#else
    std::vector<char> names, theirs;
    if (!attributeNames(from, names) || !attributeNames(to, theirs)) return false;
    std::string value, now;
    // What the new file got from its folder and the old one lacks (a
    // default access control list) goes; what it got alike (a security
    // label) is left as it is, since setting it may need a right that
    // keeping it does not.
    const bool removed = forEachName(
        theirs, [&](const char* name) { return attributeValue(from, name, value) || ::fremovexattr(to, name) == 0; });
    return removed && forEachName(names, [&](const char* name) {
               if (!attributeValue(from, name, value)) return false;
               if (attributeValue(to, name, now) && now == value) return true;
               return ::fsetxattr(to, name, value.data(), value.size(), 0) == 0;
           });
#endif
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void writeFailuresAreErrors() { std::signal(SIGXFSZ, SIG_IGN); }
