// Grading a class in one process against making the same circuits' tables
// in one process, file by file, without the processes or the output around
// them: what grade's vector rows cost beside the rows table computes and
// formats. Both load each file as the tool loads it; grading then does
// what a grade worker does (check, the rows against the vectors, the
// likely cause), the table side computes every row, makes its text as
// table does and writes it to the file OUT, all the tables one after
// another as a shell loop over table would. Prints min, median and max of
// RUNS runs of each (default 11), taking turns, and the ratio of the
// medians.
//
// usage: bench_rows VEC OUT FILE...   (bench/grade_vs_test.sh runs it on its class)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/evaluator.h"
#include "analysis/ports.h"
#include "analysis/table_text.h"
#include "tool/circuit_io.h"
#include "tool/grading.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

int graded(const std::vector<std::string>& files, const VectorSource& source) {
    int passed = 0;
    for (const std::string& f : files) passed += gradeCircuit(f, source).status == GradeResult::passed;
    return passed;
}

// The bytes of every table written to `out`.
std::size_t tabled(const std::vector<std::string>& files, std::vector<char>& buffer, int out) {
    std::size_t bytes = 0;
    for (const std::string& f : files) {
        Circuit circuit;
        std::vector<FileLoad> loads;
        loadFiles({f}, circuit, loads);
        const Ports ports = namePorts(circuit);
        const std::size_t n = ports.inputs.size();
        RowEvaluator evaluator(circuit, ports);
        TableText text(n, ports.outputs.size(), false);
        buffer.resize((std::size_t(1) << n) * text.lineLength());
        std::vector<uint64_t> inputs(n), lit, swinging;
        const unsigned long total = 1ul << n;
        for (unsigned long base = 0; base < total; base += 64) {
            const int rows = int(std::min<unsigned long>(64, total - base));
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t fromLowest = n - 1 - i;
                inputs[i] =
                    fromLowest < 6 ? countingLanes(int(fromLowest)) : ((base >> fromLowest & 1) ? ~uint64_t(0) : 0);
            }
            evaluator.rows(inputs, rows, lit, swinging);
            text.write(base, rows, lit, swinging, buffer.data() + base * text.lineLength());
        }
        const std::size_t size = total * text.lineLength();
        if (::write(out, buffer.data(), size) != ssize_t(size)) return 0;
        bytes += size;
    }
    return bytes;
}

double milliseconds(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void print(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s %9.1f %9.1f %9.1f\n", what, ms.front(), ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_rows VEC OUT FILE...\n");
        return 2;
    }
    std::string text, why;
    Vectors vectors;
    if (!readVectorFile(argv[1], text, why) || !parseVectorsForAnyCircuit(text, vectors, why)) {
        std::fprintf(stderr, "bench_rows: %s: %s\n", argv[1], why.c_str());
        return 2;
    }
    const std::vector<std::string> files(argv + 3, argv + argc);
    // As grade does it: the rows packed once for every circuit.
    const PackedRows packed = packRows(vectors);
    const int runs = std::getenv("RUNS") ? std::atoi(std::getenv("RUNS")) : 11;
    std::vector<double> grade, table;
    std::vector<char> buffer;
    int passed = 0;
    std::size_t bytes = 0;
    for (int r = 0; r < runs; ++r) {
        SteadyClock::time_point t0 = SteadyClock::now();
        passed = graded(files, VectorSource{text, vectors, &packed});
        grade.push_back(milliseconds(SteadyClock::now() - t0));
        t0 = SteadyClock::now();
        const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bytes = out < 0 ? 0 : tabled(files, buffer, out);
        if (out >= 0) ::close(out);
        table.push_back(milliseconds(SteadyClock::now() - t0));
        if (bytes == 0) {
            std::fprintf(stderr, "bench_rows: %s cannot be written\n", argv[2]);
            return 1;
        }
    }
    std::printf("%zu files, %d passed every row; the tables %zu bytes in all\n", files.size(), passed, bytes);
    std::printf("in one process, ms over %d runs:           min    median       max\n", runs);
    print("grading each file", grade);
    print("making and writing each table", table);
    std::sort(grade.begin(), grade.end());
    std::sort(table.begin(), table.end());
    std::printf("grading / table, medians: %.2f (target: at most 1.3)\n",
                grade[grade.size() / 2] / table[table.size() / 2]);
    return 0;
}
