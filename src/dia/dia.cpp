#include "dia/dia.h"

#include <cstring>
#include <string>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text_input.h"

namespace {

DiaState state;

constexpr int frameColor = blue;
constexpr int textColor = red;
constexpr int entryColor = brown;

// The width of the file name dialog's box, which the name dialog shares.
constexpr int nameBoxWidth = 225;

// Stands for an extended key, which the dialogs read as one key of no use.
constexpr int keyExtended = -1;

struct Box {
    int x, y, w, h;
};

Box centred(int w, int h) { return {(getmaxx() - w) / 2, (getmaxy() - h) / 2, w, h}; }

void drawFrame(const Box& b, const char* text) {
    getScreen(b.x, b.y, b.w, b.h);
    setcolor(frameColor);
    rectangle(b.x, b.y, b.x + b.w, b.y + b.h);
    setfillstyle(solidFill, black);
    bar(b.x + 1, b.y + 1, b.x + b.w - 1, b.y + b.h - 1);
    setcolor(textColor);
    outtextxy(b.x + 10, b.y + 10, text);
}

// An extended key arrives as 0 and then its scan code. Both are read here,
// so a scan code that happens to equal a character or Enter never passes for
// one, and none is left behind for the main loop.
int readKey() {
    int code = getch();
    if (code != 0) return code;
    getch();
    return keyExtended;
}

// Tells the platform what the dialog waits for while it lives, so that a
// back end can offer a way to answer without a keyboard; it stops waiting
// however the dialog ends.
struct Waiting {
    Waiting(TextKind kind, const Box& field, int most, const std::string& text = "") {
        startTextInput(kind, field.x, field.y, field.w, field.h, most, text);
    }
    ~Waiting() { stopTextInput(); }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
};

struct LineEdit {
    char array[10] = {};
    int count = 0;
    int curx = 0;
    int cury = 0;
    bool cancelled = false;
};

void drawCaret(const LineEdit& e) { line(e.curx + 1, e.cury - 1, e.curx + 1, e.cury + 7); }

void append(LineEdit& e, char c) {
    const char cstr[2] = {c, 0};
    setcolor(black);
    drawCaret(e);
    setcolor(entryColor);
    outtextxy(e.curx, e.cury, cstr);
    e.curx += textwidth(cstr);
    drawCaret(e);
    e.array[e.count++] = c;
}

void removeLast(LineEdit& e) {
    if (e.count == 0) return;
    const char cstr[2] = {e.array[e.count - 1], 0};
    setcolor(black);
    drawCaret(e);
    e.curx -= textwidth(cstr);
    outtextxy(e.curx, e.cury, cstr);
    --e.count;
    setcolor(entryColor);
    drawCaret(e);
}

struct EntryKind {
    int w;
    const char* prompt;
    int most;
    bool (*takes)(int code);
    TextKind text;
};

// The field of an entry box: from where the typed text starts to the box's
// right border, the box's whole height.
Box fieldOf(const Box& b, const LineEdit& e) { return {e.curx, b.y, b.x + b.w - e.curx, b.h + 1}; }

// Runs one entry box to its end and returns the text typed, zero-terminated
// and empty when cancelled.
LineEdit runEntry(const EntryKind& kind) {
    const Box b = centred(kind.w, 30);
    drawFrame(b, kind.prompt);
    setcolor(entryColor);
    LineEdit e;
    e.curx = b.x + textwidth(kind.prompt) + 15;
    e.cury = b.y + 10;
    drawCaret(e);
    const Waiting waiting(kind.text, fieldOf(b, e), kind.most);
    for (;;) {
        const int code = readKey();
        if (code == keyEnter) break;
        if (code == keyEsc) {
            e.array[0] = 0;
            e.cancelled = true;
            break;
        }
        if (code == keyBackspace)
            removeLast(e);
        else if (e.count < kind.most && kind.takes(code))
            append(e, static_cast<char>(code));
        e.array[e.count] = 0;
        textInputHolds(e.array);
    }
    e.array[e.count] = 0;
    restoreScreen(b.x, b.y);
    return e;
}

// Printable characters other than the space: control codes and codes beyond
// ASCII are never part of a name.
bool isNameChar(int code) { return isPrintable(code) && code != keySpace; }

bool isDigit(int code) { return code >= '0' && code <= '9'; }

}  // namespace

DiaState& diaState() { return state; }

void getScreen(int x, int y, int w, int h) {
    state.screen_ptr = state.allocate(imagesize(x, y, x + w, y + h));
    if (state.screen_ptr) getimage(x, y, x + w, y + h, state.screen_ptr);
}

void restoreScreen(int x, int y) {
    if (!state.screen_ptr) return;
    putimage(x, y, state.screen_ptr, 0);
    state.release(state.screen_ptr);
    state.screen_ptr = nullptr;
}

void dia(const char* str) { diaKey(str); }

namespace {

// The message box, waiting for what `kind` says (with `text`); the key that
// closed it.
int messageKey(const char* str, TextKind kind, const std::string& text) {
    const Box b = centred(textwidth(str) + 20, textheight(str) + 20);
    drawFrame(b, str);
    int code = 0;
    {
        const Waiting waiting(kind, {b.x, b.y, b.w + 1, b.h + 1}, 0, text);
        code = readKey();
    }
    restoreScreen(b.x, b.y);
    return code;
}

}  // namespace

int diaKey(const char* str) { return messageKey(str, TextKind::anyKey, ""); }

int diaAsk(const char* str, const char* yes, const char* no) {
    return messageKey(str, TextKind::yesNo, std::string(yes) + "\n" + no);
}

// The box's 10 pixels of margin on either side of its text.
int messageMost() { return (getmaxx() + 1 - 20) / textwidth("M"); }

File getfile() {
    const LineEdit e = runEntry({nameBoxWidth, "Enter File Name:-", fileNameMost, isNameChar, TextKind::line});
    File f;
    std::strcpy(f.name, e.array);
    return f;
}

bool getNumber(const char* prompt, int& value) {
    const LineEdit e = runEntry({250, prompt, inputDigitsMost, isDigit, TextKind::digits});
    if (e.cancelled || e.count == 0) return false;
    value = std::atoi(e.array);
    return true;
}

int getInt() {
    int value = 0;
    return getNumber("Enter Number of Inputs:-", value) ? value : 0;
}

NameEntry getName(int most, bool (*takes)(int code)) {
    // The buffer keeps room for the terminating zero.
    constexpr int held = int(sizeof(LineEdit::array)) - 1;
    const LineEdit e = runEntry({nameBoxWidth, "Enter Name:-", most < held ? most : held, takes, TextKind::line});
    NameEntry entry;
    entry.cancelled = e.cancelled;
    if (!e.cancelled) entry.text.assign(e.array, std::size_t(e.count));
    return entry;
}
