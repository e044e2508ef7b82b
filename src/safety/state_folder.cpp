#include "safety/state_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <regex>
#include <vector>

#include "circuit/circuit_text.h"
#include "circuit/shown_name.h"
#include "files/atomic_write.h"
#include "files/regular_file.h"

namespace {

constexpr long long maxAgeSeconds = 30LL * 24 * 60 * 60;
constexpr std::size_t maxFiles = 200;
// A copy is removed for room only once it is older than this: the file
// just replaced or cleared by mistake is the one its owner comes back for,
// and a burst of Saves must not sweep it away.
constexpr long long leastAgeForRoom = 24LL * 60 * 60;
constexpr int recoveryFilesNamed = 5;
// Past this many files of one name in one second something is wrong with
// the folder, not busy.
constexpr int namesTried = 1000;

const char* const keptPrefixes[] = {recoveryPrefix, clearedPrefix, replacedPrefix};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// Makes the folder and any missing folder above it, each with mode 0700.
bool makeFolder(const std::string& path) {
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        std::string part = path.substr(0, at);
        struct stat st;
        if (::stat(part.c_str(), &st) != 0) {
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        } else if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        if (at == std::string::npos) return true;
    }
}

bool isRecoveryFile(const std::string& name) { return startsWith(name, recoveryPrefix); }

// The lock goes on the new file while it still has no name, so that the
// name never stands for an unlocked file of a running editor.
bool lockInto(AtomicWrite& write, HeldFile* lock) { return !lock || ::flock(write.fd(), LOCK_EX | LOCK_NB) == 0; }

