// No test writes into the real state folder: for the whole test binary
// XDG_STATE_HOME points at a folder of its own, removed at the end. Child
// processes (logicpad-tool replay) inherit it.
#include "support/state_home.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

class StateHomeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A death test's child runs the binary again and ends without a
        // tear-down; it keeps the folder of the run that started it, which
        // it inherits, rather than leave one of its own behind.
        if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
        char tmpl[] = "/tmp/logicpad-state-XXXXXX";
        if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
        dir = tmpl;
        ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
        ::setenv(sharedStateVariable, dir.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

private:
    std::string dir;
};

// Registered before main runs, as gtest_main gives no other place.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new StateHomeEnvironment);

}  // namespace

StateHome::StateHome() {
    char tmpl[] = "/tmp/logicpad-state-XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    dir = tmpl;
    const char* old = std::getenv("XDG_STATE_HOME");
    previous = old ? old : "";
    ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
}

StateHome::~StateHome() {
    ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

std::vector<std::string> StateHome::files() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder(), ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string StateHome::only(const std::string& prefix) const {
    std::string found;
    for (const std::string& name : files()) {
        if (name.rfind(prefix, 0) != 0) continue;
        if (!found.empty()) return "";
        found = folder() + "/" + name;
    }
    return found;
}
