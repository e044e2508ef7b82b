/*
 * Walks depth first from the LEDs back through the input lists and appends an element once all its
 * sources are listed. The marks are shared between the LEDs, so an element feeding several of them
 * is listed once. A loop ends the walk at once, leaving path and marks as they were, so the same
 * Walk cannot be continued afterwards.
 */
#include "analysis/dependency_order.h"

#include <unordered_map>

namespace {

class Walk {
public:
    Walk(DependencyOrder& result, bool throughFlipFlops) : result(result), stopAtFlipFlops(throughFlipFlops) {}

    bool visit(const Gate* g) {
        // A first visit inserts the element with the zero value, which is unseen.
        Mark& m = marks[g];
        if (m == done) return true;
        if (m == open) {
            result.loopElement = pickFromLoop(g);
            return false;
        }
        // Marking it done before its inputs are looked at keeps a loop through it from being
        // reported; the inputs wait for visitFlipFlopInputs.
        if (stopAtFlipFlops && g->kind().isFlipFlop()) {
            m = done;
            result.elements.push_back(g);
            flipFlops.push_back(g);
            return true;
        }
        m = open;
        path.push_back(g);
        for (int i = 0; i < g->count; ++i)
            if (!visit(g->input[i])) return false;
        path.pop_back();
        marks[g] = done;
        result.elements.push_back(g);
        return true;
    }

    // What feeds the flip-flops found so far, and those they lead to.
    bool visitFlipFlopInputs() {
        // visit can append to flipFlops during this loop, so it goes by index and reads the size
        // anew each time.
        for (std::size_t f = 0; f < flipFlops.size(); ++f) {
            const Gate* g = flipFlops[f];
            for (int i = 0; i < g->count; ++i)
                if (!visit(g->input[i])) return false;
        }
        return true;
    }

private:
    enum Mark { unseen, open, done };

    // The loop is the path from g's first appearance to its end; a gate is
    // easier to find on the screen than a wire.
    const Gate* pickFromLoop(const Gate* g) const {
        // g is still open and therefore on the path, so the search ends. With path A, B, C and C
        // fed by B, the loop is B, C.
        std::size_t from = 0;
        while (path[from] != g) ++from;
        for (std::size_t i = from; i < path.size(); ++i)
            if (path[i]->type != kindConnector) return path[i];
        return g;
    }

    DependencyOrder& result;
    std::unordered_map<const Gate*, Mark> marks;
    std::vector<const Gate*> path;
    bool stopAtFlipFlops;
    std::vector<const Gate*> flipFlops;
};

}  // namespace

DependencyOrder dependencyOrder(const Ports& ports, bool throughFlipFlops) {
    DependencyOrder result;
    Walk walk(result, throughFlipFlops);
    for (const OutputPort& o : ports.outputs)
        if (!walk.visit(o.element)) return result;
    // The result can be ignored, since a loop found here is already recorded in
    // result.loopElement.
    walk.visitFlipFlopInputs();
    return result;
}
