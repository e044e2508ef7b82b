#include "main/recovery.h"

#include <unistd.h>

#include <cstdio>

#include "main/circuit_text.h"
#include "main/editor.h"
#include "main/state_folder.h"

namespace {

using Clock = SafetyNet::Clock;
using std::chrono::milliseconds;

// The least time between two writes of the recovery file. With a check on
// every poll at most checkEvery apart, a change is on disk well within a
// second, and a circuit that keeps changing costs about one write a second.
constexpr milliseconds writeGap{800};
constexpr milliseconds checkEvery{40};

// Unsaved: the store holds something, and not what it held at the baseline.
bool unsaved(const std::string& records) {
    return editor().circuit.cktcount != 0 && records != editor().safety.baseline;
}

std::string sessionName(const char* kind) { return kind + timeStamp() + "-" + std::to_string(::getpid()); }

void removeRecoveryFile(SafetyNet& s) {
    if (!s.recoveryOnDisk) return;
    ::unlink(s.recoveryPath.c_str());
    s.recoveryOnDisk = false;
    s.recoveryHolds.clear();
}

bool writeRecoveryFile(SafetyNet& s, const std::string& records) {
    bool ok;
    if (s.recoveryPath.empty()) {
        s.recoveryPath = keepInStateFolder(sessionName(recoveryPrefix), records, s.folderTroubleTold);
        ok = !s.recoveryPath.empty();
    } else {
        ok = rewriteInStateFolder(s.recoveryPath, records, s.folderTroubleTold);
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
bool syncRecoveryFile(Clock::time_point now, bool wayOut) {
    SafetyNet& s = editor().safety;
    std::string records = circuitRecords(editor().circuit);
    if (!unsaved(records)) {
        removeRecoveryFile(s);
        return false;
    }
    if (s.recoveryOnDisk && s.recoveryHolds == records) return true;
    if (!wayOut && now - s.lastWrite < writeGap) return false;
    s.lastWrite = now;
    return writeRecoveryFile(s, records);
}

}  // namespace

bool circuitUnsaved() { return unsaved(circuitRecords(editor().circuit)); }

void setBaseline(const std::string& records) { editor().safety.baseline = records; }

void startRecovery() {
    setBaseline(circuitRecords(editor().circuit));
    tidyStateFolder();
}

void keepRecoveryFresh() {
    SafetyNet& s = editor().safety;
    Clock::time_point now = Clock::now();
    if (now - s.lastCheck < checkEvery) return;
    s.lastCheck = now;
    syncRecoveryFile(now, false);
}

void finishRecovery() {
    SafetyNet& s = editor().safety;
    if (syncRecoveryFile(Clock::now(), true))
        std::fprintf(stderr, "logicpad: the unsaved circuit is kept in %s (open it with: logicpad %s)\n",
                     s.recoveryPath.c_str(), s.recoveryPath.c_str());
}

void keepBeforeClear() {
    std::string records = circuitRecords(editor().circuit);
    if (!unsaved(records)) return;
    std::string path = keepInStateFolder(sessionName(clearedPrefix), records, editor().safety.folderTroubleTold);
    if (!path.empty()) std::fprintf(stderr, "logicpad: the cleared circuit is kept in %s\n", path.c_str());
}

void clearedBaseline() {
    SafetyNet& s = editor().safety;
    setBaseline("");
    removeRecoveryFile(s);
}
