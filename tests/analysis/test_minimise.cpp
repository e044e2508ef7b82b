// The minimiser against a search of every cover that knows nothing of prime
// implicants or the reductions: on every function of 3 inputs with every
// pattern of don't-cares, and on random functions of 4 to 6 inputs.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <unordered_map>

#include "analysis/minimise.h"

namespace {

// The cost a cover is judged by: terms first, then literals.
struct Cost {
    int terms = 0, literals = 0;
    auto operator<=>(const Cost&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cost& c) {
    return out << c.terms << " terms, " << c.literals << " literals";
}

Cost costOf(const Cover& c) { return Cost{int(c.cubes.size()), c.literals()}; }

LogicFunction functionOf(int inputs, const std::vector<Cell>& cells) {
    LogicFunction f;
    for (int i = 0; i < inputs; ++i) f.inputNames.push_back(std::string(1, char('A' + i)));
    f.cells = cells;
    return f;
}

// Every cube of n inputs, each variable absent, 0 or 1.
std::vector<Cube> allCubes(int n) {
    std::vector<Cube> cubes{Cube{}};
    for (int b = 0; b < n; ++b) {
        std::vector<Cube> next;
        const uint32_t bit = uint32_t(1) << b;
        for (const Cube& c : cubes) {
            next.push_back(c);
            next.push_back(Cube{c.care | bit, c.value});
            next.push_back(Cube{c.care | bit, c.value | bit});
        }
        cubes = next;
    }
    return cubes;
}

// The rows of a cube, found by testing every row.
uint64_t rowsOf(const Cube& c, int n) {
    uint64_t rows = 0;
    for (uint32_t r = 0; r < (uint32_t(1) << n); ++r)
        if (c.covers(r)) rows |= uint64_t(1) << r;
    return rows;
}

// The smallest cost of any set of cubes that covers every cell `of` and no
// opposite cell: a memoised search over the cells still uncovered, which
// branches on the lowest of them over every allowed cube holding it. With
// `maximalOnly` it considers only the cubes no larger allowed cube holds,
// as any smallest cover can be made of those (a larger cube costs fewer
// literals).
class ReferenceCover {
public:
    ReferenceCover(const LogicFunction& f, Cell of, bool maximalOnly) {
        const int n = f.inputs();
        for (uint32_t r = 0; r < f.rows(); ++r)
            if (f.cells[r] == of) wanted |= uint64_t(1) << r;
        uint64_t forbidden = 0;
        for (uint32_t r = 0; r < f.rows(); ++r)
            if (f.cells[r] != of && f.cells[r] != Cell::dontCare) forbidden |= uint64_t(1) << r;
        std::vector<std::pair<uint64_t, int>> allowed;
        for (const Cube& c : allCubes(n)) {
            const uint64_t rows = rowsOf(c, n);
            if (!(rows & forbidden) && (rows & wanted)) allowed.push_back({rows, c.literals()});
        }
        for (const auto& [rows, literals] : allowed) {
            bool inLarger = false;
            for (const auto& other : allowed)
                inLarger = inLarger || (other.first != rows && (other.first & rows) == rows);
            if (!maximalOnly || !inLarger) cubes.push_back({rows, literals});
        }
    }

    Cost best() { return best(wanted); }

private:
    Cost best(uint64_t left) {
        if (!left) return Cost{};
        auto known = memo.find(left);
        if (known != memo.end()) return known->second;
        const uint64_t lowest = left & (~left + 1);
        Cost result{1 << 20, 0};
        for (const auto& [rows, literals] : cubes) {
            if (!(rows & lowest)) continue;
            Cost c = best(left & ~rows);
            c.terms += 1;
            c.literals += literals;
            result = std::min(result, c);
        }
        return memo[left] = result;
    }

