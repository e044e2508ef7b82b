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
#include <string>
#include <vector>

// Kind codes, as stored in circuit files.
enum Kind : int16_t {
    kindAnd = 0,
    kindNand,
    kindOr,
    kindNor,
    kindNot,
    kindLed,
    kindSwitch,
    kindConnector,
    kindXor,
    kindXnor,
    kindClock,
    kindDFlipFlop,
    kindTFlipFlop,
    kindJkFlipFlop,
    kindDisplay,
};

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
    parity,      // 1 when an odd number of its inputs are 1, perhaps inverted
    eachPin,     // each input pin on its own, OR-combining: a display's segments
    holdsState,  // a value that its inputs do not give at once (StateRule)
};

// How the value of a kind that holds state changes.
enum class StateRule : uint8_t {
    none,        // it holds no state
    byHand,      // a press in run mode toggles it: a switch
    clock,       // by hand, and by itself every number tenths of a second
    dFlipFlop,   // on a rising clock edge: takes D
    tFlipFlop,   // on a rising clock edge: toggles when T is 1
    jkFlipFlop,  // on a rising clock edge: holds, resets, sets or toggles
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

// The number a kind asks for when it is placed from the palette, and that a
// record of it in a file must keep to.
struct NumberAsked {
    const char* prompt;  // the number dialog's prompt
    const char* what;    // its name in the message that says the range
    // How the loader names a record whose number is outside the range:
    // before, the number, after ("a gate with 25 inputs").
    const char* recordBefore;
    const char* recordAfter;
    int16_t least, most;
};

// The capacities of a gate with a column of pins: 1 to 20 inputs.
constexpr int minInputs = 1;
constexpr int maxInputs = 20;

// The most half-period tenths of a second a clock takes.
constexpr int maxHalfPeriod = 50;

struct KindInfo {
    Kind code;
    const char* word;   // in messages: "AND gate", "switch"
    const char* title;  // in exported Verilog's comments: "And", "Switch"

    // Placing one from the palette: the number the dialog asks for (the
    // number of inputs of a gate, a clock's half period), or nullptr when it
    // asks nothing and the element gets `fixedInputs`.
    const NumberAsked* asks;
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
    bool nameable;  // a switch's, a clock's, an LED's or a display's name
    Computes computes;
    bool andCombining;  // the combining rule starts from 1 and stops at a 0
    bool inverting;
    StateRule rule;
    // The input pins' letters, top first, where the pins differ in meaning
    // (a flip-flop's D, T, J and K, a display's segments a to g), and the
    // flip-flop's clock input among them; nullptr and -1 where they do not.
    const char* pinLetters;
    int8_t clockPin;
    int16_t colour;  // the element's colour field

    // A wire's record is followed by a second one with its two ends.
    bool hasEnds() const { return body == Body::span; }
    bool isFlipFlop() const { return rule >= StateRule::dFlipFlop; }
    bool isClock() const { return rule == StateRule::clock; }
};

// A sample on every page of the palette.
constexpr int8_t everyPage = -1;
constexpr int paletteRows = 8;

// The segments of a display, a to g.
constexpr int displaySegments = 7;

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

// Whether n is a number that kind k may have: within what it asks for, or
// anything for a kind that asks nothing (it takes its fixed number).
bool numberFits(const KindInfo& k, int n);
// "Number of Inputs must be 1 to 20": the range of what k asks for.
std::string numberAllowed(const KindInfo& k);
