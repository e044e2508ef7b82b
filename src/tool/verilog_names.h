// Names as Verilog-2001 writes them, for the module verilog exports and the
// expressions expr prints.
#pragma once

#include <string>

bool isVerilogKeyword(const std::string& s);

// A simple (not escaped) Verilog identifier that is no keyword.
bool isVerilogIdentifier(const std::string& s);

// A port's label as a Verilog name: as it is where it is an identifier,
// else escaped (a backslash before it and a blank after), as a name that is
// a keyword or starts with a digit must be.
std::string verilogName(const std::string& label);
