#include "analysis/dependency_order.h"

#include <unordered_map>

namespace {

class Walk {
public:
    explicit Walk(DependencyOrder& result) : result(result) {}

    bool visit(const Gate* g) {
        Mark& m = marks[g];
        if (m == done) return true;
        if (m == open) {
            result.loopElement = pickFromLoop(g);
            return false;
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

private:
    enum Mark { unseen, open, done };

    // The loop is the path from g's first appearance to its end; a gate is
    // easier to find on the screen than a wire.
    const Gate* pickFromLoop(const Gate* g) const {
        std::size_t from = 0;
        while (path[from] != g) ++from;
        for (std::size_t i = from; i < path.size(); ++i)
            if (path[i]->type != kindConnector) return path[i];
        return g;
    }

    DependencyOrder& result;
    std::unordered_map<const Gate*, Mark> marks;
    std::vector<const Gate*> path;
};

}  // namespace

DependencyOrder dependencyOrder(const Ports& ports) {
    DependencyOrder result;
    Walk walk(result);
    for (const Led* led : ports.outputs)
        if (!walk.visit(led)) break;
    return result;
}
