#include "app/FrameRunner.h"

#include "engine/platform/Input.h"

#include <gtest/gtest.h>

// A window run's recording names the resizes before the frames they came in; its replay sets
// the game's screen to them in the same frames, and keeps it until the next.
TEST(FrameRunnerTest, ARecordedResizeSetsTheScreenBeforeItsFrame) {
    engine::Engine engine;
    engine.RegisterScene("Empty", [] {});
    engine.Start("Empty");
    engine::Platform& platform = engine::Platform::Instance();
    platform.SetScreenSize(607, 1080);
    app::HeadlessRunner runner(engine, std::nullopt);
    runner.SetRecordedFrames({{.deltaTime = 0.02f, .realtimeSinceStartup = 0.02},
                              {.deltaTime = 0.01f,
                               .realtimeSinceStartup = 0.03,
                               .screenWidth = 720,
                               .screenHeight = 1000},
                              {.deltaTime = 0.02f, .realtimeSinceStartup = 0.05}});
    int width = 0;
    runner.SetObserver([&] { width = platform.ScreenWidth(); });
    const int expected[] = {607, 720, 720};
    for (const int screenWidth : expected) {
        runner.Step();
        EXPECT_EQ(width, screenWidth);
    }
    EXPECT_EQ(platform.ScreenHeight(), 1000);
    EXPECT_FLOAT_EQ(engine.Clock().unscaledDeltaTime, 0.02f);
    platform.SetScreenSize(720, 1280);
}
