// Grading many circuit files at once. Each worker is a process of its own,
// so a file whose grading ends abnormally (a crash, a limit on memory or
// time) costs that file's verdict alone, and the drawing layer the
// evaluation passes go through, which is one per process, is never shared:
// a fixed number of workers are forked, each takes the next file not yet
// taken, grades it in a circuit of its own and sends the result back
// through a pipe. The caller sees the
// results in the order of the files whatever the number of workers.
#pragma once

#include <cstddef>
#include <functional>

#include "tool/commands.h"
#include "tool/grading.h"

using Grader = std::function<GradeResult(const std::string& path)>;
// Called once per file, in the order of `files`, as soon as it and every
// file before it are graded.
using GradeSink = std::function<void(std::size_t index, const GradeResult& result)>;

// The number of processors this process may run on.
int availableProcessors();

// Grades every file in `jobs` worker processes (fewer when there are fewer
// files). A file whose worker ended before sending its result is reported
// as not graded, with the reason.
void gradeInWorkers(const Args& files, int jobs, const Grader& grade, const GradeSink& sink);
