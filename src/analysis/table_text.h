// The rows of a truth table as text, 64 at a time, in the format of
// row_text: made from a template of 64 lines rather than character by
// character, since table writes a million rows of 20 switches in about the
// time the system takes to store them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TableText {
public:
    TableText(std::size_t inputs, std::size_t outputs, bool csv);

    // Every row has the same length, its line break included.
    std::size_t lineLength() const { return length; }

    // Writes the `rows` lines (at most 64) from row `base`, a multiple of 64,
    // counting up in binary with the first input the most significant, to
    // `out`, which has room for them. lit[j] and swinging[j]: bit r set when
    // output j shows 1, or '~', in row base + r.
    void write(unsigned long base, int rows, const std::vector<uint64_t>& lit, const std::vector<uint64_t>& swinging,
               char* out);

private:
    std::size_t fromLowest(std::size_t i) const { return inputs - 1 - i; }
    void setHighInputs(unsigned long base);
    void writeOutputs(std::size_t group, int rows, const std::vector<uint64_t>& lit,
                      const std::vector<uint64_t>& swinging, char* out) const;

    std::size_t inputs, outputs, length = 0, firstOutput = 0;
    std::string text;         // 64 lines; the lowest six inputs set once, the others as the count reaches them
    std::vector<char> high;   // the value now in the template per input
    char groupText[256][16];  // eight outputs' values, with the separators between them, per byte of their bits
};
