#include "editor/shell.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "circuit/circuit_text.h"
#include "dia/dia.h"
#include "editor/button.h"
#include "editor/edit_keys.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/file_actions.h"
#include "editor/offer.h"
#include "editor/palette.h"
#include "editor/runmode.h"
#include "editor/screen_layout.h"
#include "editor/selection.h"
#include "files/atomic_write.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "safety/recovery.h"

namespace {

std::function<void()> passHook;

// On screen once a session, for a person who started the editor from a
// menu and never sees standard error.
const char* folderTroubleMessage = "Unsaved Work cannot be Kept";

struct Shell {
    Button buttons[commandButtonCount];
    Palette palette;
    int cur = 0, prev = 1;

    // Shutdown releases the samples; this covers a run cut short by an
    // exception (a replay that is stopped).
    ~Shell() { releaseSamples(palette); }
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

// The palette column, headed for the page on show, the work area's frame
// and its grid.
void drawFixedScreen(int page = 0) {
    const ScreenLayout at = screenLayout();
    const LayoutBox column = at.paletteColumn();
    setcolor(darkGrey);
    rectangle(column.left, column.top, column.right, column.bottom);
    setcolor(yellow);
    outtextxy(at.paletteHeading().x, at.paletteHeading().y, paletteHeading(page));
    drawFrameAndGrid();
    setcolor(darkGrey);
}

void drawStatusLabel() {
    setcolor(brown);
    const Point label = screenLayout().statusLabel();
    outtextxy(label.x, label.y, "Status");
}

// Everything but the work area as start-up drew it, for what was drawn
// over it: the strip right of the frame with the palette column, the strip
// below it with the buttons and the status line. The work area's repaint
// follows.
void repaintSurroundings(Shell& s) {
    const ScreenLayout at = screenLayout();
    hidemouse();
    setfillstyle(solidFill, black);
    bar(at.workRight() + 1, 0, at.w, at.h);
    bar(0, at.workBottom() + 1, at.workRight(), at.h);
    drawFixedScreen(s.palette.page);
    for (Gate* sample : s.palette.samples)
        if (sample) sample->draw(1);
    for (Button& b : s.buttons) b.show(0);
    drawStatusLabel();
    paintStatusLamp();
    showmouse();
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

// The folders a Save of this session may write into: the one typed names
// are relative to, and those of the files on the command line. What an
// editor killed in the middle of a Save left there is of no use to anyone.
void removeLeftoversOfSaves(int argc, char** argv) {
    std::set<std::string> folders{resolvedPath(".")};
    for (int i = 1; i < argc; ++i) folders.insert(resolvedPath(folderOf(resolvedPath(argv[i]))));
    for (const std::string& folder : folders) removeLeftoverTemporaries(folder);
}

// False when there is no screen to work on; the program then ends at once
// rather than run blind.
bool startUp(Shell& s, int argc, char** argv, StateFolderUse use) {
    int gd = 0, gm = 0;
    initgraph(&gd, &gm, ".");
    if (graphresult() != 0) return false;
    createButtons(s);
    drawFixedScreen();
    createSamples(s.palette);
    drawStatusLabel();
    editor().repaintSurroundings = [&s] { repaintSurroundings(s); };
    fStop();
    loadCommandLine(argc, argv);
    // Kept work is offered whether or not files were named: a menu entry
    // hands the editor the files a file manager chose.
    if (use == StateFolderUse::keepWork) {
        const std::string kept = startRecovery(editor().safety, circuitRecords(editor().circuit));
        removeLeftoversOfSaves(argc, argv);
        offerKeptWork(kept);
    } else
        setBaseline(editor().safety, circuitRecords(editor().circuit));
    editor().history.start(editor().circuit);
    showTitle();
    setWorkAreaViewport(0);
    s.prev = 1;
    s.cur = 0;
    showmouse();
    return true;
}

void handleMaskChange(Shell& s) {
    Editor& ed = editor();
    int mx = mousex(), my = mousey();
    // Every press ends a group selection; one on an element of the group
    // drags them all.
    std::vector<int> group = s.cur != 0 ? dropSelection() : std::vector<int>();
    for (Button& b : s.buttons) b.isClicked(mx, my);
    paletteScan(s.palette, mx, my, s.cur);
    if (s.cur == 0) return;
    ed.currGate = -1;
    // The press scan over the placed elements, newest first: the first hit
    // is selected and dragged.
    if (ed.run_flag == 0) pressInWorkArea(mx, my, group);
    if (ed.run_flag == 1) toggleSwitches(mx, my);
}

// The trouble with the state folder is told between passes, never from
// inside the poll that met it, where a drag or another dialog may be open.
void showFolderTrouble() {
    SafetyNet& net = editor().safety;
    if (!net.folderTroubleToShow) return;
    net.folderTroubleToShow = false;
    dia(folderTroubleMessage);
}

// One pass of the event loop; false once Esc has been read.
bool pass(Shell& s) {
    Editor& ed = editor();
    int in = 0;
    const Selected before = currentSelection();
    pollEvents();
    s.cur = mousebtn();
    if (s.cur != s.prev) handleMaskChange(s);
    const bool maskChanged = s.cur != s.prev;
    s.prev = s.cur;
    if (kbhit()) in = getch();
    if (in == keyEsc) return false;
    // Tab turns the palette's page, which the shell holds; the keys that
    // edit the circuit are the table's, and run mode has keys of its own.
    if (ed.run_flag == 0 && in == keyTab)
        flipPage(s.palette);
    else if (ed.run_flag == 0)
        editKey(in);
    else
        runKey(in);
    // Whatever the press or the key changed, the button actions in run mode
    // included, is one step to undo.
    if (maskChanged || in != 0) {
        noteStep(before);
        showTitle();
    }
    if (ed.run_flag == 1) evaluationPass();
    showFolderTrouble();
    if (passHook) passHook();
    return true;
}

// The poll hook that keeps the recovery file of the editor's circuit up
// to date; the records are made only when the check is due.
void keepEditorRecoveryFresh() {
    keepRecoveryFresh(editor().safety, [] { return circuitRecords(editor().circuit); });
}

void shutDown(Shell& s, StateFolderUse use) {
    // From here on the store is released; no poll may take that for a
    // circuit with nothing unsaved and remove the file just named.
    setPollHook(nullptr);
    if (use == StateFolderUse::keepWork) finishRecovery(editor().safety, circuitRecords(editor().circuit));
    releaseSamples(s.palette);
    editor().circuit.release();
    closegraph();
}

}  // namespace

void setPassHook(std::function<void()> hook) { passHook = std::move(hook); }

int editorMain(int argc, char** argv, StateFolderUse use) {
    writeFailuresAreErrors();
    resetEditor();
    Shell s;
    // Unsaved work is kept fresh from every input loop's poll, drags and
    // dialogs included; no poll outlives this run of the editor.
    if (use == StateFolderUse::keepWork) setPollHook(keepEditorRecoveryFresh);
    // Nor does a repaint that reaches for this run's buttons and samples.
    struct Unhook {
        ~Unhook() {
            setPollHook(nullptr);
            editor().repaintSurroundings = nullptr;
        }
    } unhook;
    if (!startUp(s, argc, argv, use)) {
        std::fputs("logicpad: graphics mode could not be entered\n", stderr);
        return 1;
    }
    while (pass(s)) {}
    shutDown(s, use);
    return 0;
}

int editorMain(const std::vector<std::string>& files, StateFolderUse use) {
    std::vector<std::string> args = {"logicpad"};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return editorMain(int(args.size()), argv.data(), use);
}
