/*
 * Turns a finished grading run into one string, either JSON or JUnit XML, and leaves the writing
 * to the caller. Text taken from paths, headers, reasons and warnings goes through jsonString or
 * xmlText, and both read it one character at a time with decode, so odd bytes cannot spoil the
 * report. countsOf adds up the run for the totals of both forms. Failing rows hold their values as
 * strings of characters, which are matched by position to the header words: inputs first, then
 * outputs. run.vectors is dereferenced for the circuits, so it must be set whenever there are
 * results.
 */
#include "tool/grade_report.h"

#include <cstdint>
#include <cstdio>

#include "analysis/likely_cause.h"
#include "tool/rule_options.h"

namespace {

// The code point of the UTF-8 sequence at text[at] and its length, or
// length 0 when the bytes there are no valid sequence. File names are bytes;
// the reports must be valid UTF-8, so a byte that is not is shown as U+FFFD.
struct CodePoint {
    // Meaningful only when length is not 0; a failed decode leaves both at 0.
    uint32_t value = 0;
    std::size_t length = 0;
};

// Needs at < text.size(), since the first byte is read unchecked. For the bytes c3 a9 the length
// is 2, the first byte gives 0xc3 & 0x1f = 3, and the second makes it 3 << 6 | 0x29 = 0xe9,
// returned with length 2.
CodePoint decode(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return uint32_t(static_cast<unsigned char>(text[k])); };
    const uint32_t first = byte(at);
    if (first < 0x80) return {first, 1};
    // Continuation bytes (0x80 to 0xbf) cannot start a sequence, and 0xc0 and 0xc1 could only
    // start an overlong one, so they get 0. Bytes from 0xf5 up fall through to 3 here, which is
    // why the next line tests for them again.
    std::size_t length = first >= 0xf0 && first < 0xf5 ? 4 : first >= 0xe0 ? 3 : first >= 0xc2 && first < 0xe0 ? 2 : 0;
    if (length == 0 || first >= 0xf5 || at + length > text.size()) return {};
    // The mask drops the length marker of the first byte: it is 0x1f for 2 bytes, 0x0f for 3 and
    // 0x07 for 4.
    uint32_t value = first & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xc0) != 0x80) return {};
        value = value << 6 | (byte(at + k) & 0x3f);
    }
    // The smallest value that needs each length. A longer form than needed is refused: e0 80 af
    // decodes to 0x2f, below 0x800. Surrogates and values past 0x10ffff are no characters either.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10ffff || (value >= 0xd800 && value < 0xe000)) return {};
    return {value, length};
}

// U+FFFD as its three UTF-8 bytes, for the XML; jsonString writes it as an escape instead.
const char* replacement = "\xef\xbf\xbd";

}  // namespace

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (std::size_t at = 0; at < s.size();) {
        const CodePoint c = decode(s, at);
        // Only one byte is skipped, so a valid character right after a bad byte is still found: ff
        // 61 becomes the escape followed by a.
        if (c.length == 0) {
            out += "\\ufffd";
            ++at;
            continue;
        }
        if (c.value == '"' || c.value == '\\') {
            out += '\\';
            out += char(c.value);
        } else if (c.value < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c.value));
            out += escaped;
        } else {
            // Everything else is copied as its own UTF-8 bytes, since JSON needs no escapes beyond
            // the quote, the backslash and the control characters below 0x20.
            out.append(s, at, c.length);
        }
        at += c.length;
    }
    return out + "\"";
}

namespace {

// XML 1.0 cannot carry most control characters even as references.
bool xmlAllows(uint32_t c) { return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c != 0xfffe && c != 0xffff); }

// XML readers turn a line break or a tab in an attribute into a space, and
// a carriage return anywhere into a line break; as character references
// they come through as they are.
const char* characterReference(uint32_t c, bool inAttribute) {
    if (c == '\r') return "&#13;";
    if (!inAttribute) return nullptr;
    return c == '\n' ? "&#10;" : c == '\t' ? "&#9;" : nullptr;
}

std::string xmlText(const std::string& s, bool inAttribute = false) {
    std::string out;
    for (std::size_t at = 0; at < s.size();) {
        const CodePoint c = decode(s, at);
        if (c.length == 0 || !xmlAllows(c.value)) {
            out += replacement;
            // A valid character that XML forbids is skipped whole and gives one U+FFFD, while
            // invalid bytes give one each. The step is never 0, so the loop ends.
            at += c.length ? c.length : 1;
            continue;
        }
        // Comes before the switch, whose default would copy a carriage return raw. In element text
        // a line break or tab gets no reference and is copied by that default.
        if (const char* ref = characterReference(c.value, inAttribute)) {
            out += ref;
            at += c.length;
            continue;
        }
        switch (c.value) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out.append(s, at, c.length);
        }
        at += c.length;
    }
    return out;
}

