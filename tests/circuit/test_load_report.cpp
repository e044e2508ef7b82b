#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "circuit/circuit_text.h"
#include "support/load_text.h"

namespace {

LoadReport load(const std::string& text, Circuit& circuit) { return loadText(text, circuit); }

TEST(LoadReport, NamesEachRecordPassedOverByItsLine) {
    Circuit circuit;
    LoadReport r = load("6 100 100 0\n9 1 2 3\n\n0 50 50 21\r\n5 80 80 1\n7 0 0 1\n1 2", circuit);
    ASSERT_EQ(r.warnings.size(), 3u);
    EXPECT_EQ(r.warnings[0].rfind("line 2: ", 0), 0u) << r.warnings[0];
    EXPECT_EQ(r.warnings[1].rfind("line 4: ", 0), 0u) << r.warnings[1];
    EXPECT_EQ(r.warnings[2].rfind("line 6: ", 0), 0u) << r.warnings[2];
    EXPECT_NE(r.warnings[2].find("loading stopped"), std::string::npos);
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(circuit.cktcount, 2);
}

TEST(LoadReport, KeepsTheFirstHundredAndWhereLoadingStopped) {
    std::string text;
    for (int i = 0; i < 250; ++i) text += "9 0 0 0\n";
    Circuit circuit;
    LoadReport r = load(text + "6 100 100 0\n4 1", circuit);
    ASSERT_EQ(r.warnings.size(), 101u);
    EXPECT_EQ(r.unlisted, 150);
    EXPECT_EQ(r.warnings.back().rfind("line 252: ", 0), 0u) << r.warnings.back();
    EXPECT_EQ(r.loaded, 1);
    EXPECT_EQ(circuit.cktcount, 1);
}

}  // namespace
