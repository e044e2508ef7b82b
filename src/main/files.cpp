#include "main/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "dia/dia.h"
#include "main/editing.h"
#include "main/editor.h"
#include "main/recovery.h"
#include "main/replaced.h"
#include "main/store.h"
#include "mouse/mouse.h"
#include "platform/platform.h"

namespace {

// Reads decimal numbers separated by any run of blanks and line breaks,
// keeping count of lines so that a warning can say where a record was.
class NumberReader {
public:
    explicit NumberReader(std::FILE* in) : in(in) {}

    // outOfRange: a number that a 16-bit field cannot hold; `lastNumber`
    // then has its text.
    enum Result { ok, end, bad, outOfRange };

    Result next(int& value) {
        int ch = skipBlanks();
        tokenLine = line;
        if (ch == EOF) return end;
        long v = 0;
        bool negative = ch == '-';
        lastNumber.clear();
        if (ch == '-' || ch == '+') {
            lastNumber += char(ch);
            ch = std::fgetc(in);
        }
        if (!std::isdigit(ch)) return bad;
        for (; std::isdigit(ch); ch = std::fgetc(in)) {
            if (lastNumber.size() < shownDigits)
                lastNumber += char(ch);
            else if (lastNumber.size() == shownDigits)
                lastNumber += "...";
            v = v > 32768 ? v : v * 10 + (ch - '0');
        }
        if (ch != EOF) std::ungetc(ch, in);
        if (negative) v = -v;
        if (v < -32768 || v > 32767) return outOfRange;
        value = int(v);
        return ok;
    }

    std::string lastNumber;
    int line = 1;
    int tokenLine = 1;  // the line the last number (or non-number) began on

private:
    int skipBlanks() {
        int ch = std::fgetc(in);
        while (ch != EOF && std::isspace(ch)) {
            if (ch == '\n') ++line;
            ch = std::fgetc(in);
        }
        return ch;
    }

    // A number too long to be shown whole in a warning is cut here.
    static constexpr std::size_t shownDigits = 20;
    std::FILE* in;
};

std::string at(int line) { return "line " + std::to_string(line) + ": "; }

// Only the first warnings are kept word for word: a file of a million bad
// records should not make a million lines of complaint.
constexpr std::size_t warningsKept = 100;

// The warning that says where loading stopped is always kept.
void warn(LoadReport& report, int line, const std::string& what, bool stopping = false) {
    if (stopping || report.warnings.size() < warningsKept)
        report.warnings.push_back(at(line) + what);
    else
        ++report.unlisted;
}

// Reads `count` numbers. A clean end before the first is `end`; anything
// else short of all of them is `bad`.
NumberReader::Result readNumbers(NumberReader& r, int* v, int count, int* firstLine = nullptr) {
    for (int i = 0; i < count; ++i) {
        NumberReader::Result res = r.next(v[i]);
        if (i == 0 && firstLine) *firstLine = r.tokenLine;
        if (res == NumberReader::ok) continue;
        if (res == NumberReader::outOfRange) return res;
        return res == NumberReader::end && i == 0 ? NumberReader::end : NumberReader::bad;
    }
    return NumberReader::ok;
}

std::string outOfRange(const NumberReader& r) {
    return r.lastNumber + " is out of range (-32768 to 32767); loading stopped";
}

Gate* elementFor(const int* rec, NumberReader& r, int line, LoadReport& report, bool& stop) {
    int kind = rec[0], n = rec[3];
    if (kind < 0 || kind > kindConnector) {
        warn(report, line, "skipped a record of unknown kind " + std::to_string(kind));
        return nullptr;
    }
    int ends[4] = {0, 0, 0, 0};
    if (kind == kindConnector) {
        NumberReader::Result res = readNumbers(r, ends, 4);
        if (res != NumberReader::ok) {
            warn(report, res == NumberReader::outOfRange ? r.tokenLine : line,
                 res == NumberReader::outOfRange ? outOfRange(r)
                                                 : "a wire without its four end numbers; loading stopped",
                 true);
            stop = true;
            return nullptr;
        }
    }
    if (kind <= kindNor && (n < 1 || n > maxInputs)) {
        warn(report, line, "skipped a gate with " + std::to_string(n) + " inputs (1 to 20 allowed)");
        return nullptr;
    }
    if (!storeHasRoom(kind)) {
        warn(report, line, "the circuit is full; loading stopped", true);
        report.full = true;
        stop = true;
        return nullptr;
    }
    Gate* g = makeGate(kind, n);
    if (kind == kindConnector) {
        auto* c = static_cast<Connector*>(g);
        c->setIn(ends[0], ends[1]);
        c->setOut(ends[2], ends[3]);
    }
    return g;
}

}  // namespace

void readCircuit(std::FILE* in, LoadReport& report) {
    NumberReader r(in);
    for (;;) {
        int rec[4];
        int line = r.line;
        NumberReader::Result res = readNumbers(r, rec, 4, &line);
        if (res == NumberReader::end) return;
        if (res == NumberReader::outOfRange) {
            warn(report, r.tokenLine, outOfRange(r), true);
            return;
        }
        if (res == NumberReader::bad) {
            warn(report, line, "a record that cannot be read whole; loading stopped", true);
            return;
        }
        bool stop = false;
        Gate* g = elementFor(rec, r, line, report, stop);
        if (stop) return;
        if (!g) continue;
        appendGate(g);
        g->setPosition(rec[1], rec[2]);
        g->draw(1);
        ++report.loaded;
    }
}

// A folder opens for reading here but gives nothing to read; it is no more
// a circuit file than a name that does not exist.
std::FILE* openForReading(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "r");
    struct stat st;
    if (in && ::fstat(::fileno(in), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(in);
        errno = EISDIR;
        return nullptr;
    }
    return in;
}

