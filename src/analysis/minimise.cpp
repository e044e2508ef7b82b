#include "analysis/minimise.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// The other value: the cells a cube for `of` may not cover.
Cell opposite(Cell of) { return of == Cell::one ? Cell::zero : Cell::one; }

// Every row of a cube, from its lowest.
template <typename F>
void eachRow(const Cube& c, uint32_t allBits, F&& f) {
    const uint32_t free = allBits & ~c.care;
    for (uint32_t s = 0;; s = (s - free) & free) {
        f(c.value | s);
        if (s == free) return;
    }
}

// The implicants among all 3^n cubes, each digit 0, 1 or 2 (free) for one
// variable, the lowest digit for the lowest row bit. A cube with a free
// digit is an implicant when both halves are.
class CubeTable {
public:
    CubeTable(const LogicFunction& f, Cell of) : n(f.inputs()) {
        std::size_t size = 1;
        for (int b = 0; b < n; ++b) power.push_back(size), size *= 3;
        power.push_back(size);
        implicant.assign(size, 0);
        touches.assign(size, 0);
        std::vector<int> digit(std::size_t(n) + 1, 0);
        for (std::size_t t = 0; t < size; ++t) {
            int lowestFree = -1;
            uint32_t row = 0;
            for (int b = n - 1; b >= 0; --b) {
                if (digit[std::size_t(b)] == 2) lowestFree = b;
                row = row << 1 | uint32_t(digit[std::size_t(b)] == 1);
            }
            if (lowestFree < 0) {
                implicant[t] = f.cells[row] != opposite(of);
                touches[t] = f.cells[row] == of;
            } else {
                const std::size_t zero = t - 2 * power[std::size_t(lowestFree)],
                                  one = t - power[std::size_t(lowestFree)];
                implicant[t] = implicant[zero] && implicant[one];
                touches[t] = touches[zero] || touches[one];
            }
            for (int b = 0; b <= n && ++digit[std::size_t(b)] == 3; ++b) digit[std::size_t(b)] = 0;
        }
    }

    std::vector<Cube> primes() const {
        std::vector<Cube> out;
        std::vector<int> digit(std::size_t(n) + 1, 0);
        for (std::size_t t = 0; t < implicant.size(); ++t) {
            if (implicant[t] && touches[t] && !grows(t, digit)) out.push_back(cubeOf(digit));
            for (int b = 0; b <= n && ++digit[std::size_t(b)] == 3; ++b) digit[std::size_t(b)] = 0;
        }
        return out;
    }

private:
    // Whether freeing one of the cube's fixed digits still gives an implicant.
    bool grows(std::size_t t, const std::vector<int>& digit) const {
        for (int b = 0; b < n; ++b) {
            const int d = digit[std::size_t(b)];
            if (d != 2 && implicant[t + std::size_t(2 - d) * power[std::size_t(b)]]) return true;
        }
        return false;
    }

    Cube cubeOf(const std::vector<int>& digit) const {
        Cube c;
        for (int b = 0; b < n; ++b) {
            if (digit[std::size_t(b)] == 2) continue;
            c.care |= uint32_t(1) << b;
            if (digit[std::size_t(b)] == 1) c.value |= uint32_t(1) << b;
        }
        return c;
    }

    int n;
    std::vector<std::size_t> power;
    std::vector<uint8_t> implicant, touches;
};

// A cover's cost: terms first, then literals, in one number.
constexpr int64_t termCost = int64_t(1) << 24;

using Row = std::vector<int>;  // the columns that cover a cell, ascending
using Rows = std::vector<Row>;

bool holds(const Row& row, int column) { return std::binary_search(row.begin(), row.end(), column); }

// A set of columns and what they cost together.
struct Choice {
    std::vector<int> columns;
    int64_t cost = 0;
    bool found = false;
};

// The exact search of a cover of the rows by columns of the given costs.
// Each step reduces the rows, splits them into parts that share no column
// (each part is covered on its own), and branches on the row with the
// fewest columns; of equally cheap covers the first found is kept.
class CoverSearch {
public:
    CoverSearch(const std::vector<int64_t>& cost, long workLimit) : cost(cost), workLimit(workLimit) {}

