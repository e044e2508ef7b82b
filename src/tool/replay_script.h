// The replay script: one step a line (move, down, up, click, drag, key,
// type, snap, shift, wait), read into the steps the headless back end plays.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"

// Reads a replay script. On a line that cannot be read, returns false and
// sets `error` to a message that starts with "line N: ".
bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);
