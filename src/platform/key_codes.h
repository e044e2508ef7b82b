// The console key codes: a plain key gives its character code, an extended
// key 0 and then its scan code.
#pragma once

constexpr int keyBackspace = 8;
constexpr int keyTab = 9;
constexpr int keyEnter = 13;
constexpr int keyEsc = 27;
constexpr int keySpace = 32;
constexpr int keyTilde = 126;

// The keys that stand for a character of their own: printable ASCII, space
// to tilde. What a back end types as text, and what the dialogs echo.
constexpr bool isPrintable(int code) { return code >= keySpace && code <= keyTilde; }

// A letter typed with Ctrl held gives its console control code, A 1 to Z 26.
constexpr int keyCtrlA = 1;
constexpr int keyCtrlC = 3;
constexpr int keyCtrlR = 18;
constexpr int keyCtrlS = 19;
constexpr int keyCtrlV = 22;
constexpr int keyCtrlY = 25;
constexpr int keyCtrlZ = 26;

// The code a back end pushes for a letter typed with Ctrl (or, in a browser,
// Cmd) held: its control code, except that Ctrl+Shift+Z gives Ctrl+Y's, so
// that both of the usual ways to redo arrive as one code. 0 for a character
// that is no letter.
constexpr int controlCode(char letter, bool shift) {
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return 0;
    if (shift && letter == 'Z') return keyCtrlY;
    return letter - 'A' + 1;
}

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
