// Unsaved work kept on disk while it is edited, and at every way out.
//
// The circuit is unsaved when the records Save would write now differ from
// the baseline; the texts are compared rather than a flag set by every
// operation, so that no way of changing the store can be missed. While it
// is unsaved, the session's recovery file in the state folder holds its
// records, at most about a second behind.
#pragma once

#include <functional>
#include <string>

#include "safety/safety.h"

// Whether the store holds anything that differs from the baseline.
bool circuitUnsaved(const SafetyNet& s, const std::string& records);

// From now on `records` count as saved.
void setBaseline(SafetyNet& s, const std::string& records);

// A Save wrote `records`: they count as saved, and the recovery file the
// circuit was loaded back from, if any, has done its work and goes.
void circuitSaved(SafetyNet& s, const std::string& records);

// The circuit was just loaded back from the recovery file at `path`: it
// counts as unsaved until it is saved.
void restoredFrom(SafetyNet& s, const std::string& path);

// At start-up, once the command-line files are loaded: what the store holds
// counts as saved, and the state folder is tidied. Returns the recovery file
// of an editor that is gone to offer back, marked as offered; "" for none.
std::string startRecovery(SafetyNet& s, const std::string& records);

// Called on every poll of every input loop: brings the recovery file up to
// date, at most about once a second while changes keep coming and always
// within a second after the last.
void keepRecoveryFresh(SafetyNet& s, const std::function<std::string()>& records);

// At the way out: an unsaved circuit is written to the recovery file, which
// is named on stderr; otherwise the session's recovery file is removed.
void finishRecovery(SafetyNet& s, const std::string& records);

// Clear: an unsaved circuit is first kept as a cleared- file, named on
// stderr. Call before the store is emptied.
void keepBeforeClear(SafetyNet& s, const std::string& records);
// After the store has been emptied: nothing is unsaved any more.
void clearedBaseline(SafetyNet& s);
