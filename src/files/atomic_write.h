// The one way the program writes a file: whole or not at all, even across a
// power cut.
#pragma once

#include <sys/types.h>

#include <string>

// Temporary files of a write in progress start with this, in the folder of
// the file they will replace, followed by the writer's process id, "-" and
// a count or random letters.
inline constexpr const char* temporaryPrefix = ".logicpad-save-";

// Whether the file called `name`, last changed at `mtime`, is the temporary
// file of a write whose writer is gone (killed in the middle of it): one of
// the program's own temporary names, whose process no longer runs, or
// older than a minute, which no write in progress ever is.
bool isLeftoverTemporary(const std::string& name, time_t mtime);

// Removes from `folder` the regular files isLeftoverTemporary names, and
// nothing else.
void removeLeftoverTemporaries(const std::string& folder);

// Writes all of `bytes` to `fd`, going on after an interrupted write.
bool writeAll(int fd, const std::string& bytes);

// A write in two steps, for a caller with something to do between the new
// bytes being whole on disk and their taking the name (keeping the old
// file, taking a lock on the new one): prepare() writes a temporary file in
// the folder of `path`, flushed to disk; commit() or commitNew() gives it
// the name. Whatever is not committed leaves no file behind.
class AtomicWrite {
public:
    explicit AtomicWrite(std::string path);
    ~AtomicWrite();
    AtomicWrite(const AtomicWrite&) = delete;
    AtomicWrite& operator=(const AtomicWrite&) = delete;

    // False, with errno set and nothing left, when the file cannot be made
    // or written whole (no permission, a full disk, a size limit).
    bool prepare(const std::string& bytes, mode_t mode);
    // The same with the bytes copied from `from`, from its start, a piece at
    // a time, so that no file need be held in memory whole.
    bool prepareFrom(int from, mode_t mode);

    // The prepared file, open for writing until this object ends (or
    // release()), for a caller that must set more on it before the commit.
    int fd() const { return file; }
    // The open file is the caller's from now on, to close.
    int release();
    // Gives up the prepared file now, freeing its room on the disk.
    void abandon() { discard(); }

    // Renames the prepared file over `path`, flushes the folder and tells
    // the back end (platformFileWritten).
    bool commit();
    // Gives the prepared file the name `path` only if no file has it
    // (errno EEXIST otherwise); nothing of another file is ever replaced.
    bool commitNew();
    // Makes `path` the name the next commitNew() tries.
    void retarget(std::string path) { target = std::move(path); }
    const std::string& path() const { return target; }

private:
    bool begin();
    bool finish(bool ok);
    void discard();

    std::string target, folder, temporary;  // temporary: "" while it has no name
    int file = -1;
};

// Every file the program writes goes through here: `bytes` into a temporary
// file in the folder of `path`, flushed to disk, renamed over `path`, and
// the folder flushed, so that even after a power cut `path` holds either its
// old contents or all of `bytes`. A new file gets `mode`. Returns false, with
// no temporary file left and any old file untouched, on error.
bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode);

// Whether a failure with `error` is for want of room: a full disk, a quota,
// a file-size limit.
bool isOutOfRoom(int error);

// Writes `bytes` as the whole new contents of `path` (through a link, of the
// file it points to), as writeFileAtomically does, with the mode of the file
// it replaces. A FIFO, a device, a socket or a folder of that name is
// refused, "not a regular file", never opened, waited on or replaced. False
// with the reason in `why`. The one way the programs write an output file a
// person named (a picture, a report).
bool writeOutputFile(const std::string& path, const std::string& bytes, std::string& why);

// The file a write to `path` reaches: the one a link points to, else `path`.
// Saving through a link replaces the file it points to, not the link, and
// one file named two ways is one file.
std::string resolvedPath(const std::string& path);

// The mode a file written to `path` gets: that of the file it replaces, or
// the usual one for a new file (0666 less the umask).
mode_t modeForReplacing(const std::string& path);

// Gives the file `to` every extended attribute of the file `from`: the
// person's own (user.*), the access control list (system.posix_acl_access)
// and whatever else the file carries. False, with errno set, when one of
// them cannot be read or set (a namespace only the system may write, a file
// system that takes no such attribute): then a new file cannot stand in
// for the old one without losing something.
bool copyExtendedAttributes(int from, int to);

// The folder that holds `path` ("." for a bare name).
std::string folderOf(const std::string& path);

// The program's file writes fail as writes when they meet a file-size limit
// (EFBIG, reported as every failed write is) instead of ending the program
// by the signal the system sends for it. Called once at the start of every
// program that writes files.
void writeFailuresAreErrors();
