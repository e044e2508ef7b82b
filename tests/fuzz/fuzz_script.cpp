// libFuzzer target for the replay script reader: any bytes go to
// parseScript, and a script that parses is replayed on the real editor. The
// store must keep its invariants after every pass, and the program must end
// by itself once the script is over.
//
// The replay runs in a folder of its own, so that Save and Open stay there:
// snap steps are dropped and the slash is kept out of typed keys, so no name
// reaches outside it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/shell.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "support/session.h"
#include "tool/replay_script.h"

namespace {

std::string workDir;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "fuzz_script: %s\n", why.c_str());
    std::abort();
}

void removeWorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(workDir, ec);
}

// A save that went wrong must not leave its temporary file behind.
void checkNoLeftovers() {
    for (const auto& entry : std::filesystem::directory_iterator(workDir))
        if (entry.path().filename().string().rfind(".logicpad-save-", 0) == 0)
            fail("a save left " + entry.path().string());
}

void checkStore() {
    if (std::string why = storeProblems(); !why.empty()) fail("after a pass: " + why);
}

// Keeps the replay inside the work folder: no snaps, no path separators.
void confine(std::vector<ScriptStep>& steps) {
    std::erase_if(steps, [](const ScriptStep& s) { return s.kind == ScriptStep::Snap; });
    for (ScriptStep& s : steps) std::erase(s.codes, int('/'));
}

// The fuzzer's own paths stay relative to where it was started: the work
// folder is current only while the editor runs.
class InWorkDir {
public:
    InWorkDir() : home(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (home < 0 || ::chdir(workDir.c_str()) != 0) fail("cannot enter the work folder");
    }
    ~InWorkDir() {
        if (::fchdir(home) != 0) fail("cannot leave the work folder");
        ::close(home);
    }

private:
    int home;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/logicpad-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl.data())) fail("no work folder");
    workDir = tmpl;
    std::atexit(removeWorkDir);
    // What the editor keeps of unsaved work stays in the work folder too.
    ::setenv("XDG_STATE_HOME", (workDir + "/state").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<ScriptStep> steps;
    std::string error;
    if (!parseScript(std::string(reinterpret_cast<const char*>(data), size), steps, error)) {
        if (error.rfind("line ", 0) != 0) fail("error without its line: " + error);
        return 0;
    }
    confine(steps);
    InWorkDir here;
    HeadlessBackend backend(std::move(steps));
    backend.setPollLimit(200);
    resetPlatform(&backend);
    setPassHook(checkStore);
    try {
        editorMain(std::vector<std::string>());
    } catch (const ReplayStalled&) { fail("the editor did not end after its script"); }
    setPassHook(nullptr);
    platform().backend = nullptr;
    checkNoLeftovers();
    // Each run starts with an empty state folder, as a first start would.
    std::error_code ec;
    std::filesystem::remove_all(workDir + "/state", ec);
    return 0;
}
