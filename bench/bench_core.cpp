// What the editor's own work costs on a circuit that fills the store: the
// connection inference with its repaint (on a small circuit too), one
// run-mode evaluation pass, one step of a drag, loading and saving the
// circuit file, and undo and redo with what their history of 1,000 steps
// holds.
//
// Everything runs on the headless back end, so the figures are the
// program's drawing and bookkeeping alone; putting frames on a real screen
// is measured separately, on the window.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "circuit/circuit_text.h"
#include "editor/edit_keys.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/file_actions.h"
#include "editor/runmode.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "safety/state_folder.h"

namespace {

std::string record(int kind, int x, int y, int n) {
    return std::to_string(kind) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(n) + "\n";
}

// 100 switches in ten rows of ten, each with an LED on its output pin: the
// store's limits of 200 elements, 100 LEDs and 100 switches all reached.
std::string pairsCircuit() {
    std::string s;
    for (int i = 0; i < 100; ++i) {
        int x = 80 + 40 * (i % 10), y = 60 + 20 * (i / 10);
        s += record(kindSwitch, x, y, 0) + record(kindLed, x - 15, y, 1);
    }
    return s;
}

// Ten rows of a switch, 18 NOT gates and an LED, each pin on the next, so an
// evaluation pass walks ten chains of 18 gates.
std::string chainsCircuit() {
    std::string s;
    for (int row = 0; row < 10; ++row) {
        int y = 40 + 40 * row, x = 560;
        s += record(kindSwitch, x, y, 0);
        x -= 30;  // the first NOT's input pin on the switch's output pin
        for (int k = 0; k < 18; ++k, x -= 25) s += record(kindNot, x, y, 1);
        s += record(kindLed, x + 15, y, 1);  // on the last NOT's output pin
    }
    return s;
}

// 200 AND gates of 20 inputs each: the most pin tests the store can ask of
// the connection inference (200 x 199 pairs, 20 pins each).
std::string wideGatesCircuit() {
    std::string s;
    for (int i = 0; i < 200; ++i) s += record(kindAnd, 120 + 20 * (i % 20), 110 + 20 * (i / 20), 20);
    return s;
}

// The half adder of examples/ with two of its eight wires: the size of a
// circuit someone is still drawing, where a repaint is mostly the work
// area's background, frame and dots.
std::string smallCircuit() {
    return "6 300 100 0\n6 300 150 0\n2 200 100 2\n1 200 150 2\n0 200 200 2\n0 120 125 2\n"
           "7 0 0 1\n285 100 210 95\n7 0 0 1\n285 150 210 105\n5 105 125 1\n5 185 200 1\n";
}

struct Circuit {
    const char* name;
    std::string (*records)();
    int elements;
};

const Circuit circuits[] = {
    {"100 switches + 100 LEDs", pairsCircuit, 200},
    {"10 chains of 18 NOTs", chainsCircuit, 200},
    {"200 AND gates, 20 inputs", wideGatesCircuit, 200},
    {"half adder, 10 elements", smallCircuit, 10},
};

std::string scratchFolder() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/logicpad-bench-XXXXXX";
        if (!::mkdtemp(tmpl)) std::abort();
        return std::string(tmpl);
    }();
    return dir;
}

std::string circuitFile(int which) {
    std::string path = scratchFolder() + "/circuit" + std::to_string(which);
    if (!std::filesystem::exists(path)) {
        std::FILE* out = std::fopen(path.c_str(), "w");
        std::string text = circuits[which].records();
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    return path;
}

int loadInto(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "r");
    LoadReport report;
    readCircuit(in, editor().circuit, report);
    std::fclose(in);
    return report.loaded;
}

// The store holds exactly this circuit, connected, as after an Open.
void useCircuit(benchmark::State& state) {
    int which = int(state.range(0));
    editor().circuit.release();
    int loaded = loadInto(circuitFile(which));
    rewire();
    state.SetLabel(circuits[which].name);
    if (loaded != circuits[which].elements) state.SkipWithError("the circuit did not load whole");
}

void BM_Rewire(benchmark::State& state) {
    useCircuit(state);
    for (auto _ : state) rewire();
}

void BM_EvaluationPass(benchmark::State& state) {
    useCircuit(state);
    fRun();
    Editor& ed = editor();
    for (int i = 0; i < ed.circuit.switchcount; i += 2) ed.circuit.switchStore[i]->toggle();
    for (auto _ : state) evaluationPass();
    fStop();
}

// Holds the button down and moves the pointer five pixels to and fro, one
// grid step per poll, for as many polls as it is given; then lets go.
class ToAndFro : public Backend {
public:
    ToAndFro(int x, int y) : x0(x), y0(y) {}
    bool open(Framebuffer&) override { return true; }
    void close() override {}
    void pump(Framebuffer&, const InputState& input, EventQueue& events) override {
        if (steps == 0) {
            events.pushButtons(0, input.x, input.y);
            return;
        }
        --steps;
        events.pushMove(input.x == x0 ? x0 + 5 : x0, y0);
    }
    int steps = 0;

private:
    int x0, y0;
};

