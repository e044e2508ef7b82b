// The console key codes: a plain key gives its character code, an extended
// key 0 and then its scan code.
#pragma once

constexpr int keyBackspace = 8;
constexpr int keyTab = 9;
constexpr int keyEnter = 13;
constexpr int keyEsc = 27;
constexpr int keySpace = 32;

// Scan codes, delivered after a 0.
constexpr int scanF1 = 59;  // F1 to F10 are 59 to 68
constexpr int scanHome = 71;
constexpr int scanUp = 72;
constexpr int scanPageUp = 73;
constexpr int scanLeft = 75;
constexpr int scanRight = 77;
constexpr int scanEnd = 79;
constexpr int scanDown = 80;
constexpr int scanPageDown = 81;
constexpr int scanInsert = 82;
constexpr int scanDelete = 83;

// Outside the dialogs, the codes that delete the selected element: the
// Delete key's scan code (which capital S gives too) and Backspace, for
// keyboards without a Delete key (a Chromebook's, or a Mac's, whose
// "delete" key gives Backspace). In a dialog Backspace erases a character.
constexpr bool deletesSelection(int code) { return code == scanDelete || code == keyBackspace; }
