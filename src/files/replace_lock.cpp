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
        // 0 once locked: the file named may still have been replaced while
        // this waited, and the lock then belongs on the new one, at once.
        const int error = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        struct stat named;
        if (error == 0 && ::fstat(fd, &st) == 0 && ::stat(path.c_str(), &named) == 0 && sameFile(st, named))
            return true;
        release();
        if ((error != 0 && error != EWOULDBLOCK) || Clock::now() >= deadline) {
            errno = error ? error : EWOULDBLOCK;
            return false;
        }
        if (error) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
