#include "main/editor.h"

#include "main/store.h"

namespace {

Editor theEditor;

}  // namespace

Editor& editor() { return theEditor; }

void resetEditor() {
    releaseStore();
    theEditor = Editor();
}