// The leading space lets calls be joined straight after a tag name or after each other. Only the
// value is escaped; the name must already be a valid XML name, as the literals passed here are.
std::string attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + xmlText(value, true) + "\"";
}

struct Counts {
    int passed = 0, failed = 0, notGraded = 0;
    double seconds = 0;
};

// Each comparison adds 0 or 1, and a result has one status, so the three counts together equal the
// number of results.
Counts countsOf(const GradeRun& run) {
    Counts c;
    for (const GradeResult& r : run.results) {
        c.passed += r.status == GradeResult::passed;
        c.failed += r.status == GradeResult::failed;
        c.notGraded += r.status == GradeResult::notGraded;
        c.seconds += r.seconds;
    }
    return c;
}

// {"S1": "1", "S2": "0"}: the header's words from `first` on with a value
// each.
std::string portValues(const Vectors& v, std::size_t first, const std::string& values) {
    std::string out = "{";
    // v.words needs at least first + values.size() entries. With first 2 and values "01", words[2]
    // is paired with "0" and words[3] with "1".
    for (std::size_t c = 0; c < values.size(); ++c)
        out += (c ? ", " : "") + jsonString(v.words[first + c]) + ": " + jsonString(std::string(1, values[c]));
    return out + "}";
}

std::string jsonFailure(const Vectors& v, const RowFailure& f) {
    // The outputs' words start right after the inputs' words, so the number of input values is
    // also the offset for both the expected and the found outputs.
    const std::size_t ins = f.inputs.size();
    return "{\"line\": " + std::to_string(f.line) + ", \"inputs\": " + portValues(v, 0, f.inputs) +
           ", \"expected\": " + portValues(v, ins, f.expected) + ", \"got\": " + portValues(v, ins, f.found) + "}";
}

std::string jsonCircuit(const Vectors& v, const GradeResult& r, bool rules) {
    std::string out = "    {\"path\": " + jsonString(r.path) + ", \"status\": " + jsonString(statusName(r.status)) +
                      ", \"passed\": " + std::to_string(r.rowsPassed) + ", \"failed\": " + std::to_string(r.rowsFailed);
    // The optional keys are left out rather than written empty, so a reader must test for reason,
    // cause and causeSearch before using them.
    if (r.status == GradeResult::notGraded) out += ", \"reason\": " + jsonString(r.reason);
    if (!r.cause.empty()) out += ", \"cause\": " + jsonString(r.cause);
    if (r.causeStopped) out += ", \"causeSearch\": " + jsonString(causeNote(r.cause, true));
    out += ",\n     \"failures\": [";
    for (std::size_t k = 0; k < r.failures.size(); ++k)
        out += (k ? ",\n        " : "\n        ") + jsonFailure(v, r.failures[k]);
    // An empty list closes on the same line as [], a filled one on a line of its own.
    out += r.failures.empty() ? "]" : "\n     ]";
    out += ",\n     \"warnings\": [";
    for (std::size_t k = 0; k < r.warnings.size(); ++k) out += (k ? ", " : "") + jsonString(r.warnings[k]);
    out += "],\n     \"checks\": [";
    for (std::size_t k = 0; k < r.checks.size(); ++k) out += (k ? ", " : "") + jsonString(r.checks[k]);
    out += "]";
    // Depends on the exercise and not on the breaches: an empty list says that the rules were
    // kept, a missing key that there were none.
    if (rules) {
        out += ",\n     \"rules\": [";
        for (std::size_t k = 0; k < r.breaches.size(); ++k) out += (k ? ", " : "") + jsonBreach(r.breaches[k]);
        out += "]";
    }
    return out + "}";
}

std::string failureBody(const Vectors& v, const GradeResult& r) {
    std::string text;
    for (const RowFailure& f : r.failures) text += failureText(v, f) + "\n";
    // The result may keep fewer rows than failed. With 12 failed and 5 kept, the text ends with
    // "(the first 5 failing rows of 12)".
    if (std::size_t(r.rowsFailed) > r.failures.size())
        text += "(the first " + std::to_string(r.failures.size()) + " failing rows of " + std::to_string(r.rowsFailed) +
                ")\n";
    return text;
}

