/*
 * Sorts a subcommand's words into files, flags and valued options by the table its caller passes,
 * and gives the subcommands their common endings. Parsing stops at the first word it cannot place
 * and leaves the reason for the caller to report. The endings print to standard error and return
 * the exit status themselves, so a caller can return their result directly.
 */
#include "tool/args.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "circuit/shown_name.h"
#include "tool/output.h"

bool parseCommandLine(const Args& args, const OptionTable& table, CommandLine& out, std::string& error) {
    out = CommandLine();
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (onlyFiles || a.empty() || a[0] != '-' || a == "-") {
            out.files.push_back(a);
            continue;
        }
        if (a == "--") {
            onlyFiles = true;
            continue;
        }
        // Parsing goes on after a help request, so a later mistake still makes the whole call
        // fail.
        if (a == "--help" || a == "-h") {
            out.help = true;
            continue;
        }
        // eq: where the value starts, less one, when it is in the same word.
        std::size_t eq = a.find('=');
        std::string name = a.substr(0, eq);
        // A short option may carry its value attached, as in -j4 or -j=4.
        if (a[1] != '-' && a.size() > 2 && table.valued.count(a.substr(0, 2))) {
            name = a.substr(0, 2);
            // The value is read from eq + 1: -j4 gives eq 1 and -j=4 gives eq 2, so both yield 4,
            // and -oa=b keeps its own = and yields a=b.
            eq = a[2] == '=' ? 2 : 1;
        }
        // A flag given a value, such as --csv=1, falls through to the unknown option error.
        if (table.flags.count(name) && eq == std::string::npos) {
            out.flags.insert(name);
            continue;
        }
        if (!table.valued.count(name)) {
            error = "unknown option " + shownName(a);
            return false;
        }
        // A second value would silently win over the first; the user meant one.
        if (out.options.count(name)) {
            error = name + " is given twice";
            return false;
        }
        if (eq != std::string::npos) {
            out.options[name] = a.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like, even with a leading dash.
            out.options[name] = args[++i];
        } else {
            error = name + " needs a value";
            return false;
        }
    }
    return true;
}

int vectorFileError(const char* command, const std::string& path, const std::string& why) {
    std::fprintf(stderr, "logicpad-tool %s: %s: %s\n", command, shownName(path).c_str(), why.c_str());
    return 2;
}

int answer(const char* command, const std::string& text) {
    if (writeOut(text)) return 0;
    std::fprintf(stderr, "logicpad-tool%s%s: standard output could not be written (%s)\n", *command ? " " : "", command,
                 std::strerror(errno));
    return 1;
}

int usageError(const char* command, const std::string& error) {
    std::fprintf(stderr, "logicpad-tool %s: %s\n(logicpad-tool %s --help tells more)\n", command, error.c_str(),
                 command);
    return 2;
}
