// The one table of the keys that give no text, named without reference to any
// toolkit, and the console codes each delivers. A back end maps its own key
// events to these names and pushes them (EventQueue::pushSpecialKey); none
// keeps a table of codes of its own.
//
// The names in the table are the standard key names of the UI Events key
// values (what a browser reports in KeyboardEvent.key, and for these keys in
// KeyboardEvent.code as well, where the keypad's Enter is "NumpadEnter"), so
// a back end that receives such names looks them up with specialKeyNamed.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

enum class SpecialKey {
    Esc,
    Enter,
    KeypadEnter,
    Backspace,
    Tab,
    Delete,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    Insert,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
};

// The console codes of the key in the order getch gives them: one code for a
// plain key (Esc 27, Enter 13), 0 and then the scan code for an extended one.
std::vector<int> consoleCodes(SpecialKey key);

// The key of that name ("Escape", "Enter", "NumpadEnter", "Backspace", "Tab",
// "Delete", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Home", "End",
// "Insert", "PageUp", "PageDown", "F1" to "F10"); none for any other name.
std::optional<SpecialKey> specialKeyNamed(std::string_view name);
