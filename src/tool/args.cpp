#include "tool/args.h"

#include <cstdio>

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
        if (a == "--help" || a == "-h") {
            out.help = true;
            continue;
        }
        std::size_t eq = a.find('=');
        std::string name = a.substr(0, eq);
        if (table.flags.count(name) && eq == std::string::npos) {
            out.flags.insert(name);
            continue;
        }
        if (!table.valued.count(name)) {
            error = "unknown option " + a;
            return false;
        }
        if (eq != std::string::npos) {
            out.options[name] = a.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            out.options[name] = args[++i];
        } else {
            error = name + " needs a value";
            return false;
        }
    }
    return true;
}

int usageError(const char* command, const std::string& error) {
    std::fprintf(stderr, "logicpad-tool %s: %s\n(logicpad-tool %s --help tells more)\n", command, error.c_str(),
                 command);
    return 2;
}
