// Kept work offered back: at a start-up with no file named, the newest
// circuit an editor that is gone left unsaved is offered in a message box.
#pragma once

// The message box that asks.
inline constexpr const char* offerQuestion = "Unsaved Circuit found - Load it (Y/N)?";

// Asks once about the newest recovery file not offered before; Y loads it as
// a file named on the command line is loaded, and leaves it unsaved with no
// current name. Any other key goes on with what is there. Either way the
// file is marked, so no later start-up offers it again.
void offerKeptWork();
