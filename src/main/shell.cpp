#include "main/shell.h"

#include <cstdio>
#include <utility>

#include "main/button.h"
#include "main/editing.h"
#include "main/editor.h"
#include "main/file_actions.h"
#include "main/palette.h"
#include "main/recovery.h"
#include "main/runmode.h"
#include "main/screen_layout.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

namespace {

std::function<void()> passHook;

struct Shell {
    Button buttons[commandButtonCount];
    Gate* m_gate[paletteSize] = {};
    int cur = 0, prev = 1;

    // Shutdown releases the samples; this covers a run cut short by an
    // exception (a replay that is stopped).
    ~Shell() { releaseSamples(m_gate); }
};

void createButtons(Shell& s) {
    const char* labels[commandButtonCount] = {"Clear", "Open", "Save", "Run", "Stop"};
    int (*actions[commandButtonCount])() = {fClear, fOpen, fSave, fRun, fStop};
    const ScreenLayout at = screenLayout();
    for (int i = 0; i < commandButtonCount; ++i) {
        s.buttons[i] =
            Button(at.buttonLeft(i), at.buttonTop(), commandButtonWidth, commandButtonHeight, commandButtonColour);
        s.buttons[i].setText(labels[i]);
        s.buttons[i].setFunction(actions[i]);
        s.buttons[i].show(0);
    }
}

void drawFixedScreen() {
    const ScreenLayout at = screenLayout();
    const LayoutBox column = at.paletteColumn();
    setcolor(darkGrey);
    rectangle(column.left, column.top, column.right, column.bottom);
    setcolor(yellow);
    outtextxy(at.paletteHeading().x, at.paletteHeading().y, "GATES");
    drawFrameAndGrid();
    setcolor(darkGrey);
}

void loadCommandLine(int argc, char** argv) {
    Editor& ed = editor();
    ed.open_flag = 1;
    for (int i = 1; i < argc; ++i) {
        ed.filename = argv[i];
        fOpen();
    }
    ed.filename.clear();
    ed.open_flag = 0;
}

// False when there is no screen to work on; the program then ends at once
// rather than run blind.
bool startUp(Shell& s, int argc, char** argv) {
    int gd = 0, gm = 0;
    initgraph(&gd, &gm, ".");
    if (graphresult() != 0) return false;
    createButtons(s);
    drawFixedScreen();
    createSamples(s.m_gate);
    setcolor(brown);
    const Point label = screenLayout().statusLabel();
    outtextxy(label.x, label.y, "Status");
    fStop();
    loadCommandLine(argc, argv);
    startRecovery();
    setWorkAreaViewport(0);
    s.prev = 1;
    s.cur = 0;
    showmouse();
    return true;
}

// The press scan over the placed elements, newest first: the first hit is
// selected and dragged.
void selectAndMove(int mx, int my) {
    Editor& ed = editor();
    for (int k = ed.circuit.cktcount - 1; k >= 0; --k) {
        if (!ed.circuit.cktStore[k]->isInside(mx, my)) continue;
        ed.currGate = k;
        fMove(k);
        rewire();
        return;
    }
}

void handleMaskChange(Shell& s) {
    Editor& ed = editor();
    int mx = mousex(), my = mousey();
    for (Button& b : s.buttons) b.isClicked(mx, my);
    paletteScan(s.m_gate, mx, my, s.cur);
    if (s.cur == 0) return;
    ed.currGate = -1;
    if (ed.run_flag == 0) selectAndMove(mx, my);
    if (ed.run_flag == 1) toggleSwitches(mx, my);
}

// One pass of the event loop; false once Esc has been read.
bool pass(Shell& s) {
    Editor& ed = editor();
    int in = 0;
    pollEvents();
    s.cur = mousebtn();
    if (s.cur != s.prev) handleMaskChange(s);
    s.prev = s.cur;
    if (kbhit()) in = getch();
    if (in == keyEsc) return false;
    // Only single codes are compared: the Delete key's scan code arrives on
    // its own after the 0, and capital S gives the same code; Backspace
    // deletes as well (deletesSelection).
    if (deletesSelection(in) && ed.run_flag == 0) {
        ed.circuit.cktdelete(ed.currGate);
        ed.currGate = -1;  // nothing is selected after a removal
        rewire();
    }
    if (ed.run_flag == 1) evaluationPass();
    if (passHook) passHook();
    return true;
}

void shutDown(Shell& s) {
    // From here on the store is released; no poll may take that for a
    // circuit with nothing unsaved and remove the file just named.
    setPollHook(nullptr);
    finishRecovery();
    releaseSamples(s.m_gate);
    editor().circuit.release();
    closegraph();
}

}  // namespace

void setPassHook(std::function<void()> hook) { passHook = std::move(hook); }

int editorMain(int argc, char** argv) {
    resetEditor();
    Shell s;
    // Unsaved work is kept fresh from every input loop's poll, drags and
    // dialogs included; no poll outlives this run of the editor.
    setPollHook(keepRecoveryFresh);
    struct Unhook {
        ~Unhook() { setPollHook(nullptr); }
    } unhook;
    if (!startUp(s, argc, argv)) {
        std::fputs("logicpad: graphics mode could not be entered\n", stderr);
        return 1;
    }
    while (pass(s)) {}
    shutDown(s);
    return 0;
}

int editorMain(const std::vector<std::string>& files) {
    std::vector<std::string> args = {"logicpad"};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return editorMain(int(args.size()), argv.data());
}
