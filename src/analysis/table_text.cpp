#include "analysis/table_text.h"

#include <cstring>

#include "analysis/row_text.h"

namespace {

constexpr int blockRows = 64;
constexpr std::size_t group = 8;  // outputs written together

// Bit (i, j), at 8i + j, moves to (j, i): byte i of x holds one output's
// bits for eight rows, byte r of the result the eight outputs of row r.
uint64_t transpose8(uint64_t x) {
    uint64_t t = (x ^ (x >> 7)) & 0x00aa00aa00aa00aa;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000cccc0000cccc;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000f0f0f0f0;
    return x ^ t ^ (t << 28);
}

}  // namespace

TableText::TableText(std::size_t inputs, std::size_t outputs, bool csv) : inputs(inputs), outputs(outputs) {
    std::vector<char> in(inputs, 0), out(outputs, '0');
    std::string one;
    appendRow(one, in, out, csv);
    length = one.size();
    firstOutput = 2 * (inputs + (csv ? 0 : 1));
    for (int r = 0; r < blockRows; ++r) text += one;
    for (std::size_t i = 0; i < inputs; ++i)
        if (fromLowest(i) < 6)
            for (int r = 0; r < blockRows; ++r)
                text[std::size_t(r) * length + 2 * i] = char('0' + (r >> fromLowest(i) & 1));
    high.assign(inputs, '0');
    const char sep = csv ? ',' : ' ';
    for (int b = 0; b < 256; ++b)
        for (std::size_t k = 0; k < group; ++k) {
            groupText[b][2 * k] = char('0' + (b >> k & 1));
            groupText[b][2 * k + 1] = sep;
        }
}

void TableText::setHighInputs(unsigned long base) {
    for (std::size_t i = 0; i < inputs; ++i) {
        if (fromLowest(i) < 6) continue;
        const char v = char('0' + (base >> fromLowest(i) & 1));
        if (v == high[i]) continue;
        high[i] = v;
        for (int r = 0; r < blockRows; ++r) text[std::size_t(r) * length + 2 * i] = v;
    }
}

// The outputs of group `g` for every row: their bits turned into one byte
// per row, eight rows at a time, and each byte's text copied whole. Values
// only, so the separator after the group's last output stays the
// template's; a group with an output that keeps changing is written value
// by value instead.
void TableText::writeOutputs(std::size_t g, int rows, const std::vector<uint64_t>& lit,
                             const std::vector<uint64_t>& swinging, char* out) const {
    const std::size_t first = g * group, count = outputs - first < group ? outputs - first : group;
    const std::size_t span = 2 * count - 1;
    char* at = out + firstOutput + 2 * first;
    bool steady = true;
    for (std::size_t k = 0; k < count; ++k) steady = steady && swinging[first + k] == 0;
    if (!steady) {
        for (std::size_t k = 0; k < count; ++k)
            for (int r = 0; r < rows; ++r) {
                const uint64_t on = lit[first + k] >> r & 1, odd = swinging[first + k] >> r & 1;
                at[std::size_t(r) * length + 2 * k] = odd ? '~' : char('0' + on);
            }
        return;
    }
    for (int eight = 0; eight < rows; eight += 8) {
        uint64_t m = 0;
        for (std::size_t k = 0; k < count; ++k) m |= (lit[first + k] >> eight & 0xff) << (8 * k);
        m = transpose8(m);
        for (int r = eight; r < eight + 8 && r < rows; ++r, m >>= 8)
            std::memcpy(at + std::size_t(r) * length, groupText[m & 0xff], span);
    }
}

void TableText::write(unsigned long base, int rows, const std::vector<uint64_t>& lit,
                      const std::vector<uint64_t>& swinging, char* out) {
    setHighInputs(base);
    std::memcpy(out, text.data(), std::size_t(rows) * length);
    for (std::size_t g = 0; g * group < outputs; ++g) writeOutputs(g, rows, lit, swinging, out);
}
