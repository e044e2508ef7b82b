// The editor's start-up, event loop and shutdown.
#pragma once

// Runs the editor on whatever back end the platform has been given, loading
// each argument after argv[0] as a circuit file. Returns the exit status.
int editorMain(int argc, char** argv);

// Called at the end of every pass of the event loop, when the store is back
// in its resting state; for tests that watch a whole session. nullptr: none.
void setPassHook(void (*hook)());
