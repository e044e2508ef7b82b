// The state folder, $XDG_STATE_HOME/logicpad (~/.local/state/logicpad when
// that is not set): where the editor keeps, as ordinary circuit files, what
// it is about to destroy that exists nowhere else.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "safety/safety.h"

// What the editor keeps there, each as one of these followed by a time
// stamp: the recovery file of a running editor (its process id last), the
// circuit a Clear emptied, and the old bytes of a file a Save replaced.
inline constexpr const char* recoveryPrefix = "unsaved-";
inline constexpr const char* clearedPrefix = "cleared-";
inline constexpr const char* replacedPrefix = "replaced-";
// Put behind the name of a recovery file once a start-up has offered it.
inline constexpr const char* offeredSuffix = "-offered";

std::string stateFolder();

// The local time as names in the folder carry it: 2026-12-23-113005.
std::string timeStamp();

// Writes `bytes` into the folder (made, mode 0700, when first needed) as a
// new file called `name`, or `name-2`, `name-3`... when that is taken, with
// the same atomic write as Save; the name is taken only where no file has
// it, so no two editors sharing the folder can write over each other's
// copies. Returns its path; "" when it could not be written, having told
// why (tellStateFolderTrouble). With `lock`, the new file is locked before
// it takes its name and stays locked in `lock`.
std::string keepInStateFolder(const std::string& name, const std::string& bytes, SafetyNet& net,
                              HeldFile* lock = nullptr);
// The same with the bytes of the open file `from`, copied a piece at a
// time.
std::string keepCopyInStateFolder(const std::string& name, int from, SafetyNet& net);

// Rewrites the kept file at `path` (one keepInStateFolder made) with
// `bytes`, atomically, locked into `lock` as above when given; false, told
// as above, when that fails.
bool rewriteInStateFolder(const std::string& path, const std::string& bytes, SafetyNet& net, HeldFile* lock = nullptr);

// Says once a session, on stderr, that unsaved work cannot be kept and
// why, and asks for the message box that says it on screen.
void tellStateFolderTrouble(SafetyNet& net, const std::string& why);

// At start-up: removes the folder's files older than 30 days (never a
// recovery file of an editor still running), then, while 200 or more are
// left, the oldest kept copies of cleared circuits and replaced files that
// are older than a day; a recovery file of a gone editor younger than a
// month stays, and so does every copy younger than a day. Then marks the
// newest recovery file of an editor that is gone which no start-up has
// offered yet as offered (markOffered), so that the names on stderr that
// follow name it as it stays: the recovery files of editors that are gone,
// newest first, the newest five with their element counts (counted in the
// first 1 MiB), and every one that cannot be read. Returns the marked
// file's path, to be offered; "" when there is none.
std::string tidyStateFolder();

// Whether the recovery file at `path` belongs to an editor that is still
// running: each running editor holds a lock on its own.
bool heldByRunningEditor(const std::string& path);

// The newest recovery file of an editor that is gone which no start-up has
// offered yet and which can be read; "" when there is none.
std::string recoveryFileToOffer();

// Renames the recovery file at `path` so that it is not offered again, and
// returns its path now (`path` itself when it could not be renamed).
std::string markOffered(const std::string& path);

// A circuit the folder keeps that can be loaded back.
struct KeptCircuit {
    enum Kind { unsaved, cleared, replaced };
    Kind kind;
    std::string path;
    std::string fileName;  // for the old bytes of a replaced file, that file's name
    std::time_t written;
    int elements;
};

// Everything the folder keeps that an editor may load back, newest first:
// the unsaved circuits of editors that are gone (offered or not), the
// circuits Clear emptied and the old bytes of the files a Save replaced.
// The recovery files of editors still running are their own.
std::vector<KeptCircuit> keptCircuits();
