// What a dialog waits for while it reads the keyboard: a line of text, digits,
// any key at all or an answer to a question, and where on the screen its field lies. A dialog says
// when it starts and stops waiting; each back end offers its own way to
// answer (an on-screen keyboard, a text field of the page), and every answer
// still reaches the dialog as the key codes a keyboard gives, so what the
// dialog takes and draws stays the dialog's own business.
#pragma once

#include <string>

enum class TextKind {
    none,    // nothing is waited for
    line,    // a line of text (a file name)
    digits,  // a number
    anyKey,  // one key, of any kind (a message box)
    yesNo,   // Y or N to a question; `text` names the two answers, yes first, a line each
};

struct TextInput {
    TextKind kind = TextKind::none;
    // The field, or the whole box of a message, in screen pixels.
    int x = 0, y = 0, w = 0, h = 0;
    int most = 0;      // the characters the field takes at most
    std::string text;  // what the field holds now (yesNo: the answers' names)

    bool operator==(const TextInput&) const = default;
};

// The dialog starts waiting for `kind`, its field at (x, y), w by h pixels,
// holding `text`.
void startTextInput(TextKind kind, int x, int y, int w, int h, int most, const std::string& text = "");
// What the field holds after the dialog took a key.
void textInputHolds(const char* text);
// The dialog has stopped waiting.
void stopTextInput();
// What is waited for now.
const TextInput& textInput();
