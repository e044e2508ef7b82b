/*
 * Turns a key name into a key and a key into its console codes, both by walking one constant table
 * from the top to the first match. Chained, the two lookups take a name all the way to codes; they
 * share no changing state, so the order of calls is free.
 */
#include "platform/special_keys.h"

#include "platform/key_codes.h"

namespace {

struct KeyEntry {
    SpecialKey key;
    const char* name;
    int code;       // the character code, or the scan code of an extended key
    bool extended;  // delivered as 0 and then the scan code
};

// Each SpecialKey needs a row here: one without it still compiles but gives no codes. Enter and
// KeypadEnter share a code, so a code alone can't be traced back to its key.
constexpr KeyEntry keyTable[] = {
    {SpecialKey::Esc, "Escape", keyEsc, false},
    {SpecialKey::Enter, "Enter", keyEnter, false},
    {SpecialKey::KeypadEnter, "NumpadEnter", keyEnter, false},
    {SpecialKey::Backspace, "Backspace", keyBackspace, false},
    {SpecialKey::Tab, "Tab", keyTab, false},
    {SpecialKey::Delete, "Delete", scanDelete, true},
    {SpecialKey::Up, "ArrowUp", scanUp, true},
    {SpecialKey::Down, "ArrowDown", scanDown, true},
    {SpecialKey::Left, "ArrowLeft", scanLeft, true},
    {SpecialKey::Right, "ArrowRight", scanRight, true},
    {SpecialKey::Home, "Home", scanHome, true},
    {SpecialKey::End, "End", scanEnd, true},
    {SpecialKey::Insert, "Insert", scanInsert, true},
    {SpecialKey::PageUp, "PageUp", scanPageUp, true},
    {SpecialKey::PageDown, "PageDown", scanPageDown, true},
    {SpecialKey::F1, "F1", scanF1, true},
    {SpecialKey::F2, "F2", scanF1 + 1, true},
    {SpecialKey::F3, "F3", scanF1 + 2, true},
    {SpecialKey::F4, "F4", scanF1 + 3, true},
    {SpecialKey::F5, "F5", scanF1 + 4, true},
    {SpecialKey::F6, "F6", scanF1 + 5, true},
    {SpecialKey::F7, "F7", scanF1 + 6, true},
    {SpecialKey::F8, "F8", scanF1 + 7, true},
    {SpecialKey::F9, "F9", scanF1 + 8, true},
    {SpecialKey::F10, "F10", scanF1 + 9, true},
};

}  // namespace

std::vector<int> consoleCodes(SpecialKey key) {
    // Up gives {0, scanUp}, while Esc gives just {27}.
    for (const KeyEntry& e : keyTable)
        if (e.key == key) return e.extended ? std::vector<int>{0, e.code} : std::vector<int>{e.code};
    return {};
}

std::optional<SpecialKey> specialKeyNamed(std::string_view name) {
    // Compares whole contents, case included: "F1" doesn't match "F10", and "enter" finds nothing.
    for (const KeyEntry& e : keyTable)
        if (name == e.name) return e.key;
    return std::nullopt;
}
