/*
 * Looks after the folder where unsaved, cleared and replaced circuits are kept. Writing goes
 * through one path: make the folder, pick a free name, write atomically, and report a failure once
 * per caller's flag. Tidying at start-up lists the folder's own kinds of file oldest first, prunes
 * them by age and number, and then names the recovery files whose editors are gone. Both the
 * pruning and the naming rely on the process id carried in a recovery file's name.
 */
#include "main/state_folder.h"

#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "main/atomic_write.h"
#include "main/circuit_text.h"

namespace {

constexpr long long maxAgeSeconds = 30LL * 24 * 60 * 60;
constexpr std::size_t maxFiles = 200;
// A write in progress takes milliseconds; a temporary file this old was
// left by an editor that died in the middle of one.
constexpr long long staleTemporarySeconds = 60;
constexpr int recoveryFilesNamed = 5;

const char* const keptPrefixes[] = {recoveryPrefix, clearedPrefix, replacedPrefix};
// 2026-12-23-113005
constexpr std::size_t stampLength = 17;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// An empty HOME counts as unset, and the password database is asked instead. With neither, the
// result is empty and the state folder's path starts at the root.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

void tellTrouble(bool& told, const std::string& why) {
    if (told) return;
    told = true;
    std::fprintf(stderr, "logicpad: unsaved work cannot be kept in %s (%s)\n", stateFolder().c_str(), why.c_str());
}

// Makes the folder and any missing folder above it, each with mode 0700.
bool makeFolder(const std::string& path) {
    // The search starts at 1 to skip the leading slash. For /home/a/x the parts are /home, /home/a
    // and /home/a/x; the last comes when no slash is found and substr takes the whole path.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        std::string part = path.substr(0, at);
        struct stat st;
        if (::stat(part.c_str(), &st) != 0) {
            // EEXIST is no failure: another process may have made the folder between the stat and
            // the mkdir.
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        } else if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        if (at == std::string::npos) return true;
    }
}

// lstat does not follow links, so a link whose target is gone still counts as a taken name.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string freeName(const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name;
    for (int n = 2; exists(path); ++n) path = folder + "/" + name + "-" + std::to_string(n);
    return path;
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists under another
// user. Ids of 0 or below are refused because kill would take them as process groups.
bool processRuns(int pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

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
    // prune removes from the front and the naming walks from the back, so both need this order;
    // names settle equal times.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.mtime != b.mtime ? a.mtime < b.mtime : a.name < b.name; });
    return entries;
}

// A recovery file of an editor still at work is its only copy.
bool mayRemove(const Entry& e) {
    // Cleared and replaced files have owner 0, which counts as not running, so they may go.
    return !processRuns(recoveryFileOwner(e.name)) || recoveryFileOwner(e.name) == ::getpid();
}

// Removes what is too old, then the oldest until there is room; returns the
// kept files that are left, oldest first.
std::vector<Entry> prune(const std::string& folder) {
    std::time_t now = std::time(nullptr);
    std::vector<Entry> left;
    for (const Entry& e : entriesOf(folder)) {
        long long age = now - e.mtime;
        bool temporary = startsWith(e.name, temporaryPrefix);
        bool tooOld = temporary ? age > staleTemporarySeconds : age > maxAgeSeconds;
        // A temporary file still fresh is neither removed nor counted, as it may be a write in
        // progress.
        if (tooOld && mayRemove(e))
            ::unlink((folder + "/" + e.name).c_str());
        else if (!temporary)
            left.push_back(e);
    }
    std::vector<Entry> kept;
    std::size_t count = left.size();
    for (const Entry& e : left) {
        // Stops at 199, leaving room for one more: of 203 removable files the four oldest go. A
        // file that must stay is passed over and a newer one goes in its place.
        if (count >= maxFiles && mayRemove(e)) {
            ::unlink((folder + "/" + e.name).c_str());
            --count;
        } else {
            kept.push_back(e);
        }
    }
    return kept;
}

int elementsIn(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (!in) return 0;
    int n = countElements(in);
    std::fclose(in);
    return n;
}

void nameEarlierRecoveryFiles(const std::string& folder, const std::vector<Entry>& kept) {
    std::vector<std::string> gone;
    for (auto e = kept.rbegin(); e != kept.rend(); ++e) {
        int owner = recoveryFileOwner(e->name);
        if (owner && (!processRuns(owner) || owner == ::getpid())) gone.push_back(folder + "/" + e->name);
    }
    // With seven such files, the five newest are named and the line below reports two more.
    for (std::size_t i = 0; i < gone.size() && i < recoveryFilesNamed; ++i) {
        int n = elementsIn(gone[i]);
        std::fprintf(stderr,
                     "logicpad: an earlier unsaved circuit of %d element%s is kept in %s (open it with: logicpad %s)\n",
                     n, n == 1 ? "" : "s", gone[i].c_str(), gone[i].c_str());
    }
    if (gone.size() > recoveryFilesNamed)
        std::fprintf(stderr, "logicpad: and %zu more earlier unsaved circuits in %s\n",
                     gone.size() - recoveryFilesNamed, folder.c_str());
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

std::string keepInStateFolder(const std::string& name, const std::string& bytes, bool& troubleTold) {
    std::string folder = stateFolder();
    // errno is read straight after the failure, before another call can change it.
    if (!makeFolder(folder)) {
        tellTrouble(troubleTold, std::strerror(errno));
        return "";
    }
    std::string path = freeName(folder, name);
    if (!writeFileAtomically(path, bytes, 0600)) {
        tellTrouble(troubleTold, std::strerror(errno));
        return "";
    }
    return path;
}

bool rewriteInStateFolder(const std::string& path, const std::string& bytes, bool& troubleTold) {
    // The folder is made again if it has vanished since the first write.
    if (!makeFolder(stateFolder()) || !writeFileAtomically(path, bytes, 0600)) {
        tellTrouble(troubleTold, std::strerror(errno));
        return false;
    }
    return true;
}

void tidyStateFolder() {
    std::string folder = stateFolder();
    // Pruning runs first, so no file is named that has just been removed.
    nameEarlierRecoveryFiles(folder, prune(folder));
}

int recoveryFileOwner(const std::string& name) {
    // The prefix takes 8 characters and the stamp 17, so the dash sits at index 25 and the id
    // starts at 26. In unsaved-2026-12-23-113005-4711-2, atoi stops at the next dash and gives
    // 4711, so a numbered duplicate keeps its owner.
    std::size_t at = std::strlen(recoveryPrefix) + stampLength;
    if (!startsWith(name, recoveryPrefix) || name.size() <= at + 1 || name[at] != '-') return 0;
    return std::atoi(name.c_str() + at + 1);
}
