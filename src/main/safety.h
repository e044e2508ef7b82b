// What the editor keeps track of so that no work is lost: the baseline the
// store is compared with to tell unsaved work, the session's recovery file,
// and what this session knows each circuit file to hold.
#pragma once

#include <chrono>
#include <map>
#include <string>

struct SafetyNet {
    using Clock = std::chrono::steady_clock;

    // The records as they stood at the last point where nothing was unsaved:
    // after start-up, a successful Save, a Clear, or a load into a circuit
    // that was not unsaved.
    std::string baseline;

    // The session's recovery file in the state folder; its name is chosen
    // at its first write and kept for the session.
    std::string recoveryPath;
    bool recoveryOnDisk = false;  // it exists and holds recoveryHolds
    std::string recoveryHolds;
    Clock::time_point lastWrite{};  // of the recovery file, or a failed try
    Clock::time_point lastCheck{};

    // Per circuit file (by its resolved path): the bytes this session last
    // wrote there, or read from it in a load that passed over nothing. A
    // Save over a file that holds anything else keeps the old bytes first.
    std::map<std::string, std::string> knownContents;

    // Set once the trouble with the state folder has been told on stderr.
    bool folderTroubleTold = false;
};
