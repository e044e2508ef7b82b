// The editor's start-up, event loop and shutdown.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Whether a run of the editor uses the state folder: the editor proper
// keeps unsaved work there and tidies it at start-up; a run that only
// shows circuits (a picture taken of the screen) leaves it alone.
enum class StateFolderUse { keepWork, leaveAlone };

// Runs the editor on whatever back end the platform has been given, loading
// each argument after argv[0] as a circuit file. Returns the exit status.
int editorMain(int argc, char** argv, StateFolderUse use = StateFolderUse::keepWork);
// The same, as if started as "logicpad" with `files` on the command line.
int editorMain(const std::vector<std::string>& files, StateFolderUse use = StateFolderUse::keepWork);

// Called at the end of every pass of the event loop, when the store is back
// in its resting state; for the tool and the tests that watch a whole
// session. An empty function: none.
void setPassHook(std::function<void()> hook);
