// Old contents of the files a Save replaces. A Save over a file keeps its
// old bytes in the state folder first, unless they are exactly what this
// session last wrote there, or last read from it in a load that passed over
// nothing: this session has had those bytes whole, so the person replacing
// them has seen what they held.
#pragma once

#include <cstdio>
#include <string>

#include "safety/safety.h"

// Before a Save writes `target` (as resolvedPath gives it), once it is sure
// the write can go ahead: copies its bytes, a piece at a time, to a new
// replaced-NAME-TIME when that is needed, and sets `kept` to the copy's
// path ("" when none was needed). False when they needed keeping and could
// not be kept (or read): the Save must not go on.
bool keepOldContents(SafetyNet& s, const std::string& target, std::string& kept);

// Once the Save has replaced `target`: names the copy on stderr.
void tellKept(const std::string& target, const std::string& kept);

// After a Save wrote `bytes` to `target`.
void noteWritten(SafetyNet& s, const std::string& target, const std::string& bytes);

// After a load from `path` through `in`: when `whole` (nothing passed over)
// its bytes are what this session knows the file to hold; otherwise the
// file counts as partly loaded and nothing is known of it.
void noteRead(SafetyNet& s, const std::string& path, std::FILE* in, bool whole);
