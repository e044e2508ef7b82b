#include "tool/subcommand.h"

#include <cstdio>

#include "tool/circuit_io.h"

int startSubcommand(const char* name, const char* help, const Args& args, const OptionTable& table, CommandLine& line,
                    int* overflowing) {
    std::string error;
    if (!parseCommandLine(args, table, line, error)) return usageError(name, error);
    if (line.help) {
        std::fputs(help, stdout);
        return 0;
    }
    if (line.files.empty()) return usageError(name, "no circuit FILE given");
    return loadCircuit(line.files, overflowing) ? -1 : 1;
}
