/*
 * Draws recorded steps as traces into an off-screen framebuffer and encodes that as PNG.
 * waveLayout first decides how many steps and signals fit, and drawWaves then draws just those and
 * reports the rest in `cut`. Inputs, state and outputs come in this one order in the names, the
 * joined values and the colours, so a single index i picks the same signal in all three.
 */
#include "tool/wave_picture.h"

#include <algorithm>

#include "platform/framebuffer.h"
#include "platform/headless/png_io.h"
#include "platform/vga_palette.h"

namespace {

// A trace's colour by what it shows: inputs, state, LEDs.
int traceColour(std::size_t i, const Ports& ports) {
    if (i < ports.inputs.size()) return yellow;
    // With 2 inputs and 3 flip-flops, 0 and 1 are yellow, 2 to 4 magenta, and 5 onwards green.
    return i < ports.inputs.size() + ports.flipFlops.size() ? lightMagenta : lightGreen;
}

std::string valuesOf(const WaveStep& s) { return s.inputs + s.state + s.outputs; }

}  // namespace

WaveLayout waveLayout(std::size_t signals, std::size_t steps) {
    WaveLayout l;
    const int room = screenWidth - WaveLayout::labelWidth - 4;
    const int fit = room / WaveLayout::minStepWidth;
    l.steps = int(std::min<std::size_t>(steps, std::size_t(fit)));
    // The steps were cut to what fits at the least width, so this division cannot give less than
    // that; the upper limit keeps a short run from being stretched. No steps gives width 0 and
    // avoids a division by zero.
    l.stepWidth = l.steps ? std::clamp(room / l.steps, WaveLayout::minStepWidth, WaveLayout::maxStepWidth) : 0;
    l.signals =
        int(std::min<std::size_t>(signals, std::size_t((screenHeight - WaveLayout::top) / WaveLayout::rowHeight)));
    return l;
}

bool drawWaves(const Ports& ports, const std::vector<WaveStep>& steps, std::string& png, std::string& cut) {
    std::vector<std::string> names = ports.inputLabels;
    names.insert(names.end(), ports.stateLabels.begin(), ports.stateLabels.end());
    names.insert(names.end(), ports.outputLabels.begin(), ports.outputLabels.end());
    const WaveLayout l = waveLayout(names.size(), steps.size());
    cut.clear();
    if (std::size_t(l.steps) < steps.size())
        cut = "the first " + std::to_string(l.steps) + " of " + std::to_string(steps.size()) + " steps";
    if (std::size_t(l.signals) < names.size())
        cut += (cut.empty() ? "" : ", ") + std::string("the first ") + std::to_string(l.signals) + " of " +
               std::to_string(names.size()) + " signals";

    // Static, so it still holds the picture of the last call and has to be cleared first.
    static Framebuffer screen;
    screen.clear(black);
    Painter p(screen);
    // A dark line where each vector row's steps begin.
    p.setColor(darkGrey);
    for (int t = 0; t < l.steps; ++t)
        if (t == 0 || steps[std::size_t(t)].line != steps[std::size_t(t - 1)].line) {
            const int x = WaveLayout::labelWidth + t * l.stepWidth;
            p.line(x, WaveLayout::top, x, WaveLayout::top + l.signals * WaveLayout::rowHeight);
        }
    for (int i = 0; i < l.signals; ++i) {
        p.setColor(lightGrey);
        p.outText(4, WaveLayout::top + i * WaveLayout::rowHeight + 4, names[std::size_t(i)].c_str());
        p.setColor(traceColour(std::size_t(i), ports));
        for (int t = 0; t < l.steps; ++t) {
            const char v = valuesOf(steps[std::size_t(t)])[std::size_t(i)];
            const int x0 = WaveLayout::labelWidth + t * l.stepWidth, x1 = x0 + l.stepWidth - 1;
            if (v != '0' && v != '1') {
                // An LED that kept changing: a red band between the levels.
                p.setFillStyle(1, lightRed);
                p.bar(x0, l.levelY(i, true), x1, l.levelY(i, false));
                continue;
            }
            const int y = l.levelY(i, v == '1');
            p.line(x0, y, x1, y);
            if (t > 0) {
                const char before = valuesOf(steps[std::size_t(t - 1)])[std::size_t(i)];
                // The upright edge is drawn only between two known levels; after a red band there
                // is none, as the band already spans both.
                if (before != v && (before == '0' || before == '1'))
                    p.line(x0, l.levelY(i, true), x0, l.levelY(i, false));
            }
        }
    }
    return encodePng(screen, 1, png);
}
