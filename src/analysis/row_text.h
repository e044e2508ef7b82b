// The text of truth-table rows, shared by table, eval and test: values
// separated by single spaces with "|" between inputs and outputs, or with
// --csv by commas and no "|".
#pragma once

#include <string>
#include <vector>

#include "analysis/ports.h"

// "S1 S2 | L1 L2" (or "S1,S2,L1,L2"), the ports' labels, without the line
// break.
std::string headerText(const Ports& ports, bool csv);

// The same for any columns: `left` before the "|", `right` after it.
std::string labelsLine(const std::vector<std::string>& left, const std::vector<std::string>& right, bool csv);

// Appends one row and its line break. inputs hold 0 or 1, outputs the
// characters '0', '1' or '~'.
void appendRow(std::string& out, const std::vector<char>& inputs, const std::vector<char>& outputs, bool csv);

// Reads BITS, one digit 0 or 1 per switch in column order, into inputs;
// false with the reason in `error` when it is not that.
bool readBits(const std::string& bits, std::size_t switches, std::vector<char>& inputs, std::string& error);
