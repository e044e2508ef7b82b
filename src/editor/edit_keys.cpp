#include "editor/edit_keys.h"

#include "editor/check_marks.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/file_actions.h"
#include "editor/naming.h"
#include "editor/offer.h"
#include "editor/selection.h"
#include "platform/keyboard.h"

namespace {

void afterHistoryMove(const Selected& then) {
    Editor& ed = editor();
    ed.currGate = then.currGate;
    ed.selected = then.group;
    rewire();
}

struct EditKey {
    int code;
    void (*act)();
};

// Only single codes are compared: the Delete key's scan code arrives on its
// own after the 0, and capital S gives the same code. Backspace deletes as
// well, for keyboards without a Delete key (a Chromebook's, or a Mac's,
// whose "delete" key gives Backspace); in a dialog it erases a character.
constexpr EditKey editKeys[] = {
    {scanDelete, deleteSelection}, {keyBackspace, deleteSelection},
    {keyCtrlZ, undoStep},          {keyCtrlY, redoStep},
    {keyCtrlA, selectAll},         {keyCtrlC, copySelection},
    {keyCtrlV, pasteClipboard},    {'N', nameSelection},
    {'n', nameSelection},          {'K', markCheckedPlaces},
    {'k', markCheckedPlaces},      {keyCtrlS, saveUnderNewName},
    {keyCtrlR, browseKeptWork},
};

}  // namespace

bool editKey(int code) {
    for (const EditKey& k : editKeys) {
        if (k.code != code) continue;
        k.act();
        return true;
    }
    return false;
}

void undoStep() {
    Editor& ed = editor();
    Selected then;
    if (ed.history.undo(ed.circuit, then)) afterHistoryMove(then);
}

void redoStep() {
    Editor& ed = editor();
    Selected then;
    if (ed.history.redo(ed.circuit, then)) afterHistoryMove(then);
}

Selected currentSelection() { return {editor().currGate, editor().selected}; }

void noteStep(const Selected& before) {
    Editor& ed = editor();
    ed.history.note(ed.circuit, before, currentSelection());
}
