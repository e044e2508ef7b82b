// Names as a line of text shows them: the names that circuit files, vector
// files and scripts hold, and the names of files. Every line the programs
// write to a terminal puts such a name through here, so that no byte of a
// file can move the cursor, erase a line or start a forged one.
#pragma once

#include <string>

// `name` in double quotes, with \n, \t, \r, \", \\ and \xHH for the other
// control characters (C0, DEL, and C1 as UTF-8 spells them), so that the
// quoted text holds no control character and reads back unambiguously.
std::string quotedName(const std::string& name);

// `name` as it is when it holds no control character and does not start
// with a double quote (as a quoted name does); quotedName(name) otherwise.
std::string shownName(const std::string& name);
