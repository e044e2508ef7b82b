#include "editor/file_actions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "circuit/circuit_text.h"
#include "circuit/shown_name.h"
#include "dia/dia.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "files/atomic_write.h"
#include "files/replace_lock.h"
#include "mouse/mouse.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "safety/recovery.h"
#include "safety/replaced.h"

namespace {

// A file bigger than a circuit can be is not replaced by a Save: it is
// something else named by mistake, and its bytes are not worth the time and
// the room of a copy in the state folder.
constexpr off_t largestReplaced = off_t(largestCircuitFile);

// A file that could not be opened for writing is not replaced by a rename
// either: the rename needs only the folder's permission, and would otherwise
// overwrite a file its owner made read-only. The open does not wait, should
// the name have become a FIFO since it was looked at.
bool mayWrite(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    ::close(fd);
    return true;
}

bool tooBigToReplace(const std::string& target, const struct stat& st) {
    if (st.st_size <= largestReplaced) return false;
    std::fprintf(stderr,
                 "logicpad: %s is not replaced: at %lld bytes it is too big to be a circuit file (%lld at most)\n",
                 shownName(target).c_str(), (long long)st.st_size, (long long)largestReplaced);
    return true;
}

// The new file takes the owner, group and mode of the one it replaces (the
// owner first: a change of owner clears the set-id bits). False when they
// cannot be set, as for a file of another user saved by its group.
bool takeOwnership(int fd, const struct stat& old) {
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 && ::fchmod(fd, old.st_mode & 07777) == 0;
}

// The careful write in place, for a file that a rename would part from its
// other names or its owner: room for the new bytes is made sure of first,
// and should the write fail all the same the old bytes are put back.
bool writeInPlace(const std::string& target, const struct stat& old, const std::string& bytes) {
    int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat now;
    std::string before(std::size_t(old.st_size), '\0');
    bool same = ::fstat(fd, &now) == 0 && now.st_ino == old.st_ino && now.st_dev == old.st_dev &&
                ::pread(fd, before.data(), before.size(), 0) == ssize_t(before.size());
    int room = same ? ::posix_fallocate(fd, 0, off_t(bytes.size())) : 0;
    bool ok = same && (room == 0 || room == EOPNOTSUPP || room == EINVAL);
    auto put = [fd](const std::string& text) {
        return ::pwrite(fd, text.data(), text.size(), 0) == ssize_t(text.size()) &&
               ::ftruncate(fd, off_t(text.size())) == 0 && ::fsync(fd) == 0;
    };
    if (ok && !put(bytes)) {
        int why = errno;
        put(before);
        errno = why;
        ok = false;
    }
    ::close(fd);
    if (!same) errno = EBUSY;
    return ok;
}

enum class Replaced { done, failed, madeMeanwhile };

// Replaces `target`, the file `lock` holds (or none), with `bytes` once its
// old bytes are kept where they need keeping; nothing is kept for a write
// that cannot go ahead, and the copy goes again when the write fails after
// all. Where there was no file, the new one takes the name only if no other
// Save has made one meanwhile (madeMeanwhile), so that file is not lost.
Replaced replaceKeeping(const std::string& target, const ReplaceLock& lock, const std::string& bytes) {
    AtomicWrite write(target);
    const bool prepared = write.prepare(bytes, modeForReplacing(target));
    // A disk with no room for the new file beside the old may still have
    // room for the new bytes over the old ones.
    if (!prepared && !(lock.exists() && isOutOfRoom(errno))) return Replaced::failed;
    const struct stat& old = lock.file();
    // A rename would leave the file's other names with the old bytes, give
    // the file this user for its owner, or drop what the new file cannot be
    // given of the old one's extended attributes (its access control list,
    // the person's own attributes).
    const bool inPlace = lock.exists() && (!prepared || old.st_nlink > 1 || !takeOwnership(write.fd(), old) ||
                                           !copyExtendedAttributes(lock.descriptor(), write.fd()));
    // Written in place, the file needs room for the new bytes once, not for
    // a second copy beside it as well.
    if (inPlace) write.abandon();
    std::string kept;
    if (!keepOldContents(editor().safety, target, kept)) return Replaced::failed;
    bool ok = inPlace ? writeInPlace(target, old, bytes) : lock.exists() ? write.commit() : write.commitNew();
    if (!ok) {
        const bool madeMeanwhile = !lock.exists() && errno == EEXIST;
        if (!kept.empty()) ::unlink(kept.c_str());
        return madeMeanwhile ? Replaced::madeMeanwhile : Replaced::failed;
    }
    if (inPlace) platformFileWritten(target.c_str());
    tellKept(target, kept);
    return Replaced::done;
}

// The lock on the file a Save replaces is held from the look at it to the
// rename. One that stays locked (another program holding it for seconds) is
// not waited on for ever.
bool lockForSave(const std::string& target, ReplaceLock& lock) {
    if (lock.take(target)) return true;
    if (errno == EWOULDBLOCK)
        std::fprintf(stderr, "logicpad: %s is not replaced: another program holds a lock on it\n",
                     shownName(target).c_str());
    return false;
}

// A name typed for Save that names an existing file, other than the one
// Save writes to now, is asked about before that file is replaced.
bool replacingAgreed(const std::string& typed, const std::string& current) {
    struct stat st;
    const std::string target = resolvedPath(typed);
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    if (!current.empty() && resolvedPath(current) == target) return true;
    const int key = diaAsk(replaceQuestion, "Replace it", "Keep it");
    return key == 'y' || key == 'Y';
}

}  // namespace

