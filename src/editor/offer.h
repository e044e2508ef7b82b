// Kept work offered back: at start-up the newest circuit an editor that is
// gone left unsaved is offered in a message box, and Ctrl+R goes through
// everything the state folder keeps.
#pragma once

#include <string>

// The message box that asks at start-up, and what it says when declined.
inline constexpr const char* offerQuestion = "Unsaved Circuit found - Load it (Y/N)?";
inline constexpr const char* offerDeclined = "Kept - press Ctrl+R later to find it again";

// Asks about the recovery file at `path` (marked as offered already, so
// that no later start-up offers it again; nothing when ""): Y loads it as a
// file named on the command line is loaded, and leaves it unsaved with no
// current name; any other key goes on with what is there, saying how to
// find it again.
void offerKeptWork(const std::string& path);

// Ctrl+R: each circuit the state folder keeps, newest first, with its kind,
// time and number of elements and the question whether to load it. Y
// appends it as Open does, unsaved; N asks about the next; Esc stops.
void browseKeptWork();
// What Ctrl+R says with nothing kept, and after the last.
inline constexpr const char* nothingKept = "No kept circuits";
inline constexpr const char* noMoreKept = "No more kept circuits";
