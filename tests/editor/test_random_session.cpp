// A long seeded random session through the real event loop: presses, drags
// and releases with every button, palette picks with their number dialog,
// wires, Delete, Clear, Run, Stop, switch clicks, and Open and Save of three
// files in a folder of its own. After every pass the store keeps its
// invariants, the input lists are what the pin rule gives, and every file
// in the folder is a whole circuit file holding what was saved.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "digital/gate.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "platform/keyboard.h"
#include "support/session.h"

namespace {

constexpr unsigned seed = 20240605;
constexpr int actionCount = 20000;
const char* const fileNames[] = {"f1", "f2", "f3"};

// Writes the random script. It keeps just enough account of the editor to
// stay clear of the one key that would end the session early: Esc goes only
// to a dialog that is sure to be open. Every gesture that may raise a
// message box is followed by a space, which closes the box or, when none
// came up, does nothing in the main loop. And every press on a button or a
// sample is followed by a pointer move to the same place: an element lying
// under it is dragged after the action, and that drag takes one step of the
// script, which must not be a press or a release.
class ScriptWriter {
public:
    explicit ScriptWriter(unsigned seed) : rng(seed) {}

    std::string write(int actions) {
        for (int i = 0; i < actions; ++i) act();
        return out.str();
    }

    int numberDialogEscapes = 0;

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
    // A point of the 5-pixel grid in the crowded middle of the work area,
    // where pins meet often.
    int hotX() { return 5 * pick(20, 34); }
    int hotY() { return 5 * pick(14, 28); }
    // Anywhere on the screen, off-grid too.
    int anyX() { return pick(-10, 660); }
    int anyY() { return pick(-10, 490); }
    int mask() { return chance(0.8) ? 1 : pick(1, 7); }

    void grow(int by) { bound = std::min(maxElements, bound + by); }
    bool mayBeFull() const { return bound >= maxElements; }

    void key(int code) { out << "key " << code << "\n"; }
    void click(int x, int y, int m = 1) { out << "click " << x << " " << y << " " << m << "\n"; }
    void button(int index) { click(gesture::buttonPoint(index).x, gesture::buttonPoint(index).y); }
    void settle(int x, int y) { out << "move " << x << " " << y << "\n"; }
    void settleButton(int index) { settle(gesture::buttonPoint(index).x, gesture::buttonPoint(index).y); }
    void pressButton(int index) {
        button(index);
        settleButton(index);
    }
    void space() { key(keySpace); }
    void extended(int scan) {
        key(0);
        key(scan);
    }

    void act() {
        static const std::vector<double> weights = {14, 8, 16, 6, 6, 7, 6, 1, 4, 4, 5, 5, 2, 3, 2, 0.5};
        std::discrete_distribution<int> which(weights.begin(), weights.end());
        switch (which(rng)) {
        case 0: paletteElement(); break;
        case 1: paletteWire(); break;
        case 2:
            out << "drag " << hotX() << " " << hotY() << " " << hotX() << " " << hotY() << " " << mask() << "\n";
            break;
        case 3: dragNewcomer(); break;
        case 4: slowDrag(); break;
        case 5: click(hotX(), hotY(), mask()); break;
        case 6: deleteKey(); break;
        case 7:
            pressButton(0);
            bound = 0;
            break;
        case 8:
            pressButton(3);
            running = true;
            break;
        case 9:
            pressButton(4);
            running = false;
            break;
        case 10: save(); break;
        case 11: open(); break;
        case 12: stray(); break;
        case 13: out << "move " << anyX() << " " << anyY() << "\n"; break;
        case 14: deadPress(); break;
        case 15: resetFile(); break;
        }
    }

    // The Delete key arrives as an extended key; capital S gives the same code.
    void deleteKey() {
        if (chance(0.5)) key(0);
        key(scanDelete);
    }

    // A sample of the page on show, the wire tool's aside.
    void paletteElement() {
        std::vector<Kind> kinds = paletteKinds(page);
        kinds.erase(std::remove(kinds.begin(), kinds.end(), kindConnector), kinds.end());
        const int kind = kinds[std::size_t(pick(0, int(kinds.size()) - 1))];
        const Point at = gesture::samplePoint(kind);
        click(at.x, at.y);
        if (!running) {
            if (kindOf(kind).asks)
                numberKeys();
            else if (bound >= maxLeds)
                space();  // the LED or switch list may be full
            grow(1);
        }
        settle(at.x, at.y);
    }