    uint64_t wanted = 0;
    std::vector<std::pair<uint64_t, int>> cubes;
    std::unordered_map<uint64_t, Cost> memo;
};

// What is wrong with the cover as a cover of the cells `of`, or "".
std::string coverProblems(const LogicFunction& f, Cell of, const Cover& c) {
    for (uint32_t r = 0; r < f.rows(); ++r) {
        bool covered = false;
        for (const Cube& cube : c.cubes) covered = covered || cube.covers(r);
        if (f.cells[r] == of && !covered) return "row " + std::to_string(r) + " is not covered";
        if (f.cells[r] != of && f.cells[r] != Cell::dontCare && covered)
            return "row " + std::to_string(r) + " is covered but must not be";
    }
    for (std::size_t k = 1; k < c.cubes.size(); ++k)
        if (!printedBefore(c.cubes[k - 1], c.cubes[k])) return "the terms are not in printed order";
    return "";
}

std::string cellsText(const LogicFunction& f) {
    std::string s;
    for (Cell c : f.cells) s += c == Cell::one ? '1' : c == Cell::zero ? '0' : 'x';
    return s;
}

void expectMinimal(const LogicFunction& f, bool maximalOnly) {
    for (Cell of : {Cell::one, Cell::zero}) {
        const Cover c = minimalCover(f, of);
        const char* form = of == Cell::one ? "sum of products" : "product of sums";
        ASSERT_EQ(coverProblems(f, of, c), "") << form << " of " << cellsText(f);
        EXPECT_TRUE(c.proven) << form << " of " << cellsText(f);
        EXPECT_EQ(costOf(c), ReferenceCover(f, of, maximalOnly).best()) << form << " of " << cellsText(f);
    }
}

TEST(Minimise, EveryFunctionOfThreeInputsWithEveryPatternOfDontCares) {
    // 3^8 functions: every row 0, 1 or don't-care; those without don't-cares
    // are among them.
    for (int code = 0; code < 6561; ++code) {
        std::vector<Cell> cells;
        for (int r = 0, k = code; r < 8; ++r, k /= 3) cells.push_back(Cell(k % 3));
        expectMinimal(functionOf(3, cells), false);
        if (HasFailure()) return;
    }
}

TEST(Minimise, RandomFunctionsOfFourToSixInputsWithAndWithoutDontCares) {
    std::mt19937 random(20240525);
    for (int inputs = 4; inputs <= 6; ++inputs)
        for (double dontCares : {0.0, 0.25})
            for (int trial = 0; trial < 40; ++trial) {
                std::uniform_real_distribution<double> u(0, 1);
                const double ones = 0.2 + 0.6 * u(random);
                std::vector<Cell> cells;
                for (int r = 0; r < (1 << inputs); ++r) {
                    const double x = u(random);
                    cells.push_back(x < dontCares                            ? Cell::dontCare
                                    : x < dontCares + ones * (1 - dontCares) ? Cell::one
                                                                             : Cell::zero);
                }
                // Every allowed cube for 4 inputs; above that the maximal
                // ones, to keep the reference quick.
                expectMinimal(functionOf(inputs, cells), inputs > 4);
                if (HasFailure()) return;
            }
}

TEST(Minimise, ConstantFunctionsAndFunctionsOfNoInput) {
    for (int inputs : {0, 1, 4})
        for (Cell value : {Cell::zero, Cell::one, Cell::dontCare}) {
            const LogicFunction f = functionOf(inputs, std::vector<Cell>(std::size_t(1) << inputs, value));
            const Cover ones = minimalCover(f, Cell::one), zeros = minimalCover(f, Cell::zero);
            // All ones is one cube of no literal, all zeros no cube; a
            // function of don't-cares alone needs neither.
            EXPECT_EQ(ones.cubes, value == Cell::one ? std::vector<Cube>{Cube{}} : std::vector<Cube>{});
            EXPECT_EQ(zeros.cubes, value == Cell::zero ? std::vector<Cube>{Cube{}} : std::vector<Cube>{});
        }
}

// Without a proof the cover is still a cover, and one in which every term
// is needed.
void expectIrredundant(const LogicFunction& f, Cell of, const Cover& c) {
    ASSERT_EQ(coverProblems(f, of, c), "");
    EXPECT_FALSE(c.proven);
    std::vector<int> coveredBy(f.cells.size(), 0);
    for (uint32_t r = 0; r < f.rows(); ++r)
        for (const Cube& cube : c.cubes) coveredBy[r] += cube.covers(r);
    for (std::size_t k = 0; k < c.cubes.size(); ++k) {
        bool alone = false;
        for (uint32_t r = 0; r < f.rows(); ++r)
            alone = alone || (f.cells[r] == of && c.cubes[k].covers(r) && coveredBy[r] == 1);
        EXPECT_TRUE(alone) << "term " << k << " covers nothing the others do not";
    }
}

TEST(Minimise, WithoutAProofAboveTwelveInputsOrOutOfWorkTheCoverIsStillIrredundant) {
    std::mt19937 random(7);
    std::vector<Cell> cells(std::size_t(1) << 13);
    for (Cell& c : cells) c = Cell(random() % 3);
    expectIrredundant(functionOf(13, cells), Cell::one, minimalCover(functionOf(13, cells), Cell::one));

    // A function with no essential prime, whose cover is a choice: with no
    // work allowed the search cannot prove its answer.
    std::vector<Cell> cyclic(8, Cell::zero);
    for (int r : {0, 1, 2, 5, 6, 7}) cyclic[std::size_t(r)] = Cell::one;
    SearchLimits none;
    none.work = 0;
    expectIrredundant(functionOf(3, cyclic), Cell::one, minimalCover(functionOf(3, cyclic), Cell::one, none));
}

}  // namespace
