#include "circuit/circuit_text.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "circuit/shown_name.h"
#include "files/regular_file.h"

namespace {

// Every number of a record lands in a 16-bit field.
constexpr long fieldLowest = std::numeric_limits<int16_t>::min();
constexpr long fieldHighest = std::numeric_limits<int16_t>::max();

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
            v = v > -fieldLowest ? v : v * 10 + (ch - '0');
        }
        if (ch != EOF) std::ungetc(ch, in);
        if (negative) v = -v;
        if (v < fieldLowest || v > fieldHighest) return outOfRange;
        value = int(v);
        return ok;
    }

    // Whether the next thing past the blanks is a letter, which no record
    // starts with: the names that follow the records.
    bool atWord() {
        int ch = skipBlanks();
        tokenLine = line;
        if (ch != EOF) std::ungetc(ch, in);
        return std::isalpha(ch);
    }

    // The next run of characters up to a blank or line break, cut at
    // `longest` (the rest of it is still read past); empty at the end.
    std::string word(std::size_t longest) {
        int ch = skipBlanks();
        tokenLine = line;
        std::string w;
        for (; ch != EOF && !std::isspace(ch); ch = std::fgetc(in))
            if (w.size() <= longest) w += char(ch);
        if (ch != EOF) std::ungetc(ch, in);
        return w;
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
    return r.lastNumber + " is out of range (" + std::to_string(fieldLowest) + " to " + std::to_string(fieldHighest) +
           "); loading stopped";
}

Gate* elementFor(const Circuit& circuit, const int* rec, NumberReader& r, int line, LoadReport& report, bool& stop) {
    int kind = rec[0], n = rec[3];
    if (!isKind(kind)) {
        warn(report, line, "skipped a record of unknown kind " + std::to_string(kind));
        return nullptr;
    }
    int ends[4] = {0, 0, 0, 0};
    const bool wire = kindOf(kind).hasEnds();
    if (wire) {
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
    const KindInfo& k = kindOf(kind);
    if (!numberFits(k, n)) {
        warn(report, line,
             "skipped " + std::string(k.asks->recordBefore) + std::to_string(n) + k.asks->recordAfter + " (" +
                 std::to_string(k.asks->least) + " to " + std::to_string(k.asks->most) + " allowed)");
        return nullptr;
    }
    if (!circuit.hasRoom(kind)) {
        warn(report, line, "the circuit is full; loading stopped", true);
        report.full = true;
        stop = true;
        return nullptr;
    }
    Gate* g = makeGate(kind, n);
    if (wire) {
        auto* c = static_cast<Connector*>(g);
        c->setIn(ends[0], ends[1]);
        c->setOut(ends[2], ends[3]);
    }
    return g;
}

// The word that starts each line of a name, after the records.
constexpr const char* nameWord = "name";

// A word is read only as long as a name can be, and a little longer so that
// a name too long is seen to be one.
constexpr std::size_t wordKept = 20;

std::string shown(const std::string& word) { return word.size() > wordKept ? word.substr(0, wordKept) + "..." : word; }

// Gives element `number` (counting the file's records from 1) its name, or
// says why the line is passed over.
void nameElement(const std::vector<Gate*>& byRecord, int number, const std::string& name, int line,
                 LoadReport& report) {
    const std::string which = "element " + std::to_string(number);
    if (!isValidName(name)) {
        warn(report, line, "skipped the name " + quotedName(shown(name)) + ": a name is 1 to 8 letters, digits or _");
        return;
    }
    Gate* g = number >= 1 && number <= int(byRecord.size()) ? byRecord[number - 1] : nullptr;
    if (!g) {
        warn(report, line, "skipped the name " + name + ": the file has no " + which);
        return;
    }
    if (!g->kind().nameable) {
        warn(report, line,
             "skipped the name " + name + ": " + which + " is not a switch, a clock, an LED or a display");
        return;
    }
    if (!g->name.empty()) {
        warn(report, line, "skipped the name " + name + ": " + which + " is named " + g->name + " already");
        return;
    }
    g->name = name;
}

// The lines "name N NAME" that follow the records, to the end of the file.
// A word other than "name" where a record should begin is what it always
// was, a record that cannot be read.
void readNames(NumberReader& r, const std::vector<Gate*>& byRecord, LoadReport& report) {
    for (bool first = true;; first = false) {
        const std::string keyword = r.word(wordKept);
        if (keyword.empty()) return;
        const int line = r.tokenLine;
        int number = 0;
        if (keyword != nameWord || r.next(number) != NumberReader::ok) {
            warn(report, line,
                 first && keyword != nameWord ? "a record that cannot be read whole; loading stopped"
                                              : "a line that is not \"name NUMBER NAME\"; loading stopped",
                 true);
            return;
        }
        const std::string name = r.word(wordKept);
        if (name.empty()) {
            warn(report, line, "a name line without its name; loading stopped", true);
            return;
        }
        nameElement(byRecord, number, name, line, report);
    }
}

}  // namespace

void readCircuit(std::FILE* in, Circuit& circuit, LoadReport& report) {
    NumberReader r(in);
    // The element each record of the file made, nullptr for a record passed
    // over, so that the names find theirs.
    std::vector<Gate*> byRecord;
    for (;;) {
        int rec[4];
        int line = r.line;
        if (r.atWord()) {
            readNames(r, byRecord, report);
            return;
        }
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
        Gate* g = elementFor(circuit, rec, r, line, report, stop);
        if (stop) return;
        byRecord.push_back(g);
        if (!g) continue;
        circuit.append(g);
        g->setPosition(rec[1], rec[2]);
        ++report.loaded;
    }
}

// Only a regular file is a circuit file: a folder gives nothing to read,
// and a FIFO or a device would hold the editor for as long as it pleased.
std::FILE* openForReading(const std::string& path, std::string& why) {
    int fd = openRegularFile(path, why);
    if (fd < 0) return nullptr;
    std::FILE* in = ::fdopen(fd, "r");
    if (!in) {
        why = std::strerror(errno);
        ::close(fd);
    }
    return in;
}

std::FILE* openForReading(const std::string& path) {
    std::string why;
    return openForReading(path, why);
}

int countElements(std::FILE* in) {
    NumberReader r(in);
    int count = 0, rec[4], ends[4];
    while (readNumbers(r, rec, 4) == NumberReader::ok) {
        if (isKind(rec[0]) && kindOf(rec[0]).hasEnds() && readNumbers(r, ends, 4) != NumberReader::ok) break;
        if (isKind(rec[0])) ++count;
    }
    return count;
}

std::string circuitRecords(const Circuit& circuit) {
    std::string out;
    char line[64];
    for (int k = 0; k < circuit.cktcount; ++k) {
        const Fields f = fieldsOf(*circuit.cktStore[k]);
        std::snprintf(line, sizeof line, "%d %d %d %d\n", f.type, f.place.ox, f.place.oy, f.n);
        out += line;
        if (!kindOf(f.type).hasEnds()) continue;
        std::snprintf(line, sizeof line, "%d %d %d %d\n", f.place.startx, f.place.starty, f.place.endx, f.place.endy);
        out += line;
    }
    // The names come last, so that a reader of bare records stops at them
    // having read every element.
    for (int k = 0; k < circuit.cktcount; ++k) {
        const Gate* g = circuit.cktStore[k];
        if (!g->name.empty()) out += std::string(nameWord) + " " + std::to_string(k + 1) + " " + g->name + "\n";
    }
    return out;
}