    // What a person types into the number dialog, noise included.
    void numberKeys() {
        if (chance(0.6)) out << "type " << (chance(0.8) ? pick(1, 4) : pick(5, 20)) << "\n";
        for (int n = pick(0, 3); n > 0; --n) {
            int r = pick(0, 9);
            if (r < 5)
                key('0' + pick(0, 9));
            else if (r < 7)
                key(keyBackspace);
            else if (r < 8)
                key('a' + pick(0, 25));
            else
                extended(pick(scanHome, scanDelete));
        }
        if (!mayBeFull() && chance(0.2)) {
            key(keyEsc);
            ++numberDialogEscapes;
        } else {
            key(keyEnter);
        }
        space();  // for "Number of Inputs must be 1 to 20"
    }

    void paletteWire() {
        const Point at = gesture::samplePoint(kindConnector);
        click(at.x, at.y);
        out << "drag " << 5 * pick(14, 40) << " " << 5 * pick(8, 34) << " " << 5 * pick(14, 40) << " "
            << 5 * pick(8, 34) << "\n";
        if (!running) {
            if (mayBeFull()) space();
            grow(1);
        }
        settle(at.x, at.y);
    }

    // A press where new elements appear, in a gate's, a switch's or an LED's
    // box; dropped in the middle or close by, where it meets the next one.
    void dragNewcomer() {
        const int xs[] = {30, 20, 32};
        out << "drag " << xs[pick(0, 2)] << " 30 ";
        if (chance(0.5))
            out << hotX() << " " << hotY() << "\n";
        else
            out << 5 * pick(2, 12) << " " << 5 * pick(4, 8) << "\n";
    }

    // A press, a walk in steps anywhere, and a release back in the middle,
    // sometimes with Delete pressed meanwhile.
    void slowDrag() {
        out << "move " << hotX() << " " << hotY() << "\ndown " << mask() << "\n";
        for (int n = pick(0, 3); n > 0; --n) out << "move " << anyX() << " " << anyY() << "\n";
        out << "move " << hotX() << " " << hotY() << "\n";
        if (chance(0.2)) key(scanDelete);
        out << "up\n";
    }

    int fileIndex() { return pick(0, 2); }

    void typeName(int f) {
        if (chance(0.2)) {
            out << "type " << fileNames[f] << "zz\n";
            key(keyBackspace), key(keyBackspace);
        } else {
            out << "type " << fileNames[f] << "\n";
        }
    }

    // Save may show the name dialog or not, and a message box after: no Esc.
    void save() {
        const int f = fileIndex();
        button(2);
        typeName(f);
        key(keyEnter);
        space();
        settleButton(2);
        for (int& b : fileBound) b = std::max(b, bound);
    }

    // Open always shows the name dialog. Mostly the store is cleared first
    // when the file might not fit: a full store is slow to work with.
    void open() {
        const int f = fileIndex();
        if (bound + fileBound[f] > maxElements && chance(0.6)) {
            pressButton(0);
            bound = 0;
        }
        button(1);
        if (chance(0.15)) {
            key(keyEsc);
        } else {
            typeName(f);
            key(keyEnter);
            space();
            grow(fileBound[f]);
        }
        settleButton(1);
    }

    // One element saved under a name: after Clear no name is current, so
    // the dialog shows, and the store holds just the new element.
    void resetFile() {
        const int f = fileIndex();
        pressButton(4);
        pressButton(0);
        const Point notSample = gesture::samplePoint(kindNot);
        click(notSample.x, notSample.y);
        settle(notSample.x, notSample.y);
        button(2);
        out << "type " << fileNames[f] << "\n";
        key(keyEnter);
        space();
        settleButton(2);
        running = false;
        bound = 1;
        fileBound[f] = 1;
    }

    void stray() {
        const int harmless[] = {keySpace, keyEnter, keyBackspace, '1', 'x', 0};
        int code = harmless[pick(0, 5)];
        if (code == 0)
            extended(pick(scanHome, scanPageDown));
        else
            key(code);
    }

    // Presses away from the samples and the buttons' actions: the palette
    // heading (which turns the page in edit mode), the status label, a
    // button with the right button.
    void deadPress() {
        switch (pick(0, 2)) {
        case 0: {
            const int x = pick(575, 639);
            click(x, pick(0, 45));
            if (!running && x >= standardLayout.paletteHeadingArea().left) page = 1 - page;
            break;
        }
        case 1: click(pick(0, 110), pick(452, 479)); break;
        case 2: {
            const Point b = gesture::buttonPoint(pick(0, commandButtonCount - 1));
            click(b.x, b.y, pick(2, 7) & ~1);
            break;
        }
        }
    }

