// The one rule for how large the screen is shown: a whole number of device
// pixels where that fills at least three quarters of the room, else an
// exact fit, whole numbers only when asked, and never below 1.
#include <gtest/gtest.h>

#include "platform/screen_scale.h"

namespace {

struct Room {
    int w, h;
    bool wholeOnly;
    double scale;
};

TEST(ScreenScale, AWholeNumberWhereItFillsThreeQuartersElseAnExactFit) {
    const Room rooms[] = {
        {640, 480, false, 1},                    // exactly once
        {1280, 960, false, 2},                   // exactly twice
        {1366, 768, false, 1.6},                 // 1 would fill only 5/8: fitted, 1024 x 768
        {1366, 768, true, 1},                    // asked for whole numbers
        {1920, 1080, false, 2},                  // 2 of 2.25 fills 8/9
        {1000, 700, false, 1.4583333333333333},  // 1 of 1.46 is under three quarters
        {800, 600, false, 1},                    // 1 of 1.25 fills 4/5
        {2560, 1000, false, 2},                  // the height decides: 2 of 2.08
        {639, 479, false, 1},                    // smaller than the screen: cut, never shrunk
        {320, 2000, true, 1},
    };
    for (const Room& r : rooms)
        EXPECT_DOUBLE_EQ(screenScale(r.w, r.h, r.wholeOnly), r.scale) << r.w << " x " << r.h << " " << r.wholeOnly;
}

}  // namespace
