// The subcommands of logicpad-tool. Each takes the arguments after its own
// name and returns the process's exit status.
#pragma once

#include <string>
#include <vector>

using Args = std::vector<std::string>;

int replayCommand(const Args& args);
int tableCommand(const Args& args);
int evalCommand(const Args& args);
int testCommand(const Args& args);
int renderCommand(const Args& args);
int verilogCommand(const Args& args);
int gradeCommand(const Args& args);
int checkCommand(const Args& args);
int exprCommand(const Args& args);
int kmapCommand(const Args& args);
int buildCommand(const Args& args);
int linkCommand(const Args& args);
int unlinkCommand(const Args& args);