    std::mt19937 rng;
    std::ostringstream out;
    bool running = false;
    int page = 0;                  // the palette's page on show
    int bound = 0;                 // the store holds at most this many elements
    int fileBound[3] = {0, 0, 0};  // and each file at most this many
};

// Whether `text` is a whole circuit file: lines of four numbers, each line
// ended, a wire's line followed by its ends, nothing left over.
std::string fileProblems(const std::string& text) {
    if (text.empty()) return "empty";
    if (text.back() != '\n') return "no line break at the end";
    std::istringstream lines(text);
    std::string line;
    bool endsDue = false;
    for (int n = 1; std::getline(lines, line); ++n) {
        int v[4];
        char tail;
        if (std::sscanf(line.c_str(), "%d %d %d %d%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4)
            return "line " + std::to_string(n) + " is not four numbers: " + line;
        char again[64];
        std::snprintf(again, sizeof again, "%d %d %d %d", v[0], v[1], v[2], v[3]);
        if (line != again) return "line " + std::to_string(n) + " not as written: " + line;
        if (endsDue) {
            endsDue = false;
            continue;
        }
        if (!isKind(v[0])) return "line " + std::to_string(n) + " has kind " + line;
        endsDue = v[0] == kindConnector;
    }
    return endsDue ? "a wire without its ends" : "";
}

// Watches the session after each pass.
class Watcher {
public:
    explicit Watcher(std::string folder) : folder(std::move(folder)) {}

    void afterPass() {
        ++passes;
        const Editor& ed = editor();
        mostElements = std::max(mostElements, ed.circuit.cktcount);
        sawRunMode |= ed.run_flag == 1;
        checkFolderIfChanged();
        std::vector<long long> now = fingerprint();
        if (now == lastState) return;  // the same state as last time: the same verdict
        lastState = std::move(now);
        ++checkedPasses;
        if (std::string why = storeProblems(); !why.empty()) problem("store: " + why);
        checkInputLists();
    }

    // The final look, with the editor gone.
    void checkFolder() {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (std::find(std::begin(fileNames), std::end(fileNames), name) == std::end(fileNames)) {
                problem("a file that was never saved: " + name);
                continue;
            }
            if (std::string why = fileProblems(readFile(entry.path().string())); !why.empty())
                problem(name + ": " + why);
        }
    }

    std::vector<std::string> problems;
    int passes = 0, checkedPasses = 0, pendingPasses = 0, fullPasses = 0, savesSeen = 0;
    int mostElements = 0, mostConnections = 0;
    bool sawRunMode = false;

private:
    void problem(const std::string& what) {
        if (problems.size() < 10) problems.push_back("pass " + std::to_string(passes) + ": " + what);
    }

    // Everything the checks read: the store with its lists, the selection,
    // and each element's geometry and input list.
    std::vector<long long> fingerprint() const {
        const Editor& ed = editor();
        std::vector<long long> f = {ed.circuit.cktcount, ed.circuit.ledcount, ed.circuit.switchcount, ed.currGate};
        for (int k = 0; k < ed.circuit.cktcount; ++k) {
            const Gate* g = ed.circuit.cktStore[k];
            f.insert(f.end(), {(long long)g, g->type, g->ox, g->oy, g->n, g->startx, g->starty, g->endx, g->endy,
                               ed.circuit.ledindex[k], ed.circuit.switchindex[k], g->count});
            for (int i = 0; i < g->count; ++i) f.push_back((long long)g->input[i]);
        }
        for (int i = 0; i < ed.circuit.ledcount; ++i) f.push_back((long long)ed.circuit.ledStore[i]);
        for (int i = 0; i < ed.circuit.switchcount; ++i) f.push_back((long long)ed.circuit.switchStore[i]);
        return f;
    }

    struct Settled {
        const Gate* g;
        int type, ox, oy, startx, starty, endx, endy;
        bool operator==(const Settled&) const = default;
    };

    static std::vector<Settled> geometry() {
        const Editor& ed = editor();
        std::vector<Settled> v;
        for (int k = 0; k < ed.circuit.cktcount; ++k) {
            const Gate* g = ed.circuit.cktStore[k];
            v.push_back({g, g->type, g->ox, g->oy, g->startx, g->starty, g->endx, g->endy});
        }
        return v;
    }

    // Where the palette puts a new element: at (30, 30), or, for one too
    // tall for that spot, as near it as its whole box lies inside the frame.
    static bool atPlacingSpot(const Gate& g) {
        if (g.ox == 30 && g.oy == 30) return true;
        std::unique_ptr<Gate> there(copyGate(g));
        there->setPosition(30, 30);
        const bool tooTall = hitArea(*there).top < 1;
        const HitArea box = hitArea(g);
        const bool inside = box.left >= 1 && box.top >= 1;
        const bool nearest = (box.left < 6 || g.ox == 30) && box.top < 6;
        return tooTall && inside && nearest;
    }

    // The input lists are those of the last rewire: the pin rule over the
    // whole store, or, when elements were placed from the palette since, the
    // rule over the elements that were there then, unmoved, with the
    // newcomers behind them at the placing point and in nobody's list.
    void checkInputLists() {
        const Editor& ed = editor();
        int connections = 0;
        for (int k = 0; k < ed.circuit.cktcount; ++k) connections += ed.circuit.cktStore[k]->count;
        mostConnections = std::max(mostConnections, connections);
        fullPasses += ed.circuit.cktcount == maxElements;
        if (inputListProblems().empty()) {
            lastRewired = geometry();
            return;
        }
        ++pendingPasses;
        const std::vector<Settled> now = geometry();
        const int settled = int(lastRewired.size());
        if (settled > int(now.size()) || !std::equal(lastRewired.begin(), lastRewired.end(), now.begin()))
            return problem("input lists off the rule, and not by placements alone");
        for (int k = settled; k < int(now.size()); ++k)
            if (now[k].type == kindConnector || !atPlacingSpot(*now[k].g))
                return problem("element " + std::to_string(k) + " came without a rewire but not from the palette");
        if (std::string why = inputListProblems(settled); !why.empty()) problem("input lists: " + why);
    }

    // The folder's entries and the files' identities; a save that replaced
    // a file or wrote one anew changes them.
    std::vector<long long> folderState() const {
        std::vector<long long> s;
        struct stat st;
        auto add = [&](const std::string& path) {
            if (::stat(path.c_str(), &st) != 0) return s.push_back(-1);
            s.insert(s.end(), {(long long)st.st_ino, (long long)st.st_size, (long long)st.st_mtim.tv_sec,
                               (long long)st.st_mtim.tv_nsec});
        };
        add(folder);
        for (const char* name : fileNames) add(folder + "/" + name);
        return s;
    }

    void checkFolderIfChanged() {
        std::vector<long long> now = folderState();
        if (now == lastFolder) return;
        lastFolder = std::move(now);
        checkFolder();
        // A file that changed was just saved, from the store as it is.
        for (const char* name : fileNames) {
            const std::string path = folder + "/" + name;
            if (!std::filesystem::exists(path)) continue;
            std::string text = readFile(path);
            if (text == seen[name]) continue;
            ++savesSeen;
            if (text != storeAsRecords()) problem(std::string(name) + " does not hold the store it was saved from");
            seen[name] = std::move(text);
        }
    }

    std::string folder;
    std::vector<long long> lastState, lastFolder;
    std::vector<Settled> lastRewired;
    std::map<std::string, std::string> seen;
};

TEST(RandomSession, KeepsTheStoreTheConnectionsAndTheFilesRightThroughout) {
    ScriptWriter writer(seed);
    const std::string script = writer.write(actionCount);
    TempDir dir;
    Watcher watch(dir.path());
    SessionResult r = runSession(script, {}, false, [&] { watch.afterPass(); });
    watch.checkFolder();

    std::cout << "random session: " << watch.passes << " passes, " << watch.checkedPasses << " with a changed store, "
              << watch.pendingPasses << " after placements, " << watch.fullPasses << " full, " << watch.savesSeen
              << " saves, at most " << watch.mostElements << " elements and " << watch.mostConnections
              << " connections, " << writer.numberDialogEscapes << " number dialogs left with Esc\n";
    EXPECT_FALSE(r.stalled);
    EXPECT_TRUE(r.scriptDone) << "the session ended before its script";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.firstProblem, "");
    for (const std::string& p : watch.problems) ADD_FAILURE() << p;

    // The script reached what it was written to reach.
    EXPECT_GT(watch.pendingPasses, 0);
    EXPECT_GT(watch.savesSeen, 0);
    EXPECT_GT(watch.mostConnections, 0);
    EXPECT_TRUE(watch.sawRunMode);
    EXPECT_GT(writer.numberDialogEscapes, 0);
}

}  // namespace