int fOpen() {
    Editor& ed = editor();
    if (ed.open_flag == 0) ed.filename = getfile().name;
    if (ed.filename.empty()) return 1;
    std::FILE* in = openForReading(ed.filename);
    if (!in) {
        dia("File could not be Opened");
        return 1;
    }
    bool wasUnsaved = circuitUnsaved();
    hidemouse();
    LoadReport report;
    readCircuit(in, report);
    rewire();
    showmouse();
    bool whole = report.warnings.empty();
    noteRead(ed.filename, in, whole);
    std::fclose(in);
    if (!wasUnsaved) setBaseline(circuitRecords());
    ed.filename.clear();
    if (report.full)
        dia("Circuit is full");
    else if (!whole)
        dia("Parts of the File could not be Read");
    return 1;
}

int countElements(std::FILE* in) {
    NumberReader r(in);
    int count = 0, rec[4], ends[4];
    while (readNumbers(r, rec, 4) == NumberReader::ok) {
        if (rec[0] == kindConnector && readNumbers(r, ends, 4) != NumberReader::ok) break;
        if (rec[0] >= 0 && rec[0] <= kindConnector) ++count;
    }
    return count;
}

namespace {

// Saving through a link replaces the file it points to, not the link.
std::string resolvedTarget(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string s = real;
    std::free(real);
    return s;
}

// A file that could not be opened for writing is not replaced by a rename
// either: the rename needs only the folder's permission, and would otherwise
// overwrite a file its owner made read-only.
bool mayWrite(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    ::close(fd);
    return true;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode a new file gets: that of the file it replaces, or the usual one.
mode_t modeFor(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The rename is on disk only once the folder that holds the name is.
bool flushFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The data of a write goes into a file that has no name until it is whole
// and on disk, so that a process killed in the middle of a write leaves
// nothing behind: only the moment between its link and the rename is
// exposed. A file system that cannot make a file without a name gets a
// named temporary file instead.
int unnamedFile(const std::string& folder) { return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); }

bool linkTemporary(int fd, const std::string& folder, std::string& temp) {
    static unsigned counter = 0;
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int tries = 0; tries < 100; ++tries) {
        temp = folder + "/.logicpad-save-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) break;
    }
    temp.clear();
    return false;
}

bool fill(int fd, const std::string& bytes, mode_t mode) {
    return ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
}

// Writes `bytes` flushed to disk into a temporary file of `folder`, named in
// `temp` (empty when no file was left to remove).
bool writeTemporary(const std::string& folder, const std::string& bytes, mode_t mode, std::string& temp) {
    temp.clear();
    int fd = unnamedFile(folder);
    if (fd >= 0) {
        bool ok = fill(fd, bytes, mode) && linkTemporary(fd, folder, temp);
        int why = errno;
        ok = ::close(fd) == 0 && ok;
        if (ok) return true;
        if (!temp.empty()) ::unlink(temp.c_str());
        temp.clear();
        errno = why;
        // A full disk or a size limit fails the same way by either road.
        if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT) return false;
    }
    temp = folder + "/.logicpad-save-XXXXXX";
    fd = ::mkstemp(temp.data());
    if (fd < 0) {
        temp.clear();
        return false;
    }
    bool ok = fill(fd, bytes, mode);
    int why = errno;
    ok = ::close(fd) == 0 && ok;
    errno = why;
    return ok;
}

}  // namespace

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

std::string circuitRecords() {
    const Editor& ed = editor();
    std::string out;
    char line[64];
    for (int k = 0; k < ed.cktcount; ++k) {
        const Gate* g = ed.cktStore[k];
        std::snprintf(line, sizeof line, "%d %d %d %d\n", g->type, g->ox, g->oy, g->n);
        out += line;
        if (g->type != kindConnector) continue;
        std::snprintf(line, sizeof line, "%d %d %d %d\n", g->startx, g->starty, g->endx, g->endy);
        out += line;
    }
    return out;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode) {
    std::string folder = folderOf(path), temp;
    bool ok = writeTemporary(folder, bytes, mode, temp) && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        int why = errno;
        if (!temp.empty()) ::unlink(temp.c_str());
        errno = why;
        return false;
    }
    // The new file is in place whatever the flush says; a folder that cannot
    // be flushed is no reason to call the write failed.
    flushFolder(folder);
    platformFileWritten(path.c_str());
    return true;
}

std::string saveTarget(const std::string& path) { return resolvedTarget(path); }

bool mayReplace(const std::string& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    return mayWrite(target);
}

bool writeCircuit(const std::string& path) {
    std::string target = saveTarget(path);
    return mayReplace(target) && writeFileAtomically(target, circuitRecords(), modeFor(target));
}

bool saveCircuit(const std::string& path) {
    std::string target = saveTarget(path);
    if (!mayReplace(target) || !keepOldContents(target)) return false;
    std::string text = circuitRecords();
    if (!writeFileAtomically(target, text, modeFor(target))) return false;
    noteWritten(target, text);
    setBaseline(text);
    return true;
}

int fSave() {
    Editor& ed = editor();
    if (ed.cktcount == 0) {
        dia("No circuit to Save");
        return 1;
    }
    bool asked = false;
    if (ed.filename.empty()) {
        ed.filename = getfile().name;
        asked = true;
    }
    if (ed.filename.empty()) return 1;
    if (!saveCircuit(ed.filename)) {
        dia("File could not be Saved");
        return asked ? 1 : 0;
    }
    char msg[100];
    std::snprintf(msg, sizeof msg, "Circuit saved in File \"%s\".", ed.filename.c_str());
    dia(msg);
    return 1;
}
