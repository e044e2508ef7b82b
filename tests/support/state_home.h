// The state folder a test looks into. For the whole test binary
// XDG_STATE_HOME points at a temporary folder (state_home.cpp); a test that
// reads what the editor kept gets a fresh one of its own with StateHome.
#pragma once

#include <string>
#include <vector>

// The environment variable that names the folder the whole binary shares.
// While XDG_STATE_HOME still names it (no StateHome, and no test of its own
// setting, is in force), each session gets a fresh state folder of its own
// (session.cpp), so that what one session left there is not offered back
// to the next.
inline constexpr const char* sharedStateVariable = "LOGICPAD_TEST_SHARED_STATE";

class StateHome {
public:
    StateHome();  // XDG_STATE_HOME points at a new empty folder
    ~StateHome();
    const std::string& home() const { return dir; }
    // The editor's folder inside it: home()/logicpad.
    std::string folder() const { return dir + "/logicpad"; }
    // The names of the files in folder(), sorted; hidden ones included.
    std::vector<std::string> files() const;
    // The path of the one file whose name starts with `prefix`; "" when
    // there is none or more than one.
    std::string only(const std::string& prefix) const;

private:
    std::string dir;
    std::string previous;
};
