#include "safety/replaced.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "circuit/shown_name.h"
#include "files/atomic_write.h"
#include "files/regular_file.h"
#include "safety/state_folder.h"

namespace {

// Contents bigger than this are not held in memory to compare; a Save over
// such a file always keeps its old bytes.
constexpr long knownLimit = 1 << 20;

// All of `in` from its start, or false when it cannot be read or is larger
// than `limit`.
bool readAll(std::FILE* in, std::string& bytes, long limit) {
    if (std::fseek(in, 0, SEEK_SET) != 0) return false;
    bytes.clear();
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.append(buffer, n);
        if (long(bytes.size()) > limit) return false;
    }
    return !std::ferror(in);
}

// Whether the file `fd` holds exactly `bytes`, read a piece at a time.
bool holdsExactly(int fd, const std::string& bytes) {
    char buffer[65536];
    std::size_t at = 0;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0 && at == bytes.size();
        if (at + std::size_t(n) > bytes.size() || bytes.compare(at, std::size_t(n), buffer, std::size_t(n)) != 0)
            return false;
        at += std::size_t(n);
    }
}

bool knownToHold(const SafetyNet& s, int fd, const struct stat& st, const std::string& target) {
    const auto& known = s.knownContents;
    auto it = known.find(resolvedPath(target));
    return it != known.end() && std::size_t(st.st_size) == it->second.size() && holdsExactly(fd, it->second);
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

bool keepOldContents(SafetyNet& s, const std::string& target, std::string& kept) {
    kept.clear();
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) return true;  // nothing there to lose
    std::string why;
    int fd = openRegularFile(target, why);
    if (fd < 0) return false;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !knownToHold(s, fd, st, target)) {
        kept = keepCopyInStateFolder(replacedPrefix + nameOf(target) + "-" + timeStamp(), fd, s);
        ok = !kept.empty();
    }
    ::close(fd);
    return ok;
}

void tellKept(const std::string& target, const std::string& kept) {
    if (kept.empty()) return;
    std::fprintf(stderr, "logicpad: the old contents of %s are kept in %s\n", shownName(nameOf(target)).c_str(),
                 shownName(kept).c_str());
}

void noteWritten(SafetyNet& s, const std::string& target, const std::string& bytes) {
    s.knownContents[resolvedPath(target)] = bytes;
}

void noteRead(SafetyNet& s, const std::string& path, std::FILE* in, bool whole) {
    auto& known = s.knownContents;
    std::string key = resolvedPath(path), bytes;
    if (whole && readAll(in, bytes, knownLimit))
        known[key] = bytes;
    else
        known.erase(key);
}
