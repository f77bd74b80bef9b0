// Built twice: with GAME_DEBUG (the calls log) and without it (the calls vanish).
#include "base_system/GameDebug.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Captured {
    std::vector<std::string> lines;
    std::vector<engine::Log::Level> levels;
};

// Collects log lines for as long as it lives. The listener is global and gets the address of
// m_captured as its user pointer, so the object must stay where it was built, and one capture at a
// time can be active.
class LogCapture {
public:
    LogCapture() {
        engine::Log::SetListener(
            [](engine::Log::Level level, std::string_view line, void* user) {
                auto* captured = static_cast<Captured*>(user);
                captured->lines.emplace_back(line);
                captured->levels.push_back(level);
            },
            &m_captured);
    }
    // Takes the listener away before m_captured is destroyed; a later log line would otherwise
    // write into a dead object.
    ~LogCapture() { engine::Log::SetListener(nullptr, nullptr); }
    const Captured& Get() const { return m_captured; }

private:
    Captured m_captured;
};

// Counts how often a log argument is evaluated. Nothing sets it back, so another test that uses
// CountedText would have to allow for earlier calls.
int g_calls = 0;
[[maybe_unused]] std::string CountedText() {
    ++g_calls;
    return "counted";
}

struct Skater {
    int jumpLine = 0;
    void Jump() {
        // Notes the line of the log call, which must stay directly below; anything put between the
        // two makes the expected line number wrong.
        jumpLine = __LINE__ + 1;
        GAME_DEBUG_DETAILS_LOG("hit");
    }
};

} // namespace

#if defined(GAME_DEBUG)

TEST(GameDebugOn, LogsAtEachLevel) {
    LogCapture capture;
    GAME_DEBUG_LOG(CountedText());
    GAME_DEBUG_LOG_WARNING(42);
    GAME_DEBUG_LOG_ERROR("bad");
    // The argument must be evaluated exactly once, so a macro that expands it twice fails here.
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(capture.Get().lines, (std::vector<std::string>{"counted", "42", "bad"}));
    EXPECT_EQ(capture.Get().levels, (std::vector<engine::Log::Level>{engine::Log::Level::Info,
                                                                     engine::Log::Level::Warning,
                                                                     engine::Log::Level::Error}));
}

TEST(GameDebugOn, DetailsLogNamesTheCaller) {
    LogCapture capture;
    Skater skater;
    skater.Jump();
    ASSERT_EQ(capture.Get().lines.size(), 1u);
    const std::string expected = std::string(__FILE__) +
                                 "\nMethod:Jump|Line:" + std::to_string(skater.jumpLine) +
                                 "|Message:hit";
    // The whole text is compared, so file, method, line and message must belong to the place of
    // the call and not to the logging code.
    EXPECT_EQ(capture.Get().lines[0], expected);
}

TEST(GameDebugOn, DetailsLogArgumentsMayBeGivenOrLeftOut) {
    EXPECT_EQ(BaseSystem::GameDebug::FormatDetails("m", "f.cpp", "Run", 7),
              "f.cpp\nMethod:Run|Line:7|Message:m");
    // Return type, class names and parameters are stripped from a full signature, and a bare name
    // passes through unchanged.
    EXPECT_EQ(BaseSystem::GameDebug::MethodName("void Skater::CharaSkater::Jump(int)"), "Jump");
    EXPECT_EQ(BaseSystem::GameDebug::MethodName("int main()"), "main");
    EXPECT_EQ(BaseSystem::GameDebug::MethodName("Run"), "Run");
    LogCapture capture;
    // Without arguments the details come from this very place, so the check looks just for the
    // message part and not for a fixed file or line.
    GAME_DEBUG_DETAILS_LOG();
    GAME_DEBUG_DETAILS_LOG("m", "f.cpp", "Run", 7);
    ASSERT_EQ(capture.Get().lines.size(), 2u);
    EXPECT_NE(capture.Get().lines[0].find("|Message:"), std::string::npos);
    EXPECT_EQ(capture.Get().lines[1], "f.cpp\nMethod:Run|Line:7|Message:m");
}

#else

TEST(GameDebugOff, CallsVanishWithTheirArguments) {
    LogCapture capture;
    GAME_DEBUG_LOG(CountedText());
    GAME_DEBUG_LOG_WARNING(CountedText());
    GAME_DEBUG_LOG_ERROR(CountedText());
    Skater skater;
    skater.Jump();
    // An empty log alone would not prove this: the count shows that the arguments were not even
    // evaluated.
    EXPECT_EQ(g_calls, 0);
    EXPECT_TRUE(capture.Get().lines.empty());
}

#endif
