#include "main/replaced.h"

#include <sys/stat.h>

#include "main/atomic_write.h"
#include "main/editor.h"
#include "main/state_folder.h"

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

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

bool keepOldContents(const std::string& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) return true;  // nothing there to lose
    std::FILE* in = std::fopen(target.c_str(), "rb");
    if (!in) return false;
    std::string old;
    bool read = readAll(in, old, st.st_size + knownLimit);
    std::fclose(in);
    if (!read) return false;
    const auto& known = editor().safety.knownContents;
    auto it = known.find(resolvedPath(target));
    if (it != known.end() && it->second == old) return true;
    std::string name = nameOf(target);
    std::string path =
        keepInStateFolder(replacedPrefix + name + "-" + timeStamp(), old, editor().safety.folderTroubleTold);
    if (path.empty()) return false;
    std::fprintf(stderr, "logicpad: the old contents of %s are kept in %s\n", name.c_str(), path.c_str());
    return true;
}

void noteWritten(const std::string& target, const std::string& bytes) {
    editor().safety.knownContents[resolvedPath(target)] = bytes;
}

void noteRead(const std::string& path, std::FILE* in, bool whole) {
    auto& known = editor().safety.knownContents;
    std::string key = resolvedPath(path), bytes;
    if (whole && readAll(in, bytes, knownLimit))
        known[key] = bytes;
    else
        known.erase(key);
}
