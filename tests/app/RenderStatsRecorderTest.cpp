/*
 * Checks the text report of the frame statistics. AddFrame files each frame's draw calls and time
 * under a scene name, and Report prints totals, then a block per scene, the start-up times and the
 * peak memory.
 */
#include "app/RenderStatsRecorder.h"

#include <gtest/gtest.h>

namespace {

engine::RenderStats Calls(int drawCalls) {
    engine::RenderStats stats;
    stats.drawCalls = drawCalls;
    return stats;
}

// The match's budgets must not be diluted by the cheap logo frames before it.
TEST(RenderStatsRecorderTest, EachSceneReportsItsOwnFrames) {
    app::RenderStatsRecorder recorder;
    recorder.AddFrame(Calls(4), 1.0, "Logo");
    recorder.AddFrame(Calls(4), 1.0, "Logo");
    recorder.AddFrame(Calls(30), 9.0, "Game");
    recorder.AddFrame(Calls(40), 11.0, "Game");
    recorder.SetStartupMilliseconds(120.0);
    recorder.SetStartupPhases({{"window and GL context", 60.0}, {"first frame", 25.5}});
    const std::string report = recorder.Report();
    // The total mixes both scenes: (4 + 4 + 30 + 40) / 4 = 19.5, far below the 35.0 of the Game
    // frames alone.
    EXPECT_NE(report.find("frames drawn: 4\ndraw calls per frame: 19.5 average, 40 at most"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("scene Logo:\n  frames drawn: 2\n  draw calls per frame: 4.0 average"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("scene Game:\n  frames drawn: 2\n  draw calls per frame: 35.0 average, "
                          "40 at most\n  triangles per frame: 0 at most\n  frame time (render + "
                          "present): 10.00 ms average, 11.00 ms 95th percentile"),
              std::string::npos)
        << report;
    // Alphabetical order would put Game before Logo, so this fails if the scenes are ever kept
    // sorted by name.
    EXPECT_LT(report.find("scene Logo:"), report.find("scene Game:")) << "in the order shown";
    // The phases are printed as given and need not add up: 60.0 + 25.5 is less than the 120.0
    // total.
    EXPECT_NE(report.find("start to first frame shown: 120.0 ms\n  window and GL context: 60.0 "
                          "ms\n  first frame: 25.5 ms\n"),
              std::string::npos)
        << report;
}

TEST(RenderStatsRecorderTest, NoFramesReportsOnlyMemory) {
    const std::string report = app::RenderStatsRecorder().Report();
    EXPECT_EQ(report.find("frames drawn"), std::string::npos);
    EXPECT_NE(report.find("peak memory: "), std::string::npos);
}

} // namespace