// Gives the prepared file the first free name of NAME, NAME-2, NAME-3...
bool commitUnderFreeName(AtomicWrite& write, const std::string& folder, const std::string& name) {
    for (int n = 1; n <= namesTried; ++n) {
        write.retarget(folder + "/" + name + (n == 1 ? "" : "-" + std::to_string(n)));
        if (write.commitNew()) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

std::string keep(const std::string& name, SafetyNet& net, HeldFile* lock,
                 const std::function<bool(AtomicWrite&)>& prepare) {
    std::string folder = stateFolder();
    AtomicWrite write(folder + "/" + name);
    if (!makeFolder(folder) || !prepare(write) || !lockInto(write, lock) || !commitUnderFreeName(write, folder, name)) {
        tellStateFolderTrouble(net, std::strerror(errno));
        return "";
    }
    if (lock) *lock = HeldFile(write.release());
    return write.path();
}

struct Entry {
    std::string name;
    std::time_t mtime;
};

std::vector<Entry> entriesOf(const std::string& folder) {
    std::vector<Entry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return entries;
    while (const dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        bool ours = startsWith(name, temporaryPrefix);
        for (const char* p : keptPrefixes) ours = ours || startsWith(name, p);
        struct stat st;
        if (ours && ::lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            entries.push_back({name, st.st_mtime});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.mtime != b.mtime ? a.mtime < b.mtime : a.name < b.name; });
    return entries;
}

// A recovery file of an editor still at work is its only copy.
bool mayRemove(const std::string& folder, const Entry& e) {
    return !isRecoveryFile(e.name) || !heldByRunningEditor(folder + "/" + e.name);
}

// Removes what is too old; then, while there is no room, the oldest copies
// of cleared and replaced circuits older than a day, which were saved or
// cleared on purpose, before any recovery file, which holds work nobody
// chose to leave. Returns the kept files that are left, oldest first.
std::vector<Entry> prune(const std::string& folder) {
    std::time_t now = std::time(nullptr);
    std::vector<Entry> left;
    for (const Entry& e : entriesOf(folder)) {
        long long age = now - e.mtime;
        bool temporary = startsWith(e.name, temporaryPrefix);
        bool tooOld = temporary ? isLeftoverTemporary(e.name, e.mtime) : age > maxAgeSeconds;
        if (tooOld && mayRemove(folder, e))
            ::unlink((folder + "/" + e.name).c_str());
        else if (!temporary)
            left.push_back(e);
    }
    std::vector<Entry> kept;
    std::size_t count = left.size();
    for (const Entry& e : left) {
        if (count >= maxFiles && !isRecoveryFile(e.name) && now - e.mtime > leastAgeForRoom) {
            ::unlink((folder + "/" + e.name).c_str());
            --count;
        } else {
            kept.push_back(e);
        }
    }
    return kept;
}

// The elements in the kept file at `path`, counted in no more of it than a
// circuit file can hold, so that a huge file costs start-up nothing; false
// with the reason in `why` when it cannot be read.
bool elementsIn(const std::string& path, int& count, std::string& why) {
    std::string start;
    if (!readRegularFileStart(path, largestCircuitFile, start, why)) return false;
    std::FILE* in = ::fmemopen(start.data(), start.size(), "r");
    count = in ? countElements(in) : 0;
    if (in) std::fclose(in);
    return true;
}

// Whether the recovery file at `path` can be read at all, so that it is
// worth offering.
bool readable(const std::string& path) {
    std::string why;
    int fd = openRegularFile(path, why);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

// Names the gone editors' recovery files, the newest few with their
// element counts; every one that cannot be read is named with the reason,
// as it will not be offered.
void nameEarlierRecoveryFiles(const std::string& folder, const std::vector<Entry>& kept) {
    std::size_t named = 0, more = 0;
    for (auto e = kept.rbegin(); e != kept.rend(); ++e) {
        const std::string path = folder + "/" + e->name;
        if (!isRecoveryFile(e->name) || heldByRunningEditor(path)) continue;
        int n = 0;
        std::string why;
        if (!elementsIn(path, n, why))
            std::fprintf(stderr, "logicpad: an earlier unsaved circuit in %s cannot be read (%s)\n",
                         shownName(path).c_str(), why.c_str());
        else if (named++ < recoveryFilesNamed)
            std::fprintf(stderr,
                         "logicpad: an earlier unsaved circuit of %d element%s is kept in %s (open it with: logicpad "
                         "%s)\n",
                         n, n == 1 ? "" : "s", shownName(path).c_str(), shownName(path).c_str());
        else
            ++more;
    }
    if (more)
        std::fprintf(stderr, "logicpad: and %zu more earlier unsaved circuits in %s\n", more,
                     shownName(folder).c_str());
}

}  // namespace

std::string stateFolder() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    // A relative value is to be ignored, as if it were not set.
    std::string base = xdg && xdg[0] == '/' ? xdg : homeFolder() + "/.local/state";
    return base + "/logicpad";
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

std::string keepInStateFolder(const std::string& name, const std::string& bytes, SafetyNet& net, HeldFile* lock) {
    return keep(name, net, lock, [&](AtomicWrite& w) { return w.prepare(bytes, 0600); });
}

std::string keepCopyInStateFolder(const std::string& name, int from, SafetyNet& net) {
    return keep(name, net, nullptr, [&](AtomicWrite& w) { return w.prepareFrom(from, 0600); });
}

bool rewriteInStateFolder(const std::string& path, const std::string& bytes, SafetyNet& net, HeldFile* lock) {
    AtomicWrite write(path);
    if (!makeFolder(stateFolder()) || !write.prepare(bytes, 0600) || !lockInto(write, lock) || !write.commit()) {
        tellStateFolderTrouble(net, std::strerror(errno));
        return false;
    }
    if (lock) *lock = HeldFile(write.release());
    return true;
}

void tellStateFolderTrouble(SafetyNet& net, const std::string& why) {
    if (net.folderTroubleTold) return;
    net.folderTroubleTold = true;
    net.folderTroubleToShow = true;
    std::fprintf(stderr, "logicpad: unsaved work cannot be kept in %s (%s)\n", shownName(stateFolder()).c_str(),
                 why.c_str());
}

std::string tidyStateFolder() {
    const std::string folder = stateFolder();
    std::vector<Entry> kept = prune(folder);
    const std::string found = recoveryFileToOffer();
    const std::string offered = found.empty() ? "" : markOffered(found);
    for (Entry& e : kept)
        if (!found.empty() && folder + "/" + e.name == found) e.name = offered.substr(folder.size() + 1);
    nameEarlierRecoveryFiles(folder, kept);
    return offered;
}

bool heldByRunningEditor(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    // A rewrite may have put a new, locked file under the name between the
    // open and the test: the file tested must still be the one named.
    struct stat opened, named;
    if (!held && (::fstat(fd, &opened) != 0 || ::lstat(path.c_str(), &named) != 0 || opened.st_ino != named.st_ino ||
                  opened.st_dev != named.st_dev))
        held = ::lstat(path.c_str(), &named) == 0;
    ::close(fd);
    return held;
}

std::string recoveryFileToOffer() {
    const std::string folder = stateFolder();
    const std::vector<Entry> entries = entriesOf(folder);
    const std::size_t suffix = std::strlen(offeredSuffix);
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        const bool offered =
            e->name.size() > suffix && e->name.compare(e->name.size() - suffix, std::string::npos, offeredSuffix) == 0;
        const std::string path = folder + "/" + e->name;
        if (isRecoveryFile(e->name) && !offered && !heldByRunningEditor(path) && readable(path)) return path;
    }
    return "";
}

std::string markOffered(const std::string& path) {
    const std::string marked = path + offeredSuffix;
    struct stat st;
    if (::lstat(marked.c_str(), &st) == 0) return path;
    return ::rename(path.c_str(), marked.c_str()) == 0 ? marked : path;
}

std::vector<KeptCircuit> keptCircuits() {
    const std::string folder = stateFolder();
    // replaced-NAME-TIME, TIME perhaps with -2, -3...
    static const std::regex replacedName("replaced-(.*)-\\d{4}-\\d\\d-\\d\\d-\\d{6}(-\\d+)?");
    std::vector<KeptCircuit> kept;
    const std::vector<Entry> entries = entriesOf(folder);
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        const std::string path = folder + "/" + e->name;
        KeptCircuit k{KeptCircuit::unsaved, path, "", e->mtime, 0};
        std::smatch m;
        if (isRecoveryFile(e->name)) {
            if (heldByRunningEditor(path)) continue;
        } else if (startsWith(e->name, clearedPrefix)) {
            k.kind = KeptCircuit::cleared;
        } else if (std::regex_match(e->name, m, replacedName)) {
            k.kind = KeptCircuit::replaced;
            k.fileName = m[1];
        } else {
            continue;  // a temporary file, on its way
        }
        std::string why;
        if (!elementsIn(path, k.elements, why)) continue;  // nothing an Open could load
        kept.push_back(std::move(k));
    }
    return kept;
}
