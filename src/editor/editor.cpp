/*
 * Keeps one shared instance; resetting assigns over it, so references stay valid.
 */
#include "editor/editor.h"

namespace {

Editor theEditor;

}  // namespace

Editor& editor() { return theEditor; }

void resetEditor() { theEditor = Editor(); }
