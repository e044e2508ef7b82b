#include "files/replace_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "files/regular_file.h"

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

void ReplaceLock::release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool ReplaceLock::take(const std::string& path, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        release();
        std::string why;
        fd = openRegularFile(path, why);
        if (fd < 0) return errno == ENOENT;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat named;
            if (::fstat(fd, &st) == 0 && ::stat(path.c_str(), &named) == 0 && sameFile(st, named)) return true;
            // Replaced while this waited: the lock belongs on the new file.
            continue;
        }
        const int error = errno;
        release();
        if (error != EWOULDBLOCK || Clock::now() >= deadline) {
            errno = error;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
