// The kinds of element, each described once: its code in files, its words,
// what placing it asks, where its sample stands in the palette, where its
// pins lie, the box a press hits, whether it can be named and how it
// computes. Everything outside the element classes asks this table rather
// than naming a kind; only the wire, whose record has a second line with its
// two ends, is named where that matters.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

// Kind codes, as stored in circuit files.
enum Kind : int16_t { kindAnd = 0, kindNand, kindOr, kindNor, kindNot, kindLed, kindSwitch, kindConnector };

// What part an element plays in a circuit.
enum class Role : uint8_t {
    logic,   // computes its output from its inputs
    input,   // set by hand in run mode, in the switch list
    output,  // shows its input, in the LED list
    wire,    // carries a level from its start to its end
};

// How an element's output follows from its inputs.
enum class Computes : uint8_t {
    combining,   // the combining rule over its inputs, perhaps inverted
    holdsState,  // a value that the combining rule does not give
    nothing,     // it has no output
};

// Where the input pins lie, from the anchor (x, y).
enum class InputPins : uint8_t {
    column,  // n pins at (x + dx, y - h/2 + 10 i + 5), top first
    single,  // one pin at (x + dx, y)
    start,   // a wire's start
    none,
};

// The shape the output pin and the box follow, from the anchor and the
// height h = 10 n.
enum class Body : uint8_t {
    round,    // a half disc: the output pin at (x - h/2 - gap, y), the box x - h/2 to x + 5
    pointed,  // an arrow: the output pin at (near5(x - tip) - gap, y), the box x - h to x + 5
    fixed,    // a fixed figure: the output pin at (x + gap, y), the box as given
    span,     // a wire: the output pin at its end, the box the rectangle of its ends
};

struct KindInfo {
    Kind code;
    const char* word;   // in messages: "AND gate", "switch"
    const char* title;  // in exported Verilog's comments: "And", "Switch"

    // Placing one from the palette: whether the number dialog asks for its
    // number of inputs, and in what range; otherwise it gets `fixedInputs`.
    bool asksInputs;
    int16_t fixedInputs;

    // Its sample in the palette: the page (everyPage for the wire tool),
    // the row, and how far left of the right edge the sample is anchored.
    int8_t page;
    int8_t row;
    int8_t sampleX;

    InputPins inputs;
    int8_t inputX;  // dx of a column or a single pin
    Body body;
    int8_t outputGap;  // see Body; no output pin when `hasOutput` is false
    bool hasOutput;
    int8_t box[4];  // left, top, right, bottom from the anchor, for a fixed body

    Role role;
    bool nameable;  // a switch's or an LED's name
    Computes computes;
    bool andCombining;  // the combining rule starts from 1 and stops at a 0
    bool inverting;
    int16_t colour;  // the element's colour field

    // A wire's record is followed by a second one with its two ends.
    bool hasEnds() const { return body == Body::span; }
};

// A sample on every page of the palette.
constexpr int8_t everyPage = -1;
constexpr int paletteRows = 8;

// The table itself, in code order, so that a code is its index; kindOf is
// asked for every pin of every connection, so it is looked up in place.
extern const KindInfo kindTable[];
extern const int kindCount;

// Whether `code` is the code of a kind.
inline bool isKind(int code) { return code >= 0 && code < kindCount; }
// The kind of a code; `code` must be one (isKind).
inline const KindInfo& kindOf(int code) {
    assert(isKind(code) && "kindOf given a code that is no kind");
    return kindTable[code];
}
// Every kind, in code order.
std::span<const KindInfo> allKinds();

// The palette's pages, and the kinds on a page from the top row down.
int palettePages();
std::vector<Kind> paletteKinds(int page);
