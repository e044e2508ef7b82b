#include "safety/recovery.h"

#include <unistd.h>

#include <cstdio>

#include "circuit/shown_name.h"
#include "safety/state_folder.h"

namespace {

using Clock = SafetyNet::Clock;
using std::chrono::milliseconds;

// The least time between two writes of the recovery file. With a check on
// every poll at most checkEvery apart, a change is on disk well within a
// second, and a circuit that keeps changing costs about one write a second.
constexpr milliseconds writeGap{800};
constexpr milliseconds checkEvery{40};

// Unsaved: the store holds something (an empty circuit has no records),
// and not what it held at the baseline.
bool unsaved(const SafetyNet& s, const std::string& records) { return !records.empty() && records != s.baseline; }

std::string sessionName(const char* kind) { return kind + timeStamp() + "-" + std::to_string(::getpid()); }

void removeRecoveryFile(SafetyNet& s) {
    if (!s.recoveryOnDisk) return;
    ::unlink(s.recoveryPath.c_str());
    s.recoveryLock.close();
    s.recoveryOnDisk = false;
    s.recoveryHolds.clear();
}

bool writeRecoveryFile(SafetyNet& s, const std::string& records) {
    bool ok;
    if (s.recoveryPath.empty()) {
        s.recoveryPath = keepInStateFolder(sessionName(recoveryPrefix), records, s, &s.recoveryLock);
        ok = !s.recoveryPath.empty();
    } else {
        ok = rewriteInStateFolder(s.recoveryPath, records, s, &s.recoveryLock);
    }
    // A rewrite that fails leaves the older copy in place, and it must still
    // go once nothing is unsaved.
    if (!ok) return false;
    s.recoveryOnDisk = true;
    s.recoveryHolds = records;
    return true;
}

// Makes the recovery file agree with the store: removed when nothing is
// unsaved, rewritten when it holds other records and, unless `now` is a way
// out, the last write was long enough ago. True when an unsaved circuit is
// on disk afterwards.
bool syncRecoveryFile(SafetyNet& s, const std::string& records, Clock::time_point now, bool wayOut) {
    if (!unsaved(s, records)) {
        removeRecoveryFile(s);
        return false;
    }
    if (s.recoveryOnDisk && s.recoveryHolds == records) return true;
    if (!wayOut && now - s.lastWrite < writeGap) return false;
    s.lastWrite = now;
    return writeRecoveryFile(s, records);
}

}  // namespace

bool circuitUnsaved(const SafetyNet& s, const std::string& records) { return unsaved(s, records); }

void setBaseline(SafetyNet& s, const std::string& records) { s.baseline = records; }

void circuitSaved(SafetyNet& s, const std::string& records) {
    setBaseline(s, records);
    if (s.restoredFrom.empty()) return;
    ::unlink(s.restoredFrom.c_str());
    s.restoredFrom.clear();
}

void restoredFrom(SafetyNet& s, const std::string& path) {
    setBaseline(s, "");
    s.restoredFrom = path;
}

std::string startRecovery(SafetyNet& s, const std::string& records) {
    setBaseline(s, records);
    return tidyStateFolder();
}

void keepRecoveryFresh(SafetyNet& s, const std::function<std::string()>& records) {
    Clock::time_point now = Clock::now();
    if (now - s.lastCheck < checkEvery) return;
    s.lastCheck = now;
    syncRecoveryFile(s, records(), now, false);
}

void finishRecovery(SafetyNet& s, const std::string& records) {
    if (syncRecoveryFile(s, records, Clock::now(), true))
        std::fprintf(stderr, "logicpad: the unsaved circuit is kept in %s (open it with: logicpad %s)\n",
                     shownName(s.recoveryPath).c_str(), shownName(s.recoveryPath).c_str());
    // From here on the file is an earlier unsaved circuit to every editor
    // that starts, this process's next session included.
    s.recoveryLock.close();
}

void keepBeforeClear(SafetyNet& s, const std::string& records) {
    if (!unsaved(s, records)) return;
    std::string path = keepInStateFolder(sessionName(clearedPrefix), records, s);
    if (!path.empty()) std::fprintf(stderr, "logicpad: the cleared circuit is kept in %s\n", shownName(path).c_str());
}

void clearedBaseline(SafetyNet& s) {
    setBaseline(s, "");
    removeRecoveryFile(s);
}