int fOpen() {
    Editor& ed = editor();
    if (ed.open_flag == 0) ed.filename = getfile().name;
    if (ed.filename.empty()) return 1;
    std::FILE* in = openForReading(ed.filename);
    if (!in) {
        // A name for a file yet to be made stays for the next Save; a folder
        // or a file that cannot be read would only make that Save fail.
        if (errno != ENOENT) ed.filename.clear();
        dia("File could not be Opened");
        return 1;
    }
    bool wasUnsaved = circuitUnsaved(ed.safety, circuitRecords(ed.circuit));
    hidemouse();
    LoadReport report;
    int first = ed.circuit.cktcount;
    readCircuit(in, ed.circuit, report);
    // Each element shows as it comes, as the whole circuit will after rewire.
    for (int k = first; k < ed.circuit.cktcount; ++k) drawOnWorkArea(*ed.circuit.cktStore[k]);
    rewire();
    showmouse();
    bool whole = report.warnings.empty();
    noteRead(ed.safety, ed.filename, in, whole);
    std::fclose(in);
    if (!wasUnsaved) setBaseline(ed.safety, circuitRecords(ed.circuit));
    ed.filename.clear();
    if (report.full)
        dia("Circuit is full");
    else if (!whole)
        dia("Parts of the File could not be Read");
    return 1;
}

bool mayReplace(const std::string& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    return mayWrite(target);
}

bool writeCircuit(const std::string& path) {
    std::string target = resolvedPath(path);
    return mayReplace(target) &&
           writeFileAtomically(target, circuitRecords(editor().circuit), modeForReplacing(target));
}

bool saveCircuit(const std::string& path) {
    const std::string target = resolvedPath(path);
    const std::string text = circuitRecords(editor().circuit);
    // A file another Save made where there was none is locked and kept like
    // any other on the next round.
    for (int round = 0; round < 10; ++round) {
        ReplaceLock lock;
        if (!mayReplace(target) || !lockForSave(target, lock) ||
            (lock.exists() && tooBigToReplace(target, lock.file())))
            return false;
        const Replaced r = replaceKeeping(target, lock, text);
        if (r == Replaced::madeMeanwhile) continue;
        if (r == Replaced::failed) return false;
        noteWritten(editor().safety, target, text);
        circuitSaved(editor().safety, text);
        return true;
    }
    return false;
}

std::string windowTitle() {
    const Editor& ed = editor();
    std::string title = "logicpad";
    if (!ed.filename.empty()) title += " - " + ed.filename;
    if (circuitUnsaved(ed.safety, circuitRecords(ed.circuit))) title += " *";
    return title;
}

void showTitle() { setWindowTitle(windowTitle()); }

int fSave() {
    // Shift held on the button asks for a name even when there is one.
    return saveAsking(shiftHeld() != 0);
}

void saveUnderNewName() { saveAsking(true); }

int saveAsking(bool newName) {
    Editor& ed = editor();
    if (ed.circuit.cktcount == 0) {
        dia("No circuit to Save");
        return 1;
    }
    bool asked = false;
    if (ed.filename.empty() || newName) {
        // A name cancelled, or a replacing refused, saves nothing and leaves
        // the current name as it was (none, when there was none).
        const std::string typed = getfile().name;
        if (typed.empty() || !replacingAgreed(typed, ed.filename)) return 1;
        ed.filename = typed;
        asked = true;
    }
    if (!saveCircuit(ed.filename)) {
        // The next Save asks for a name rather than fail the same way again.
        ed.filename.clear();
        dia("File could not be Saved");
        return asked ? 1 : 0;
    }
    char msg[100];
    std::snprintf(msg, sizeof msg, "Circuit saved in File \"%s\".", ed.filename.c_str());
    dia(msg);
    return 1;
}
