// An editor killed at a random moment (SIGKILL: nothing of it runs) leaves
// its work in the recovery file at most a second behind, whole and
// loadable, and no temporary file where it saves.
//
// Each editor runs in a child process of its own, driven by a random script
// at about a person's pace, and logs the store after every pass that
// changed it; the test kills it and compares the recovery file with what
// the store held in the last second.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "digital/gate.h"
#include "support/session.h"

using namespace gesture;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The circuit the session starts from, loaded from the file it saves to:
// an LED away from the spot where new elements come, which no step deletes,
// so that no Save finds the store empty.
const std::string startFile = "5 300 300 1\n";

// A session of placing, deleting and saving, with pauses between.
std::string randomSession(unsigned seed) {
    std::mt19937 gen(seed);
    auto pick = [&](int n) { return int(gen() % unsigned(n)); };
    std::string s;
    bool named = false;
    for (int action = 0; action < 400; ++action) {
        // a Save now and then, so that some kills find nothing unsaved
        switch (pick(12)) {
        case 0: s += place(kindNot); break;
        case 1: s += place(kindSwitch); break;
        case 2: s += place(kindLed); break;
        case 3: s += place(pick(2) ? kindAnd : kindOr, 1 + pick(5)); break;
        case 4: s += click(30, 30) + "key 83\n"; break;  // the newest at the start spot goes
        case 5: s += place(kindNot); break;
        case 6: s += click(30, 30) + "key 83\n"; break;
        case 7: s += place(kindSwitch); break;
        case 8: s += place(kindLed); break;
        case 9: s += place(kindNot); break;
        case 10: s += click(30, 30) + "key 83\n"; break;
        case 11:
            // the first names s, the file loaded, and agrees to replace it
            s += button(2) + (named ? "" : typeLine("s") + keys({'y'})) + anyKey();
            named = true;
            break;
        }
        for (int i = pick(30); i > 0; --i)
            s += "move " + std::to_string(100 + pick(400)) + " " + std::to_string(100 + pick(300)) + "\n";
    }
    return s;
}

// Each entry: when the pass ended, whether the store differed from the
// saved file, and the store's records.
struct Logged {
    long long at;
    bool unsaved;
    std::string records;
};

[[noreturn]] void runChild(const std::string& work, const std::string& state, unsigned seed) {
    if (::chdir(work.c_str()) != 0) ::_exit(3);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    int log = ::open("log", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0) ::_exit(3);
    writeFile("s", startFile);
    std::string last = "\x01", lastSaved = "\x01";
    SessionOptions options;
    options.afterPass = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        std::string records = storeAsRecords();
        std::string saved = fs::exists("s") ? readFile("s") : "";
        if (records == last && saved == lastSaved) return;
        last = records;
        lastSaved = saved;
        bool unsaved = !records.empty() && records != saved;
        std::string entry = std::to_string(nowNs()) + " " + std::to_string(unsaved) + " " +
                            std::to_string(records.size()) + "\n" + records;
        if (::write(log, entry.data(), entry.size()) != ssize_t(entry.size())) ::_exit(3);
    };
    runSession(randomSession(seed), {"s"}, options);
    ::_exit(0);
}

std::vector<Logged> readLog(const std::string& path) {
    std::string text = readFile(path);
    std::vector<Logged> entries;
    std::size_t at = 0;
    for (;;) {
        std::size_t eol = text.find('\n', at);
        if (eol == std::string::npos) break;
        std::istringstream head(text.substr(at, eol - at));
        Logged e;
        std::size_t size = 0;
        if (!(head >> e.at >> e.unsaved >> size) || eol + 1 + size > text.size()) break;  // cut by the kill
        e.records = text.substr(eol + 1, size);
        entries.push_back(e);
        at = eol + 1 + size;
    }
    return entries;
}

struct Child {
    std::string dir, work, state;
    pid_t pid = 0;
    long long killAt = 0;  // steady clock, ns
    int delayMs = 0;
    bool reaped = false;
};

// Should the test stop half-way through a round, no editor of it is left
// running.
struct RoundGuard {
    std::vector<Child>& children;
    ~RoundGuard() {
        for (Child& c : children)
            if (c.pid > 0 && !c.reaped) {
                ::kill(c.pid, SIGKILL);
                ::waitpid(c.pid, nullptr, 0);
            }
    }
};

