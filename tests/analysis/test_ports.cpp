// Port naming in-process, where elements that share an anchor can be told
// apart by their place in the store.
#include <gtest/gtest.h>

#include "analysis/ports.h"
#include "circuit/circuit.h"
#include "support/session.h"
#include "tool/circuit_io.h"
#include "tool/sketch.h"

namespace {

TEST(Ports, ElementsOnOneAnchorKeepStoreOrder) {
    TempDir dir;
    Circuit circuit;
    Sketch s;
    s.sw(300, 100);
    s.led(100, 50);
    s.sw(200, 100);
    s.sw(300, 100);
    s.led(100, 50);
    s.led(90, 50);
    s.save("c.txt");
    ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
    Ports p = namePorts(circuit);
    ASSERT_EQ(p.inputs.size(), 3u);
    ASSERT_EQ(p.outputs.size(), 3u);
    EXPECT_EQ(p.inputs[0], circuit.switchStore[1]) << "(200, 100) is left of (300, 100)";
    EXPECT_EQ(p.inputs[1], circuit.switchStore[0]) << "of the two at (300, 100) the older first";
    EXPECT_EQ(p.inputs[2], circuit.switchStore[2]);
    EXPECT_EQ(p.outputs[0].element, circuit.ledStore[2]);
    EXPECT_EQ(p.outputs[1].element, circuit.ledStore[0]);
    EXPECT_EQ(p.outputs[2].element, circuit.ledStore[1]);
}

}  // namespace
