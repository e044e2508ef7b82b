// What the web page's exercise panel and its Copy link ask of the circuit
// on screen, exported to the page (web/contract.js declares each). Every
// answer is computed on a copy of the editor's circuit, connected as a
// saved file is when loaded, so the screen and the store are left as they
// are and the texts are those logicpad-tool prints for the saved file.
#include <string>

#include "analysis/circuit_check.h"
#include "analysis/ports.h"
#include "analysis/reports.h"
#include "analysis/vectors.h"
#include "circuit/circuit_text.h"
#include "editor/check_marks.h"
#include "editor/editor.h"
#include "files/regular_file.h"
#include "platform/web/web_backend.h"

namespace {

// The last answer, kept until the next call: the page copies it at once.
std::string answer;

const char* give(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

Circuit connectedCopy() {
    Circuit copy = editor().circuit;
    copy.connect();
    return copy;
}

// The name check gives the circuit: its file's, as the tool is given a
// path, or a word for one never saved.
std::string circuitName() {
    const std::string& name = editor().filename;
    return name.empty() ? "untitled" : name;
}

}  // namespace

WEB_PAGE_CALL const char* web_table_text() {
    Circuit copy = connectedCopy();
    const Ports ports = namePorts(copy);
    const std::string refused = tableRefusal(ports);
    return give(refused.empty() ? tableText(copy, ports, false) : "No table: " + refused + "\n");
}

WEB_PAGE_CALL const char* web_check_text() { return give(checkText(circuitName(), {}, checkCircuit(connectedCopy()))); }

// "X Y" a line, for each line of web_check_text in its order.
WEB_PAGE_CALL const char* web_check_places() {
    std::string out;
    for (const CheckWarning& w : checkCircuit(connectedCopy()))
        out += std::to_string(w.at.x) + " " + std::to_string(w.at.y) + "\n";
    return give(out);
}

WEB_PAGE_CALL void web_ring_place(int x, int y) { ringPlace(x, y); }

// The test of the circuit against the vector file at `path` in the
// program's file system, or why it cannot be done, as "NAME: why".
WEB_PAGE_CALL const char* web_test_text(const char* path, const char* name) {
    Circuit copy = connectedCopy();
    const Ports ports = namePorts(copy);
    if (const std::string why = portlessReason(ports); !why.empty()) return give("No test: " + why + "\n");
    std::string text, why;
    if (!readRegularFile(path, largestVectorFile, text, why)) return give(std::string(name) + ": " + why + "\n");
    const TestReport report = testReport(copy, ports, text);
    return give(report.error.empty() ? report.text : std::string(name) + ": " + report.error + "\n");
}

// The circuit file Save would write now.
WEB_PAGE_CALL const char* web_circuit_text() { return give(circuitRecords(editor().circuit)); }
