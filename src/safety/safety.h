// What the editor keeps track of so that no work is lost: the baseline the
// store is compared with to tell unsaved work, the session's recovery file,
// and what this session knows each circuit file to hold.
#pragma once

#include <unistd.h>

#include <chrono>
#include <map>
#include <string>

// An open file that holds a lock for as long as it stays open: the file
// is closed when this is, or when another is moved into it.
class HeldFile {
public:
    HeldFile() = default;
    explicit HeldFile(int fd) : fd(fd) {}
    HeldFile(HeldFile&& other) noexcept : fd(other.fd) { other.fd = -1; }
    HeldFile& operator=(HeldFile&& other) noexcept {
        if (this != &other) {
            close();
            fd = other.fd;
            other.fd = -1;
        }
        return *this;
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() { close(); }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

private:
    int fd = -1;
};

struct SafetyNet {
    using Clock = std::chrono::steady_clock;

    // The records as they stood at the last point where nothing was unsaved:
    // after start-up, a successful Save, a Clear, or a load into a circuit
    // that was not unsaved.
    std::string baseline;

    // The session's recovery file in the state folder; its name is chosen
    // at its first write and kept for the session.
    std::string recoveryPath;
    // The recovery file as this editor last wrote it, locked: the lock says
    // to every other editor that its owner still runs, whatever process
    // ids the system hands out again.
    HeldFile recoveryLock;
    bool recoveryOnDisk = false;  // it exists and holds recoveryHolds
    std::string recoveryHolds;
    Clock::time_point lastWrite{};  // of the recovery file, or a failed try
    Clock::time_point lastCheck{};

    // Per circuit file (by its resolved path): the bytes this session last
    // wrote there, or read from it in a load that passed over nothing. A
    // Save over a file that holds anything else keeps the old bytes first.
    std::map<std::string, std::string> knownContents;

    // The recovery file of an earlier editor that start-up loaded back;
    // removed once the circuit is saved.
    std::string restoredFrom;

    // Set once the trouble with the state folder has been told on stderr;
    // the message box that tells it on screen waits for the event loop
    // while folderTroubleToShow is set.
    bool folderTroubleTold = false;
    bool folderTroubleToShow = false;
};
