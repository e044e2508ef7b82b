// The dialogs: a message box and the one-line entry boxes. Each is drawn
// in the middle of the screen over whatever lies there, waits on the keyboard
// and puts the covered pixels back before it returns, so no caller redraws.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>

// The most characters the name dialog takes, and the most digits the number
// dialog takes.
constexpr int fileNameMost = 8;
constexpr int inputDigitsMost = 4;

// A file name and its terminating zero, with a character to spare beyond
// what the name dialog takes; an empty name (name[0] == 0) means no name.
struct File {
    char name[fileNameMost + 2];
};

// The dialog module's state. There is one saved-screen block, so one dialog
// is open at a time. The allocator is replaceable so that a failing heap can
// be tried out.
struct DiaState {
    void* screen_ptr = nullptr;
    void* (*allocate)(std::size_t) = &std::malloc;
    void (*release)(void*) = &std::free;
};

DiaState& diaState();

// Saves the w + 1 by h + 1 pixels from (x, y) to (x + w, y + h) in screen_ptr.
void getScreen(int x, int y, int w, int h);
// Puts the saved pixels back with their top-left corner at (x, y) and frees
// the block.
void restoreScreen(int x, int y);

// Shows str in a box until any key is pressed.
void dia(const char* str);
// The same box; returns the key that closed it (an extended key as 0).
int diaKey(const char* str);
// The same for a question answered Y or N, any key still closing it; a
// back end without a keyboard offers the answers as `yes` (Y) and `no` (N).
int diaAsk(const char* str, const char* yes, const char* no);

// The most characters a message box shows on one line of the screen.
int messageMost();
// Asks for a file name of up to fileNameMost characters; empty when
// cancelled.
File getfile();
// Asks for a number of up to inputDigitsMost digits; 0 when cancelled or
// nothing typed.
int getInt();
// The same box with its own prompt; false when cancelled or nothing typed,
// so that a typed 0 can be told from neither.
bool getNumber(const char* prompt, int& value);

// What the name dialog gave: the text typed (empty when Enter came with
// nothing typed), or that it was cancelled with Esc.
struct NameEntry {
    bool cancelled = false;
    std::string text;
};

// Asks for a name in the frame of the file name dialog, taking up to `most`
// characters, and only those `takes` accepts.
NameEntry getName(int most, bool (*takes)(int code));
