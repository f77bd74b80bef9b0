#include "app/PageFrameRate.h"

#include <gtest/gtest.h>

namespace {

using app::PageFrameRate;

TEST(PageFrameRateTest, ReportsEachPeriodOfShownFrames) {
    // 60 frames a second with one 50 ms hitch: the first report comes with the frame that ends
    // the first 2 seconds, counts the frames after the first, and names the hitch.
    PageFrameRate rate;
    std::vector<std::string> lines;
    double t = 10.0;
    for (int frame = 0; frame < 300; ++frame) {
        t += frame == 30 ? 0.05 : 1.0 / 60.0;
        if (auto line = rate.FrameShown(t)) {
            lines.push_back(*line);
        }
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 6), "page: ");
    EXPECT_NE(lines[0].find("slowest frame 50.0 ms"), std::string::npos) << lines[0];
    // The second period has no hitch: 120 frames in 2 seconds.
    EXPECT_EQ(lines[1], "page: 60.0 frames a second (slowest frame 16.7 ms)");
}

TEST(PageFrameRateTest, SaysNothingBeforeAPeriodHasPassed) {
    PageFrameRate rate;
    EXPECT_FALSE(rate.FrameShown(0.0));
    EXPECT_FALSE(rate.FrameShown(1.99));
    EXPECT_TRUE(rate.FrameShown(2.0));
}

} // namespace