// A case's failure or error element; none for a case that passed.
std::string junitResult(const GradeRun& run, const GradeResult& r) {
    if (r.status == GradeResult::passed) return "";
    if (r.status == GradeResult::failed) {
        const std::string note = causeNote(r.cause, r.causeStopped);
        // With 5 rows passed and 3 failed this reads "3 of 8 rows failed", followed by the note on
        // the cause in brackets when there is one.
        const std::string rows = std::to_string(r.rowsFailed) + " of " + std::to_string(r.rowsPassed + r.rowsFailed) +
                                 " rows failed" + (note.empty() ? "" : " (" + note + ")");
        // A rule broken fails the circuit whatever its rows: it comes first.
        std::string message = rows, body;
        // The body lists all breaches, each with its position, ahead of the failing rows; the
        // message attribute names just the first.
        for (const RuleBreach& b : r.breaches)
            body += "(" + std::to_string(b.at.x) + ", " + std::to_string(b.at.y) + "): " + breachText(b) + "\n";
        if (!r.breaches.empty()) message = "breaks a rule: " + breachText(r.breaches.front()) + "; " + rows;
        return "      <failure" + attribute("message", message) +
               attribute("type", r.breaches.empty() ? "vectors" : "rules") + ">" +
               xmlText(body + failureBody(*run.vectors, r)) + "</failure>\n";
    }
    // No rows were checked here, so the body carries the loader's warnings, which can show why.
    std::string body;
    for (const std::string& w : r.warnings) body += w + "\n";
    return "      <error" + attribute("message", "not graded: " + r.reason) + attribute("type", "not graded") + ">" +
           xmlText(body) + "</error>\n";
}

std::string junitCase(const GradeRun& run, const GradeResult& r) {
    std::string out = "    <testcase" + attribute("name", r.path) + attribute("classname", run.vectorsPath) +
                      attribute("time", std::to_string(r.seconds));
    std::string checks;
    for (const std::string& c : r.checks) checks += "check: " + c + "\n";
    // A passed case without findings has no children and closes itself; one with findings still
    // needs the element for its system-out.
    if (r.status == GradeResult::passed && checks.empty()) return out + "/>\n";
    // The result comes before the output, as the schema orders them.
    out += ">\n" + junitResult(run, r);
    if (!checks.empty()) out += "      <system-out>" + xmlText(checks) + "</system-out>\n";
    return out + "    </testcase>\n";
}

}  // namespace

const char* statusName(GradeResult::Status status) {
    switch (status) {
    case GradeResult::passed: return "passed";
    case GradeResult::failed: return "failed";
    default: return "not graded";
    }
}

std::string jsonReport(const GradeRun& run) {
    std::string out = "{\"vectors\": " + jsonString(run.vectorsPath) + ",\n \"circuits\": [";
    for (std::size_t k = 0; k < run.results.size(); ++k)
        out += (k ? ",\n" : "\n") + jsonCircuit(*run.vectors, run.results[k], run.rules);
    const Counts c = countsOf(run);
    out += run.results.empty() ? "],\n" : "\n ],\n";
    // Here "failed" includes the circuits not graded, and "notGraded" says how many of them those
    // are. With 6 passed, 3 failed and 1 not graded it gives failed 4 and notGraded 1, where the
    // JUnit report gives 3 failures and 1 error.
    out += " \"summary\": {\"circuits\": " + std::to_string(run.results.size()) +
           ", \"passed\": " + std::to_string(c.passed) + ", \"failed\": " + std::to_string(c.failed + c.notGraded) +
           ", \"notGraded\": " + std::to_string(c.notGraded) + "}}\n";
    return out;
}

std::string junitReport(const GradeRun& run) {
    const Counts c = countsOf(run);
    // There is a single suite, so the same counts serve both the outer and the inner element. The
    // time is the sum over the circuits, which can exceed the time that passed when several were
    // graded at once.
    const std::string counts = attribute("tests", std::to_string(run.results.size())) +
                               attribute("failures", std::to_string(c.failed)) +
                               attribute("errors", std::to_string(c.notGraded));
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" +
                      attribute("name", "logicpad-tool grade") + counts + attribute("time", std::to_string(c.seconds)) +
                      ">\n";
    out += "  <testsuite" + attribute("name", run.vectorsPath) + counts + attribute("skipped", "0") +
           attribute("time", std::to_string(c.seconds)) + ">\n";
    for (const GradeResult& r : run.results) out += junitCase(run, r);
    return out + "  </testsuite>\n</testsuites>\n";
}

// The position goes into fields of its own, so a script need not parse it out of the text.
std::string jsonBreach(const RuleBreach& b) {
    return "{\"rule\": " + jsonString(b.rule) + ", \"x\": " + std::to_string(b.at.x) +
           ", \"y\": " + std::to_string(b.at.y) + ", \"text\": " + jsonString(b.text) + "}";
}
