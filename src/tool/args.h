// The command line of a subcommand: circuit files, flags and options with a
// value, in any order. "--opt VALUE" and "--opt=VALUE" both work (and
// "-o VALUE", "-oVALUE", "-o=VALUE" for a short one), an option with a value
// may be given once, and "--" makes everything after it a file name.
#pragma once

#include <map>
#include <set>
#include <string>

#include "tool/commands.h"

struct CommandLine {
    Args files;
    std::set<std::string> flags;                 // e.g. "--csv"
    std::map<std::string, std::string> options;  // e.g. "--set" -> "0110"
    bool help = false;

    bool has(const std::string& name) const { return flags.count(name) || options.count(name); }
    const std::string& value(const std::string& name) const { return options.at(name); }
};

struct OptionTable {
    std::set<std::string> flags;
    std::set<std::string> valued;
};

// Splits `args` by `table`. On a word it does not know, or an option without
// its value, returns false with the reason in `error`.
bool parseCommandLine(const Args& args, const OptionTable& table, CommandLine& out, std::string& error);

// The usual ending of a subcommand whose command line is wrong: the reason
// and a pointer to --help on standard error; returns exit status 2.
int usageError(const char* command, const std::string& error);

// Writes `text` (a help or the version) to standard output for a command
// that does nothing else: exit status 0, or 1 after saying on standard
// error that it could not be written (a full disk, a closed pipe), so that
// a script never takes a help it did not get for one it did. `command` is
// "" for logicpad-tool itself.
int answer(const char* command, const std::string& text);

// The ending of a subcommand whose vector file cannot be read or used: the
// file and the reason on standard error; returns exit status 2.
int vectorFileError(const char* command, const std::string& path, const std::string& why);
