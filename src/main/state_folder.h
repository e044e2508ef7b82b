// The state folder, $XDG_STATE_HOME/logicpad (~/.local/state/logicpad when
// that is not set): where the editor keeps, as ordinary circuit files, what
// it is about to destroy that exists nowhere else.
#pragma once

#include <string>

// What the editor keeps there, each as one of these followed by a time
// stamp: the recovery file of a running editor (its process id last), the
// circuit a Clear emptied, and the old bytes of a file a Save replaced.
inline constexpr const char* recoveryPrefix = "unsaved-";
inline constexpr const char* clearedPrefix = "cleared-";
inline constexpr const char* replacedPrefix = "replaced-";

std::string stateFolder();

// The local time as names in the folder carry it: 2026-12-23-113005.
std::string timeStamp();

// Writes `bytes` into the folder (made, mode 0700, when first needed) as a
// new file called `name`, or `name-2`, `name-3`... when that is taken, with
// the same atomic write as Save. Returns its path; "" when it could not be
// written, having said on stderr why unless `troubleTold` was already set
// (it is set then, so the session hears it once).
std::string keepInStateFolder(const std::string& name, const std::string& bytes, bool& troubleTold);

// Rewrites the kept file at `path` (one keepInStateFolder made) with
// `bytes`, atomically; false, told as above, when that fails.
bool rewriteInStateFolder(const std::string& path, const std::string& bytes, bool& troubleTold);

// At start-up: removes the folder's files older than 30 days, then the
// oldest until fewer than 200 are left (never the recovery file of an
// editor still running), and names on stderr the recovery files of editors
// that are gone, newest first.
void tidyStateFolder();

// The process that a recovery file's name says wrote it; 0 when the name is
// not that of a recovery file.
int recoveryFileOwner(const std::string& name);
