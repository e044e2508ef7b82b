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
