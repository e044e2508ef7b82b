#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int openRegularFile(const std::string& path, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st;
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (error == 0 && !S_ISREG(st.st_mode)) {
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

bool readRegularFile(const std::string& path, std::size_t limit, std::string& text, std::string& why) {
    int fd = openRegularFile(path, why);
    if (fd < 0) return false;
    text.clear();
    // A file that says it is too large is refused before a byte is read.
    struct stat st;
    if (::fstat(fd, &st) == 0 && std::size_t(st.st_size) > limit) {
        why = tooLarge(limit);
        ::close(fd);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) why = std::strerror(errno);
            ok = n == 0;
            break;
        }
        if (text.size() + std::size_t(n) > limit) {
            why = tooLarge(limit);
            ok = false;
            break;
        }
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    if (!ok) text.clear();
    return ok;
}

std::string tooLarge(std::size_t limit) {
    if (limit % (1 << 20) == 0) return "larger than " + std::to_string(limit >> 20) + " MiB";
    return "larger than " + std::to_string(limit) + " bytes";
}