    std::vector<int> run(const Rows& rows, bool& proven) {
        const Choice fallback = greedy(rows);
        const Choice exact = cover(rows, fallback.cost + 1);
        proven = complete;
        return exact.found ? exact.columns : fallback.columns;
    }

private:
    // Repeatedly the column that covers most of the rows left, the cheaper
    // and then the first of equals.
    Choice greedy(const Rows& rows) const {
        std::map<int, std::vector<std::size_t>> rowsOf;
        for (std::size_t k = 0; k < rows.size(); ++k)
            for (int c : rows[k]) rowsOf[c].push_back(k);
        std::vector<int> columns;
        std::vector<std::size_t> left;
        for (const auto& [c, covered] : rowsOf) columns.push_back(c), left.push_back(covered.size());
        std::vector<bool> done(rows.size(), false);
        Choice choice;
        choice.found = true;
        for (std::size_t remaining = rows.size(); remaining > 0;) {
            std::size_t pick = 0;
            for (std::size_t k = 1; k < columns.size(); ++k)
                if (left[k] > left[pick] ||
                    (left[k] == left[pick] && cost[std::size_t(columns[k])] < cost[std::size_t(columns[pick])]))
                    pick = k;
            choice.columns.push_back(columns[pick]);
            choice.cost += cost[std::size_t(columns[pick])];
            for (std::size_t r : rowsOf[columns[pick]]) {
                if (done[r]) continue;
                done[r] = true;
                --remaining;
                for (int c : rows[r])
                    --left[std::size_t(std::lower_bound(columns.begin(), columns.end(), c) - columns.begin())];
            }
        }
        return choice;
    }

    void take(Rows& rows, Choice& c, int column) const {
        c.columns.push_back(column);
        c.cost += cost[std::size_t(column)];
        std::erase_if(rows, [&](const Row& r) { return holds(r, column); });
    }

    static Choice joined(Choice a, const Choice& b) {
        a.columns.insert(a.columns.end(), b.columns.begin(), b.columns.end());
        a.cost += b.cost;
        a.found = a.found && b.found;
        return a;
    }

    // The cheapest cover of the rows that costs less than `limit`, if any.
    // Once the work is spent, whatever part is left is covered greedily.
    Choice cover(Rows rows, int64_t limit) {
        if (work > workLimit) complete = false;
        Choice taken;
        taken.found = true;
        if (!reduce(rows, taken)) return {};
        if (!complete) taken = joined(taken, greedy(rows));
        if (!complete || taken.cost >= limit) return taken.cost < limit ? taken : Choice{};
        if (rows.empty()) return taken;
        std::vector<Rows> parts = split(std::move(rows));
        std::vector<int64_t> bounds;
        int64_t bound = 0;
        for (const Rows& p : parts) bounds.push_back(lowerBound(p)), bound += bounds.back();
        if (taken.cost + bound >= limit) return {};
        // Only where the quick bounds cannot cut the search short is the
        // dearer one worth its work.
        bound = 0;
        for (std::size_t k = 0; k < parts.size(); ++k)
            bounds[k] = std::max(bounds[k], relaxedBound(parts[k])), bound += bounds[k];
        if (taken.cost + bound >= limit) return {};
        if (parts.size() == 1) return joined(taken, branch(std::move(parts.front()), limit - taken.cost));
        for (std::size_t k = 0; k < parts.size(); ++k) {
            bound -= bounds[k];
            const Choice c = cover(std::move(parts[k]), limit - taken.cost - bound);
            if (!c.found) return {};
            taken = joined(taken, c);
        }
        return taken;
    }

