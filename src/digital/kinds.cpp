#include "digital/kinds.h"

#include <algorithm>
#include <iterator>

#include "platform/vga_palette.h"

namespace {

// Gates ask for their number of inputs; every other kind has a fixed one.
constexpr bool asked = true, fixed = false;
constexpr bool named = true, unnamed = false;
constexpr bool withOutput = true, withoutOutput = false;
constexpr bool andRule = true, orRule = false;
constexpr bool inverted = true, plain = false;

}  // namespace

// Constant data, so that it is there before any other file's static data
// asks for it. The columns follow KindInfo.
// clang-format off
constexpr KindInfo kindTable[] = {
    // code, word, title,
    //   asks, fixed n, page, row, sample x, input pins, pin x, body, output gap, output, box,
    //   role, name, computes, rule, inverted, colour
    {kindAnd, "AND gate", "And",
     asked, 0, 0, 0, -25, InputPins::column, 10, Body::round, 5, withOutput, {0, 0, 0, 0},
     Role::logic, unnamed, Computes::combining, andRule, plain, blue},
    {kindNand, "NAND gate", "Nand",
     asked, 0, 0, 1, -25, InputPins::column, 10, Body::round, 10, withOutput, {0, 0, 0, 0},
     Role::logic, unnamed, Computes::combining, andRule, inverted, magenta},
    {kindOr, "OR gate", "Or",
     asked, 0, 0, 2, -25, InputPins::column, 10, Body::pointed, 5, withOutput, {0, 0, 0, 0},
     Role::logic, unnamed, Computes::combining, orRule, plain, red},
    {kindNor, "NOR gate", "Nor",
     asked, 0, 0, 3, -25, InputPins::column, 10, Body::pointed, 10, withOutput, {0, 0, 0, 0},
     Role::logic, unnamed, Computes::combining, orRule, inverted, lightBlue},
    {kindNot, "NOT gate", "Not",
     fixed, 1, 0, 4, -30, InputPins::single, 15, Body::fixed, -10, withOutput, {-2, -4, 10, 4},
     Role::logic, unnamed, Computes::combining, andRule, inverted, yellow},
    // An LED's field is brown, as a switch's; its figure is drawn in green.
    // Nothing reads the field: every kind draws in its own fixed colours.
    {kindLed, "LED", "Led",
     fixed, 1, 0, 5, -15, InputPins::single, 0, Body::fixed, 0, withoutOutput, {-15, -5, -5, 5},
     Role::output, named, Computes::combining, orRule, plain, brown},
    {kindSwitch, "switch", "Switch",
     fixed, 0, 0, 6, -25, InputPins::none, 0, Body::fixed, -15, withOutput, {-7, -7, 7, 7},
     Role::input, named, Computes::holdsState, orRule, plain, brown},
    {kindConnector, "wire", "Wire",
     fixed, 1, everyPage, 7, -30, InputPins::start, 0, Body::span, 0, withOutput, {0, 0, 0, 0},
     Role::wire, unnamed, Computes::combining, andRule, plain, lightRed},
};
// clang-format on
constexpr int kindCount = int(std::size(kindTable));

std::span<const KindInfo> allKinds() { return {kindTable, std::size_t(kindCount)}; }

int palettePages() {
    int pages = 1;
    for (const KindInfo& k : allKinds()) pages = std::max(pages, k.page + 1);
    return pages;
}

std::vector<Kind> paletteKinds(int page) {
    std::vector<const KindInfo*> on;
    for (const KindInfo& k : allKinds())
        if (k.page == page || k.page == everyPage) on.push_back(&k);
    std::stable_sort(on.begin(), on.end(), [](const KindInfo* a, const KindInfo* b) { return a->row < b->row; });
    std::vector<Kind> codes;
    for (const KindInfo* k : on) codes.push_back(k->code);
    return codes;
}
