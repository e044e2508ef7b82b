/*
 * Turns either a vector file or the circuit files into logic functions, as the command line asks.
 * readFunctions settles which source is meant before anything is opened, then hands over to one
 * helper. Both helpers return -1 only when the vector holds at least one function, so callers may
 * use its first element unchecked.
 */
#include "tool/function_source.h"

#include <cstdio>

#include "tool/circuit_io.h"
#include "tool/subcommand.h"

namespace {

int fromVectors(const char* command, const std::string& path, std::vector<LogicFunction>& functions) {
    std::string text, error;
    if (!readVectorFile(path, text, error)) return vectorFileError(command, path, error);
    Vectors vectors;
    if (!parseVectorsForAnyCircuit(text, vectors, error)) return vectorFileError(command, path, error);
    // An empty result is the sign of failure, with the reason left in error.
    functions = vectorFunctions(vectors, error);
    return functions.empty() ? vectorFileError(command, path, error) : -1;
}

int fromCircuit(const char* command, const Args& files, std::vector<LogicFunction>& functions) {
    Circuit circuit;
    if (!loadCircuit(files, circuit)) return 1;
    const Ports ports = namePorts(circuit);
    int status = refusePortless(command, files, ports);
    if (status >= 0) return status;
    std::string refusal;
    functions = circuitFunctions(circuit, ports, refusal);
    if (!functions.empty()) return -1;
    std::string named;
    // The files make one circuit together, so the refusal names them all, joined by commas, and
    // not one of them as the culprit.
    for (const std::string& f : files) named += (named.empty() ? "" : ", ") + f;
    std::fprintf(stderr, "logicpad-tool %s: %s: %s\n", command, named.c_str(), refusal.c_str());
    return 1;
}

}  // namespace

int readFunctions(const char* command, const CommandLine& line, std::vector<LogicFunction>& functions) {
    const bool vectors = line.has("--vectors");
    if (vectors && !line.files.empty()) return usageError(command, "give circuit FILEs or --vectors VEC, not both");
    if (vectors) return fromVectors(command, line.value("--vectors"), functions);
    if (line.files.empty()) return usageError(command, "no circuit FILE given (or --vectors VEC)");
    return fromCircuit(command, line.files, functions);
}
