// Loaded into a program with LD_PRELOAD: every write to a temporary file in
// the folder LOGICPAD_NO_ROOM_IN names fails as on a full disk, while the
// files already there can still be written over. So a test sees what a Save
// does on a disk with room for the new bytes once but not for a second copy
// beside the old file.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Whether `fd` is a file being made in the folder: one with no name yet
// (shown as "FOLDER/#INODE (deleted)") or under a temporary name.
bool beingMadeThere(int fd) {
    const char* folder = std::getenv("LOGICPAD_NO_ROOM_IN");
    if (!folder) return false;
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) return false;
    const std::string path(target, std::size_t(n));
    const std::string inside = std::string(folder) + "/";
    if (path.compare(0, inside.size(), inside) != 0) return false;
    const std::string name = path.substr(inside.size());
    const std::string deleted = " (deleted)";
    const bool unnamed = name.size() > deleted.size() && name[0] == '#' &&
                         name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0;
    return unnamed || name.compare(0, 15, ".logicpad-save-") == 0;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    if (size > 0 && beingMadeThere(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, data, size);
}