// Each step of a drag erases the element, redraws the frame and the dot grid
// and draws every element again; fMove does that once per grid step.
void BM_DragStep(benchmark::State& state) {
    constexpr int stepsPerDrag = 100;
    useCircuit(state);
    Editor& ed = editor();
    int last = ed.circuit.cktcount - 1;
    Gate& g = *ed.circuit.cktStore[last];
    ToAndFro pointer(g.ox, g.oy);
    Backend* saved = platform().backend;
    platform().backend = &pointer;
    InputState& in = platform().input;
    for (auto _ : state) {
        in.x = g.ox;
        in.y = g.oy;
        in.buttons = 1;
        pointer.steps = stepsPerDrag;
        fMove(last);
    }
    platform().backend = saved;
    state.counters["per_step"] = benchmark::Counter(double(stepsPerDrag) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    rewire();
}

void BM_Load(benchmark::State& state) {
    useCircuit(state);
    std::string path = circuitFile(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        editor().circuit.release();
        state.ResumeTiming();
        benchmark::DoNotOptimize(loadInto(path));
    }
}

// With the records flushed to the disk before the rename, as every save does.
void BM_Save(benchmark::State& state) {
    useCircuit(state);
    std::string path = scratchFolder() + "/saved";
    for (auto _ : state)
        if (!writeCircuit(path)) state.SkipWithError("the save failed");
}

// What every poll of an input loop costs at most every 40 ms while the
// editor runs: the records Save would write, compared with the baseline.
void BM_RecoveryCheck(benchmark::State& state) {
    useCircuit(state);
    std::string baseline = circuitRecords(editor().circuit);
    for (auto _ : state) benchmark::DoNotOptimize(circuitRecords(editor().circuit) == baseline);
}

// The window's title, worked out at the end of every pass in which a press,
// a release or a key came: the records compared with the baseline.
void BM_WindowTitle(benchmark::State& state) {
    useCircuit(state);
    for (auto _ : state) benchmark::DoNotOptimize(windowTitle());
}

// Rewriting the recovery file in the state folder: the same atomic write as
// a Save, at most about once a second while the circuit changes.
void BM_RecoveryWrite(benchmark::State& state) {
    useCircuit(state);
    SafetyNet net;
    std::string path = keepInStateFolder("unsaved-bench", circuitRecords(editor().circuit), net);
    if (path.empty()) state.SkipWithError("the state folder cannot be written");
    for (auto _ : state)
        if (!rewriteInStateFolder(path, circuitRecords(editor().circuit), net)) state.SkipWithError("the write failed");
}

// A history of 1,000 steps, each moving one element 5 pixels to the
// right, the elements in turn; returns the bytes it took on the heap.
double fillHistory() {
    Editor& ed = editor();
    ed.history = History();
    const std::size_t before = mallinfo2().uordblks;
    ed.history.start(ed.circuit);
    for (int i = 0; i < int(undoSteps); ++i) {
        Gate& g = *ed.circuit.cktStore[i % ed.circuit.cktcount];
        g.setPosition(g.ox + 5, g.oy);
        noteStep(currentSelection());
    }
    return double(mallinfo2().uordblks - before);
}

// Ctrl+Z then Ctrl+Y at the end of a full history, each putting the copy
// back and repainting the work area, as the keys do.
void BM_UndoRedo(benchmark::State& state) {
    useCircuit(state);
    const double bytes = fillHistory();
    for (auto _ : state) {
        undoStep();
        redoStep();
    }
    state.counters["per_key"] =
        benchmark::Counter(2.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["history_MB"] = bytes / 1e6;
    editor().history = History();
}

// The same without the repaint: the circuit copied back alone.
void BM_UndoRedoCopyOnly(benchmark::State& state) {
    useCircuit(state);
    fillHistory();
    Editor& ed = editor();
    Selected then;
    for (auto _ : state) {
        ed.history.undo(ed.circuit, then);
        ed.history.redo(ed.circuit, then);
    }
    state.counters["per_key"] =
        benchmark::Counter(2.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ed.history = History();
    rewire();
}

BENCHMARK(BM_Rewire)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluationPass)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecoveryCheck)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecoveryWrite)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowTitle)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedo)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoCopyOnly)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands for a back end with no screen and no input.
class NoScreen : public Backend {
public:
    bool open(Framebuffer&) override { return true; }
    void close() override {}
    void pump(Framebuffer&, const InputState&, EventQueue&) override {}
};

int main(int argc, char** argv) {
    // The state folder of the recovery benchmark lies in the scratch folder.
    ::setenv("XDG_STATE_HOME", scratchFolder().c_str(), 1);
    NoScreen backend;
    resetPlatform(&backend);
    int gd = 0, gm = 0;
    initgraph(&gd, &gm, ".");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    editor().circuit.release();
    closegraph();
    std::filesystem::remove_all(scratchFolder());
    return 0;
}
