/*
 * Builds four small circuits by placing elements and joining the pins that each placement returns.
 * An LED set straight on an output pin needs no wire. Records are stored in call order, while the
 * numbers of switches and LEDs go by position, from the top down.
 */
#include "tool/circuits.h"

Sketch halfAdder() {
    Sketch s;
    Point a = s.sw(300, 100).out, b = s.sw(300, 150).out;
    Pins any = s.gate(kindOr, 200, 100), notBoth = s.gate(kindNand, 200, 150), both = s.gate(kindAnd, 200, 200);
    Pins sum = s.gate(kindAnd, 120, 125);
    for (Pins* g : {&any, &notBoth, &both}) {
        s.wire(a, g->in[0]);
        s.wire(b, g->in[1]);
    }
    s.wire(any.out, sum.in[0]);
    s.wire(notBoth.out, sum.in[1]);
    s.led(sum.out.x, sum.out.y);
    s.led(both.out.x, both.out.y);
    return s;
}

Sketch decoder() {
    Sketch s;
    Point a = s.sw(540, 100).out, b = s.sw(540, 200).out;
    Pins na = s.gate(kindNot, 450, 100), nb = s.gate(kindNot, 450, 200);
    Pins d0 = s.gate(kindNor, 300, 40), d1 = s.gate(kindAnd, 300, 120);
    Pins d2 = s.gate(kindAnd, 300, 200, 3), d3 = s.gate(kindAnd, 300, 280, 1);
    s.wire(a, na.in[0]);
    s.wire(b, nb.in[0]);
    s.wire(a, d0.in[0]);
    s.wire(b, d0.in[1]);
    s.wire(na.out, d1.in[0]);
    s.wire(b, d1.in[1]);
    s.wire(a, d2.in[0]);
    s.wire(nb.out, d2.in[1]);  // d2's third pin stays open
    s.wire(a, d3.in[0]);
    // Both wires end on d3's only pin, at (310, 280), so L4 shows k = 3 only if each of them
    // counts.
    s.wire(b, d3.in[0]);
    for (Pins* d : {&d0, &d1, &d2, &d3}) s.led(d->out.x, d->out.y);
    return s;
}

Sketch norLatch(bool qLedFirst) {
    Sketch s;
    Point set = s.sw(540, 100).out, reset = s.sw(540, 200).out;
    Pins q = s.gate(kindNor, 300, 100), notQ = s.gate(kindNor, 300, 200);
    s.wire(reset, q.in[0]);
    s.wire(notQ.out, q.in[1]);
    s.wire(set, notQ.in[0]);
    s.wire(q.out, notQ.in[1]);
    // This swaps only the order of the LED records; Q at y = 100 stays above not Q at y = 200.
    Point first = qLedFirst ? q.out : notQ.out, second = qLedFirst ? notQ.out : q.out;
    s.led(first.x, first.y);
    s.led(second.x, second.y);
    return s;
}

Sketch notRing() {
    Sketch s;
    Pins n1 = s.gate(kindNot, 200, 100), n2 = s.gate(kindNot, 300, 100), n3 = s.gate(kindNot, 400, 100);
    s.wire(n3.out, n2.in[0]);
    s.wire(n2.out, n1.in[0]);
    // Back round below the gates, as a chain of three wires.
    s.wire(n1.out, Point{190, 150});
    // Wires join where their ends share a point: (190, 100) to (190, 150), on to (415, 150), then
    // up to n3's input at (415, 100).
    s.wire(Point{190, 150}, Point{415, 150});
    s.wire(Point{415, 150}, n3.in[0]);
    s.led(n1.out.x, n1.out.y);
    Point in = s.sw(540, 300).out;
    s.led(in.x, in.y);
    return s;
}