    Choice branch(Rows rows, int64_t limit) {
        std::size_t narrowest = 0;
        for (std::size_t k = 1; k < rows.size(); ++k)
            if (rows[k].size() < rows[narrowest].size()) narrowest = k;
        Row columns = rows[narrowest];
        std::map<int, int> covers;
        for (const Row& r : rows)
            for (int c : r) ++covers[c];
        std::stable_sort(columns.begin(), columns.end(), [&](int a, int b) {
            return covers[a] != covers[b] ? covers[a] > covers[b] : cost[std::size_t(a)] < cost[std::size_t(b)];
        });
        Choice best;
        for (int column : columns) {
            Rows rest;
            for (const Row& r : rows)
                if (!holds(r, column)) rest.push_back(r);
            Choice with;
            with.found = true;
            with.columns.push_back(column);
            with.cost = cost[std::size_t(column)];
            const Choice c = cover(std::move(rest), limit - with.cost);
            if (c.found) best = joined(with, c), limit = best.cost;
            if (!complete) return best;
            // Every cover with this column is seen: the next branches go without it.
            for (Row& r : rows) {
                std::erase(r, column);
                if (r.empty()) return best;
            }
        }
        return best;
    }

    // The rows in parts that share no column, each part in row order.
    static std::vector<Rows> split(Rows rows) {
        std::map<int, int> partOfColumn;
        std::vector<int> parent(rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) parent[k] = int(k);
        const auto root = [&](int k) {
            while (parent[std::size_t(k)] != k)
                k = parent[std::size_t(k)] = parent[std::size_t(parent[std::size_t(k)])];
            return k;
        };
        for (std::size_t k = 0; k < rows.size(); ++k)
            for (int c : rows[k]) {
                auto [at, fresh] = partOfColumn.emplace(c, int(k));
                if (!fresh) parent[std::size_t(root(int(k)))] = root(at->second);
            }
        std::map<int, std::size_t> index;
        std::vector<Rows> parts;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            auto [at, fresh] = index.emplace(root(int(k)), parts.size());
            if (fresh) parts.emplace_back();
            parts[at->second].push_back(std::move(rows[k]));
        }
        // The first row's part keeps the lowest index; order by it.
        return parts;
    }

    // Takes the essential columns and drops dominated rows and columns until
    // nothing changes; false when some row can no longer be covered.
    bool reduce(Rows& rows, Choice& taken) {
        for (bool changed = true; changed;) {
            for (const Row& r : rows) work += long(r.size());
            std::set<int> essential;
            for (const Row& r : rows) {
                if (r.empty()) return false;
                if (r.size() == 1) essential.insert(r.front());
            }
            for (int c : essential) take(rows, taken, c);
            changed = !essential.empty();
            changed = dropDominatedRows(rows) || changed;
            changed = dropDominatedColumns(rows) || changed;
        }
        return true;
    }

    // A row whose columns include all of another row's is covered whenever
    // that one is.
    static bool dropDominatedRows(Rows& rows) {
        std::vector<std::size_t> order(rows.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return rows[a].size() < rows[b].size(); });
        std::map<int, std::vector<std::size_t>> keptByFirst;
        std::vector<bool> keep(rows.size(), false);
        for (std::size_t k : order) {
            const Row& row = rows[k];
            bool dominated = false;
            for (std::size_t c = 0; c < row.size() && !dominated; ++c) {
                auto at = keptByFirst.find(row[c]);
                if (at == keptByFirst.end()) continue;
                for (std::size_t j : at->second)
                    if (std::includes(row.begin(), row.end(), rows[j].begin(), rows[j].end())) dominated = true;
            }
            if (dominated) continue;
            keep[k] = true;
            keptByFirst[row.front()].push_back(k);
        }
        Rows kept;
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (keep[k]) kept.push_back(std::move(rows[k]));
        const bool dropped = kept.size() != rows.size();
        rows = std::move(kept);
        return dropped;
    }

    // A column whose rows another column, no dearer, covers too is never
    // needed; of two alike the later goes.
    bool dropDominatedColumns(Rows& rows) const {
        std::map<int, std::vector<std::size_t>> rowsOf;
        for (std::size_t k = 0; k < rows.size(); ++k)
            for (int c : rows[k]) rowsOf[c].push_back(k);
        std::set<int> dropped;
        for (const auto& [b, mine] : rowsOf) {
            for (int a : rows[mine.front()]) {
                if (a == b || cost[std::size_t(a)] > cost[std::size_t(b)]) continue;
                const std::vector<std::size_t>& theirs = rowsOf[a];
                if (!std::includes(theirs.begin(), theirs.end(), mine.begin(), mine.end())) continue;
                if (cost[std::size_t(a)] < cost[std::size_t(b)] || theirs.size() > mine.size() || a < b) {
                    dropped.insert(b);
                    break;
                }
            }
        }
        for (Row& r : rows) std::erase_if(r, [&](int c) { return dropped.count(c) > 0; });
        return !dropped.empty();
    }

    // The better of two bounds: rows that share no column each need a
    // column of their own; and each row needs at least the share of the
    // cheapest column's cost that falls on it when the cost is spread over
    // the rows the column covers.
    int64_t lowerBound(const Rows& rows) const { return std::max(disjointRowsBound(rows), sharedCostBound(rows)); }

    // The Lagrangian relaxation of the cover, counting terms only: a price
    // u for every row, and for every column the rows' prices it covers
    // beyond its cost; any prices give the bound sum(u) minus those
    // excesses, and a few steps of the subgradient method raise it. A
    // cover has a whole number of terms, so the bound is rounded up.
    int64_t relaxedBound(const Rows& rows) {
        if (rows.size() < 8) return 0;
        std::map<int, std::vector<std::size_t>> rowsOf;
        for (std::size_t k = 0; k < rows.size(); ++k)
            for (int c : rows[k]) rowsOf[c].push_back(k);
        std::vector<double> price(rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            double least = 1;
            for (int c : rows[k]) least = std::min(least, 1.0 / double(rowsOf[c].size()));
            price[k] = least;
        }
        double best = 0, step = 2;
        const double upper = double(rows.size());
        std::vector<double> slack(rows.size());
        for (int round = 0, stale = 0; round < 40; ++round) {
            // Counted at a quarter: a step of it is plain sums.
            for (const auto& [c, covered] : rowsOf) work += long(covered.size()) / 4;
            double value = 0;
            for (double p : price) value += p;
            std::fill(slack.begin(), slack.end(), 1.0);
            for (const auto& [c, covered] : rowsOf) {
                double sum = 0;
                for (std::size_t k : covered) sum += price[k];
                if (sum <= 1) continue;
                value -= sum - 1;
                for (std::size_t k : covered) slack[k] -= 1;
            }
            if (value > best + 1e-9) {
                best = value;
                stale = 0;
            } else if (++stale >= 4) {
                step /= 2, stale = 0;
            }
            double norm = 0;
            for (double g : slack) norm += g * g;
            if (norm == 0) break;
            const double t = step * (std::min(upper, best * 1.05 + 1) - value) / norm;
            for (std::size_t k = 0; k < rows.size(); ++k) price[k] = std::max(0.0, price[k] + t * slack[k]);
        }
        const int64_t terms = int64_t(std::ceil(best - 1e-6));
        return terms * termCost;
    }

    int64_t sharedCostBound(const Rows& rows) const {
        std::map<int, int64_t> covers;
        for (const Row& r : rows)
            for (int c : r) ++covers[c];
        double bound = 0;
        for (const Row& r : rows) {
            double least = -1;
            for (int c : r) {
                const double share = double(cost[std::size_t(c)]) / double(covers[c]);
                if (least < 0 || share < least) least = share;
            }
            bound += least;
        }
        // Rounded down, with room for the rounding of the sum.
        return int64_t(bound * (1 - 1e-9));
    }

    int64_t disjointRowsBound(const Rows& rows) const {
        std::vector<std::size_t> order(rows.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return rows[a].size() < rows[b].size(); });
        std::set<int> used;
        int64_t bound = 0;
        for (std::size_t k : order) {
            const Row& r = rows[k];
            if (std::any_of(r.begin(), r.end(), [&](int c) { return used.count(c) > 0; })) continue;
            int64_t cheapest = cost[std::size_t(r.front())];
            for (int c : r) cheapest = std::min(cheapest, cost[std::size_t(c)]), used.insert(c);
            bound += cheapest;
        }
        return bound;
    }

    const std::vector<int64_t>& cost;
    long workLimit, work = 0;  // entries of the rows looked at by the reductions
    bool complete = true;
};

