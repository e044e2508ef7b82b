/*
 * Grades files in forked worker processes and hands the results to the sink in the order of the
 * files, whatever order they finish in. Workers draw file indices from a counter in shared memory
 * and send two frames per file down a pipe of their own, one to claim it and one with its result.
 * The parent polls the pipes, cuts the bytes into frames and stores each result by index. Once the
 * pipes have closed it reaps the workers and fills in the files left without a result. If no
 * worker starts, the parent grades the files itself.
 */
#include "tool/grade_pool.h"

#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "files/atomic_write.h"

namespace {

// The results travel as frames: a 4-byte length, then the fields, numbers
// as 4 bytes and strings as their length and bytes.
class FrameWriter {
public:
    // The bytes go out in the machine's own order, which suffices because both ends of the pipe
    // are the same program on one machine.
    void number(uint32_t v) { text.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void string(const std::string& s) {
        number(uint32_t(s.size()));
        text += s;
    }
    // Wraps the fields as one string, whose length prefix becomes the frame's. A taking frame has
    // two numbers, 8 bytes, and so is 12 bytes long.
    std::string frame() const {
        FrameWriter f;
        f.string(text);
        return f.text;
    }

private:
    std::string text;
};

// Reads fields in the order they were written. Once one runs past the end, broken stays set, so a
// caller can read a whole record and test it once. The text is held by reference and must outlive
// the reader.
class FrameReader {
public:
    explicit FrameReader(const std::string& text) : text(text) {}
    uint32_t number() {
        uint32_t v = 0;
        if (at + sizeof v > text.size()) {
            broken = true;
            return 0;
        }
        std::memcpy(&v, text.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    std::string string() {
        const uint32_t n = number();
        if (broken || at + n > text.size()) {
            broken = true;
            return "";
        }
        std::string s = text.substr(at, n);
        at += n;
        return s;
    }
    bool broken = false;

private:
    const std::string& text;
    std::size_t at = 0;
};

// A worker first says which file it takes (kind `taking`), so a worker
// that dies is known to have died on that file, then sends its result.
enum FrameKind : uint32_t { taking = 1, graded = 2 };

std::string takingFrame(std::size_t index) {
    FrameWriter w;
    w.number(taking);
    w.number(uint32_t(index));
    return w.frame();
}

// Nothing in the frame names its fields, so readResult must read them in exactly this order, and a
// field added here must be added there. The path is not sent; the parent finds it by the index.
std::string resultFrame(std::size_t index, const GradeResult& r) {
    FrameWriter w;
    w.number(graded);
    w.number(uint32_t(index));
    w.number(uint32_t(r.status));
    w.number(uint32_t(r.rowsPassed));
    w.number(uint32_t(r.rowsFailed));
    w.string(r.reason);
    w.string(r.cause);
    w.number(r.causeStopped ? 1 : 0);
    w.number(uint32_t(r.failures.size()));
    for (const RowFailure& f : r.failures) {
        w.number(uint32_t(f.line));
        w.string(f.inputs);
        w.string(f.expected);
        w.string(f.found);
    }
    w.number(uint32_t(r.warnings.size()));
    for (const std::string& s : r.warnings) w.string(s);
    w.number(uint32_t(r.checks.size()));
    for (const std::string& s : r.checks) w.string(s);
    w.string(r.firstCheck);
    w.number(uint32_t(r.breaches.size()));
    for (const RuleBreach& b : r.breaches) {
        w.string(b.rule);
        // Going through int32_t keeps the sign: -3 travels as 4294967293 and readResult turns it
        // back into -3.
        w.number(uint32_t(int32_t(b.at.x)));
        w.number(uint32_t(int32_t(b.at.y)));
        w.string(b.text);
    }
    // Sent as text, since a frame's numbers are whole.
    w.string(std::to_string(r.seconds));
    return w.frame();
}

void readResult(FrameReader& in, GradeResult& r) {
    r.status = GradeResult::Status(in.number());
    r.rowsPassed = int(in.number());
    r.rowsFailed = int(in.number());
    r.reason = in.string();
    r.cause = in.string();
    r.causeStopped = in.number() != 0;
    // Testing broken ends the loop at the first missing field; a damaged count could otherwise add
    // billions of empty entries.
    for (uint32_t k = in.number(); k > 0 && !in.broken; --k) {
        RowFailure f;
        f.line = int(in.number());
        f.inputs = in.string();
        f.expected = in.string();
        f.found = in.string();
        r.failures.push_back(f);
    }
    for (uint32_t k = in.number(); k > 0 && !in.broken; --k) r.warnings.push_back(in.string());
    for (uint32_t k = in.number(); k > 0 && !in.broken; --k) r.checks.push_back(in.string());
    r.firstCheck = in.string();
    for (uint32_t k = in.number(); k > 0 && !in.broken; --k) {
        RuleBreach b;
        b.rule = in.string();
        b.at.x = int16_t(int32_t(in.number()));
        b.at.y = int16_t(int32_t(in.number()));
        b.text = in.string();
        r.breaches.push_back(b);
    }
    r.seconds = std::atof(in.string().c_str());
}

// The next file to take, shared by all workers.
class SharedCounter {
public:
    SharedCounter() {
        // MAP_SHARED keeps the counter common to all processes after fork. With a private mapping
        // each worker would count for itself and grade every file.
        void* p = ::mmap(nullptr, sizeof(Counter), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) counter = new (p) Counter(0);
    }
    ~SharedCounter() {
        if (counter) ::munmap(counter, sizeof(Counter));
    }
    bool usable() const { return counter != nullptr; }
    // fetch_add returns the value before the addition, so no two workers get the same index. The
    // counter runs on past the last file, which is how each worker learns to stop.
    std::size_t take() { return counter->fetch_add(1); }

private:
    using Counter = std::atomic<std::size_t>;
    static_assert(Counter::is_always_lock_free, "the counter is shared between processes");
    Counter* counter = nullptr;
};

// Runs in the child and leaves by _exit, so exit handlers and output buffers inherited from the
// parent are not run or flushed a second time.
[[noreturn]] void workerMain(int out, const Args& files, SharedCounter& next, const Grader& grade) {
    for (std::size_t i; (i = next.take()) < files.size();) {
        if (!writeAll(out, takingFrame(i))) ::_exit(1);
        if (!writeAll(out, resultFrame(i, grade(files[i])))) ::_exit(1);
    }
    ::_exit(0);
}

struct Worker {
    pid_t pid = -1;
    // -1 once the pipe has closed, and collect then passes over this worker.
    int fd = -1;
    std::string pending;               // bytes of frames not yet whole
    // Still set when the worker has ended means that it died on this file.
    std::optional<std::size_t> taken;  // the file it is grading
};

class Pool {
public:
    Pool(const Args& files, const Grader& grade, const GradeSink& sink)
        : files(files), grade(grade), sink(sink), results(files.size()) {}

    void run(int jobs) {
        if (next.usable())
            for (int k = 0; k < jobs; ++k) start();
        if (workers.empty()) {
            // No process could be started: grade here, one after another.
            for (std::size_t i = 0; i < files.size(); ++i) deliver(i, grade(files[i]));
            return;
        }
        // The pipes must be emptied before the wait: a worker blocked on a full pipe cannot exit,
        // and waitpid would then never return.
        collect();
        finish();
    }

private:
    void start() {
        int ends[2];
        if (::pipe(ends) != 0) return;
        // Empties the output buffers, so the child gets no copy of pending text that might be
        // printed twice.
        std::fflush(nullptr);
        const pid_t parent = ::getpid();
        pid_t pid = ::fork();
        if (pid == 0) {
            // A worker ends with the grade that started it, however that
            // ends, rather than grade on for nobody.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // If the parent died before prctl took effect, no signal will come; the changed parent
            // id shows it.
            if (::getppid() != parent) ::_exit(1);
            ::close(ends[0]);
            // Read ends inherited from earlier workers, if kept open here, would stop those
            // workers' writes from failing once the parent is gone.
            for (const Worker& w : workers) ::close(w.fd);
            workerMain(ends[1], files, next, grade);
        }
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            return;
        }
        Worker w;
        w.pid = pid;
        w.fd = ends[0];
        workers.push_back(w);
    }

    void collect() {
        std::vector<pollfd> fds;
        for (;;) {
            fds.clear();
            for (const Worker& w : workers)
                if (w.fd >= 0) fds.push_back(pollfd{w.fd, POLLIN, 0});
            if (fds.empty()) return;
            if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
            // After EINTR each revents is still 0, so nothing is read and poll runs again. Any
            // event counts, as poll also reports a hang-up, and readFrom must then see the end of
            // the pipe.
            for (Worker& w : workers)
                for (const pollfd& p : fds)
                    if (p.fd == w.fd && p.revents) readFrom(w);
        }
    }

    void readFrom(Worker& w) {
        char buffer[65536];
        ssize_t n = ::read(w.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) return;
        if (n <= 0) {
            ::close(w.fd);
            w.fd = -1;
            return;
        }
        w.pending.append(buffer, std::size_t(n));
        std::size_t at = 0;
        uint32_t length;
        // A read may end inside a frame. With 30 bytes pending and a 12-byte frame first, that
        // frame is handled and at becomes 12; if the next length is 40, the 14 bytes after it are
        // too few, so 18 bytes wait for the next read.
        while (w.pending.size() - at >= sizeof length) {
            std::memcpy(&length, w.pending.data() + at, sizeof length);
            if (w.pending.size() - at - sizeof length < length) break;
            handle(w, w.pending.substr(at + sizeof length, length));
            at += sizeof length + length;
        }
        w.pending.erase(0, at);
    }

    void handle(Worker& w, const std::string& frame) {
        FrameReader in(frame);
        const uint32_t kind = in.number();
        const std::size_t index = in.number();
        // Guards the uses of index below and in deliver, which do not test its range.
        if (in.broken || index >= files.size()) return;
        if (kind == taking) {
            w.taken = index;
            return;
        }
        GradeResult r;
        r.path = files[index];
        readResult(in, r);
        w.taken.reset();
        if (!in.broken) deliver(index, std::move(r));
    }

    // Waits for every worker; what a worker took and never sent, and
    // anything no worker took, is not graded.
    void finish() {
        for (Worker& w : workers) {
            int status = 0;
            while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {}
            if (w.taken) deliver(*w.taken, notGraded(*w.taken, diedOn(status)));
        }
        for (std::size_t i = 0; i < files.size(); ++i)
            if (!results[i]) deliver(i, notGraded(i, "its grading process ended before it was graded"));
    }

    static std::string diedOn(int status) {
        if (WIFSIGNALED(status))
            return "its grading process was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
                   strsignal(WTERMSIG(status)) + ")";
        return "its grading process ended without a result";
    }

    // Leaves the status as GradeResult sets it at first, and relies on that meaning not graded.
    GradeResult notGraded(std::size_t index, const std::string& why) const {
        GradeResult r;
        r.path = files[index];
        r.reason = why;
        return r;
    }

    // Keeps the first result for an index and passes on the unbroken run from the front. If files
    // 2 and 1 finish before file 0, the sink hears nothing until 0 arrives, then gets 0, 1 and 2.
    void deliver(std::size_t index, GradeResult r) {
        if (results[index]) return;
        results[index] = std::move(r);
        while (shown < files.size() && results[shown]) {
            sink(shown, *results[shown]);
            ++shown;
        }
    }

    const Args& files;
    const Grader& grade;
    const GradeSink& sink;
    SharedCounter next;
    std::vector<Worker> workers;
    std::vector<std::optional<GradeResult>> results;
    std::size_t shown = 0;
};

}  // namespace

// The affinity mask comes first because it counts the processors this process may run on, which
// can be fewer than those online.
int availableProcessors() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

void gradeInWorkers(const Args& files, int jobs, const Grader& grade, const GradeSink& sink) {
    // More workers than files would find nothing to take. With no files, jobs becomes 0 and the
    // sink is not called.
    if (std::size_t(jobs) > files.size()) jobs = int(files.size());
    Pool(files, grade, sink).run(jobs);
}
