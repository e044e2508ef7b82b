// The Open and Save actions, and the checked write of the store they use.
#pragma once

#include <string>

// Whether a Save may write `target`: it is absent, or a regular file that
// may be opened for writing.
bool mayReplace(const std::string& target);

// Writes the store to `path` so that the old file is replaced only by a
// complete new one. Returns false, leaving any old file untouched, on error.
bool writeCircuit(const std::string& path);

// Save's write: as writeCircuit, but an old file whose bytes this session
// does not know is first kept in the state folder (and not replaced when
// that fails); afterwards the circuit counts as saved.
bool saveCircuit(const std::string& path);

// Asked before a Save replaces an existing file it was not writing to.
inline constexpr const char* replaceQuestion = "File exists - Replace it (Y/N)?";

// The Open and Save actions. Save with Shift held asks for a name even when
// there is a current one (Save As).
int fOpen();
int fSave();
// Save, asking for a name first when `newName` or when there is none; a
// result as fSave's.
int saveAsking(bool newName);
// Save As from the keyboard (Ctrl+S) and the browser's touch key.
void saveUnderNewName();

// "logicpad - NAME", with " *" while the circuit differs from what was last
// saved or loaded; "logicpad" alone while there is no current name.
std::string windowTitle();
// Puts windowTitle() on the window.
void showTitle();