// What is wrong with what the killed child left; empty when all is well.
// Sets `kept` when it left a recovery file.
std::string checkChild(const Child& c, bool& kept) {
    std::vector<Logged> log = readLog(c.work + "/log");
    // Killed before its first pass ended: the store was still the file it
    // loaded, and nothing was unsaved.
    log.insert(log.begin(), Logged{0, false, startFile});
    // The states the store held at some moment of the last second.
    const long long since = c.killAt - 1'000'000'000LL;
    std::vector<const Logged*> recent;
    for (std::size_t i = 0; i < log.size(); ++i) {
        long long until = i + 1 < log.size() ? log[i + 1].at : c.killAt;
        if (until >= since) recent.push_back(&log[i]);
    }
    std::string recovery;
    std::string folder = c.state + "/logicpad";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        if (name.rfind(".logicpad-save-", 0) == 0) continue;  // a write the kill cut short
        if (name != "unsaved-" + name.substr(8, 17) + "-" + std::to_string(c.pid)) return "unexpected " + name;
        if (!recovery.empty()) return "two recovery files";
        recovery = e.path().string();
    }
    for (const auto& e : fs::directory_iterator(c.work))
        if (e.path().filename().string().rfind(".logicpad-save-", 0) == 0) return "left " + e.path().string();
    kept = !recovery.empty();
    if (kept) {
        std::string text = readFile(recovery);
        for (const Logged* l : recent)
            if (l->records == text) return "";
        return "the recovery file holds\n" + text + "which the store did not hold in the last second";
    }
    for (const Logged* l : recent)
        if (!l->unsaved) return "";
    // saved in the pass the kill cut short
    if (fs::exists(c.work + "/s") && readFile(c.work + "/s") == log.back().records) return "";
    return "no recovery file, though the store was unsaved for the whole last second";
}

TEST(Crash, AKilledEditorLeavesTheStoreOfItsLastSecondInAWholeRecoveryFile) {
    constexpr int rounds = 5, together = 10;  // 50 kills
    std::mt19937 gen(20261223);
    char tmpl[] = "/tmp/logicpad-crash-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string base = tmpl;
    int withFile = 0, lateKills = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<Child> children(together);
        RoundGuard guard{children};
        for (int k = 0; k < together; ++k) {
            Child& c = children[k];
            c.dir = base + "/" + std::to_string(round) + "-" + std::to_string(k);
            c.work = c.dir + "/work";
            c.state = c.dir + "/state";
            fs::create_directories(c.work);
            c.delayMs = 50 + int(gen() % 1550);
            unsigned seed = gen();
            std::fflush(nullptr);
            c.pid = ::fork();
            ASSERT_GE(c.pid, 0);
            if (c.pid == 0) runChild(c.work, c.state, seed);
            c.killAt = nowNs() + c.delayMs * 1'000'000LL;
        }
        std::vector<Child*> byKill;
        for (Child& c : children) byKill.push_back(&c);
        std::sort(byKill.begin(), byKill.end(), [](const Child* a, const Child* b) { return a->killAt < b->killAt; });
        for (Child* p : byKill) {
            Child& c = *p;
            long long wait = c.killAt - nowNs();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
            ASSERT_EQ(::kill(c.pid, SIGKILL), 0);
            c.killAt = nowNs();
            int status = 0;
            ::waitpid(c.pid, &status, 0);
            c.reaped = true;
            EXPECT_TRUE(WIFSIGNALED(status)) << "child " << c.dir << " ended before its kill, status " << status;
        }
        for (const Child& c : children) {
            bool kept = false;
            EXPECT_EQ(checkChild(c, kept), "") << c.dir << ", killed after " << c.delayMs << " ms";
            withFile += kept;
            lateKills += c.delayMs > 1000;
        }
    }
    // The kills must have found work to keep. How many found some depends
    // on how fast the editors start (28 of 50 under the sanitizers, fewer on
    // a loaded machine), so the bound only makes sure the test is not empty.
    // (The seeded delays put 20 of the kills after the first second, when
    // the file has been rewritten.)
    EXPECT_GE(withFile, rounds * together / 5);
    std::printf("%d of %d kills left a recovery file, %d came after more than a second\n", withFile, rounds * together,
                lateKills);
    std::error_code ec;
    if (HasFailure())
        std::printf("the killed editors' folders are kept in %s\n", base.c_str());
    else
        fs::remove_all(base, ec);
}

}  // namespace