uint32_t allBitsOf(const LogicFunction& f) { return f.inputs() ? (uint32_t(1) << f.inputs()) - 1 : 0; }

// Drops the cubes that the others make redundant, the last first.
void dropRedundant(const LogicFunction& f, Cell of, std::vector<Cube>& cubes) {
    const uint32_t all = allBitsOf(f);
    std::vector<int> coveredBy(f.cells.size(), 0);
    for (const Cube& c : cubes) eachRow(c, all, [&](uint32_t row) { ++coveredBy[row]; });
    for (std::size_t k = cubes.size(); k-- > 0;) {
        bool needed = false;
        eachRow(cubes[k], all, [&](uint32_t row) { needed = needed || (f.cells[row] == of && coveredBy[row] == 1); });
        if (needed) continue;
        eachRow(cubes[k], all, [&](uint32_t row) { --coveredBy[row]; });
        cubes.erase(cubes.begin() + long(k));
    }
}

// Each cell not yet covered grows into a prime, its variables freed from
// the first while the cube stays clear of the opposite cells.
Cover quickCover(const LogicFunction& f, Cell of) {
    const uint32_t all = allBitsOf(f);
    const Cell other = opposite(of);
    std::vector<bool> covered(f.cells.size(), false);
    Cover cover;
    cover.proven = false;
    for (uint32_t r = 0; r < f.rows(); ++r) {
        if (f.cells[r] != of || covered[r]) continue;
        Cube c{all, r};
        for (int b = f.inputs() - 1; b >= 0; --b) {
            const uint32_t bit = uint32_t(1) << b;
            Cube wider{c.care & ~bit, c.value & ~bit};
            bool clear = true;
            eachRow(wider, all, [&](uint32_t row) { clear = clear && f.cells[row] != other; });
            if (clear) c = wider;
        }
        eachRow(c, all, [&](uint32_t row) { covered[row] = true; });
        cover.cubes.push_back(c);
    }
    dropRedundant(f, of, cover.cubes);
    return cover;
}

