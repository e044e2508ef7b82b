// Naming a switch or an LED in edit mode: the N key opens the name dialog
// for the selected element.
#pragma once

// Asks for a name for the selected switch or LED and sets it: Enter with a
// name sets it, Enter with nothing typed removes it, Esc keeps the old one.
// Any other selection, or none, asks nothing.
void nameSelection();
