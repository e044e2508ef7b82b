#include "analysis/waveform.h"

namespace {

// Short identifiers from the printable characters, as VCD writers make
// them: !, ", ..., ~, then two characters.
std::string identifier(std::size_t n) {
    constexpr std::size_t first = 33, count = 94;
    std::string id;
    do {
        id += char(first + n % count);
        n /= count;
    } while (n-- > 0);
    return id;
}

char vcdValue(char v) { return v == '0' || v == '1' ? v : 'x'; }

// A VCD name is a word without blanks, as every port's label is.
std::string signalLine(const std::string& id, const std::string& name) {
    return "$var wire 1 " + id + " " + name + " $end\n";
}

// The values of one step, in the order the signals were declared.
std::string valuesOf(const WaveStep& s) { return s.inputs + s.state + s.outputs; }

}  // namespace

std::string vcdText(const Ports& ports, const std::vector<WaveStep>& steps, const std::string& version) {
    std::vector<std::string> names = ports.inputLabels;
    names.insert(names.end(), ports.stateLabels.begin(), ports.stateLabels.end());
    names.insert(names.end(), ports.outputLabels.begin(), ports.outputLabels.end());
    std::string out = "$version " + version + " $end\n$timescale 1 ns $end\n$scope module circuit $end\n";
    for (std::size_t i = 0; i < names.size(); ++i) out += signalLine(identifier(i), names[i]);
    out += "$upscope $end\n$enddefinitions $end\n";
    std::string before;
    for (std::size_t t = 0; t < steps.size(); ++t) {
        const std::string now = valuesOf(steps[t]);
        std::string changes;
        for (std::size_t i = 0; i < now.size(); ++i)
            if (t == 0 || now[i] != before[i]) changes += vcdValue(now[i]) + identifier(i) + "\n";
        if (t == 0) changes = "$dumpvars\n" + changes + "$end\n";
        if (!changes.empty()) out += "#" + std::to_string(t) + "\n" + changes;
        before = now;
    }
    if (!steps.empty()) out += "#" + std::to_string(steps.size()) + "\n";
    return out;
}
