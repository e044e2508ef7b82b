// libFuzzer target for the circuit file reader: any bytes, loaded into a
// fresh editor, must give a store that keeps its invariants, connects by the
// pin rule after a rewire, survives an evaluation pass, and reads back to
// the same store once written out again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "circuit/circuit_text.h"
#include "digital/gate.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/runmode.h"
#include "platform/platform.h"
#include "support/session.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "fuzz_loader: %s\n", why.c_str());
    std::abort();
}

// Opens the bytes as a stream; an empty input reads as an empty file.
std::FILE* streamOf(const uint8_t* data, std::size_t size) {
    if (size == 0) return std::fopen("/dev/null", "r");
    return fmemopen(const_cast<uint8_t*>(data), size, "r");
}

// Loads the bytes into a fresh editor and returns what it made of them.
LoadReport load(const uint8_t* data, std::size_t size) {
    resetPlatform(nullptr);
    resetEditor();
    std::FILE* in = streamOf(data, size);
    if (!in) fail("could not open the input as a stream");
    LoadReport report;
    readCircuit(in, editor().circuit, report);
    std::fclose(in);
    return report;
}

void checkLoaded(const LoadReport& report) {
    const Editor& ed = editor();
    if (report.loaded != ed.circuit.cktcount) fail("report counts " + std::to_string(report.loaded) + " elements");
    if (ed.circuit.cktcount > maxElements || ed.circuit.ledcount > maxLeds || ed.circuit.switchcount > maxSwitches)
        fail("store past its capacity");
    for (int k = 0; k < ed.circuit.cktcount; ++k) {
        const Gate* g = ed.circuit.cktStore[k];
        if (!isKind(g->type)) fail("element of kind " + std::to_string(g->type));
        if (!numberFits(g->kind(), g->n))
            fail(std::string(g->kind().word) + " with the number " + std::to_string(g->n));
    }
    if (std::string why = storeProblems(); !why.empty()) fail("store: " + why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    LoadReport report = load(data, size);
    checkLoaded(report);
    rewire();
    if (std::string why = inputListProblems(); !why.empty()) fail("after rewire: " + why);
    evaluationPass();

    // What was loaded, written out and read again, is the same store, and so
    // is a copy of it.
    const std::string first = storeAsRecords();
    const Circuit copy = editor().circuit;
    load(reinterpret_cast<const uint8_t*>(first.data()), first.size());
    if (storeAsRecords() != first) fail("a written store reads back differently");
    if (!(editor().circuit == copy)) fail("a copy of the store differs from the store read back");
    editor().circuit.release();
    return 0;
}