Cover exactCover(const LogicFunction& f, Cell of, long work) {
    const std::vector<Cube> primes = primeImplicants(f, of);
    std::vector<int> rowOf(f.cells.size(), -1);
    Rows rows;
    for (uint32_t r = 0; r < f.rows(); ++r)
        if (f.cells[r] == of) rowOf[r] = int(rows.size()), rows.emplace_back();
    std::vector<int64_t> cost;
    for (std::size_t c = 0; c < primes.size(); ++c) {
        cost.push_back(termCost + primes[c].literals());
        eachRow(primes[c], allBitsOf(f), [&](uint32_t r) {
            if (rowOf[r] >= 0) rows[std::size_t(rowOf[r])].push_back(int(c));
        });
    }
    Cover cover;
    for (int c : CoverSearch(cost, work).run(rows, cover.proven)) cover.cubes.push_back(primes[std::size_t(c)]);
    if (!cover.proven) dropRedundant(f, of, cover.cubes);
    return cover;
}

}  // namespace

bool printedBefore(const Cube& a, const Cube& b) {
    if (a.value != b.value) return a.value < b.value;
    if (a.literals() != b.literals()) return a.literals() < b.literals();
    return a.care > b.care;
}

int Cover::literals() const {
    int n = 0;
    for (const Cube& c : cubes) n += c.literals();
    return n;
}

std::vector<Cube> primeImplicants(const LogicFunction& f, Cell of) {
    std::vector<Cube> primes = CubeTable(f, of).primes();
    std::stable_sort(primes.begin(), primes.end(), [](const Cube& a, const Cube& b) {
        return a.literals() != b.literals() ? a.literals() < b.literals() : printedBefore(a, b);
    });
    return primes;
}

Cover minimalCover(const LogicFunction& f, Cell of, const SearchLimits& limits) {
    Cover cover = f.inputs() <= limits.exactInputs ? exactCover(f, of, limits.work) : quickCover(f, of);
    std::sort(cover.cubes.begin(), cover.cubes.end(), printedBefore);
    return cover;
}
