/*
 * Checks which vibrations are requested for each strength and system sound, and how the SDL
 * vibrator behaves on a machine without a rumble device. DeviceVibration is used through static
 * calls and forwards to one installed Vibrator, so the fixture installs a recorder and removes it
 * afterwards. Each table row gets a new recorder, and its list of calls is compared whole, which
 * also catches extra calls.
 */
#include "services/DeviceVibration.h"

#include "LogCapture.h"
#include "engine/core/Log.h"
#include "services/SdlVibrator.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Brimwick::DeviceVibration;
using VibType = DeviceVibration::VibType;

namespace {

// Records what the class asks of the vibrator service.
class RecordingVibrator : public Brimwick::Vibrator {
public:
    explicit RecordingVibrator(bool supported) : m_supported(supported) {}
    bool SupportsVibration() const override { return m_supported; }
    void Vibrate(int64_t milliseconds) override { calls.push_back(std::to_string(milliseconds)); }
    void DefaultVibrate() override { calls.push_back("default"); }
    // Lengths in milliseconds as text, or "default" for the call without a length, so a single
    // list keeps both kinds in order.
    std::vector<std::string> calls;

private:
    bool m_supported;
};

class DeviceVibrationTest : public ::testing::Test {
protected:
    // The installed vibrator is static state and would otherwise carry over into later tests.
    ~DeviceVibrationTest() override { DeviceVibration::SetVibrator(nullptr); }
    // The returned reference relies on DeviceVibration keeping its share of the recorder. Calling
    // Use again replaces that recorder, so don't hold an earlier reference across it.
    RecordingVibrator& Use(bool supported) {
        auto vibrator = std::make_shared<RecordingVibrator>(supported);
        DeviceVibration::SetVibrator(vibrator);
        return *vibrator;
    }
};

} // namespace

TEST_F(DeviceVibrationTest, StrengthsMapToTheirLengths) {
    const struct {
        VibType type;
        std::vector<std::string> calls;
    } cases[] = {
        {VibType::Small, {"20"}},      {VibType::Small2, {"40"}},     {VibType::Middle, {"100"}},
        {VibType::Large, {"default"}}, {static_cast<VibType>(7), {}},
    };
    for (const auto& c : cases) {
        RecordingVibrator& vibrator = Use(true);
        DeviceVibration::Vibrate(c.type);
        EXPECT_EQ(vibrator.calls, c.calls) << static_cast<int>(c.type);
    }
}

TEST_F(DeviceVibrationTest, SystemSoundsMapToTheirLengths) {
    const struct {
        int soundId;
        std::vector<std::string> calls;
    } cases[] = {{1519, {"25"}}, {1520, {"40"}}, {1521, {"100"}}, {1522, {}}, {1518, {}}, {0, {}}};
    for (const auto& c : cases) {
        RecordingVibrator& vibrator = Use(true);
        DeviceVibration::PlaySystemSound(c.soundId);
        EXPECT_EQ(vibrator.calls, c.calls) << c.soundId;
    }
}

TEST_F(DeviceVibrationTest, WithoutSupportOnlySystemSoundsReachTheService) {
    RecordingVibrator& vibrator = Use(false);
    for (const VibType type : {VibType::Small, VibType::Small2, VibType::Middle, VibType::Large}) {
        DeviceVibration::Vibrate(type);
    }
    EXPECT_TRUE(vibrator.calls.empty());
    // Vibrate asks SupportsVibration first, while PlaySystemSound goes straight to the service, so
    // 1519 still arrives as 25.
    DeviceVibration::PlaySystemSound(1519);
    EXPECT_EQ(vibrator.calls, std::vector<std::string>{"25"});
}

TEST(SdlVibrator, WithoutARumbleDeviceSaysSoOnceAndIgnoresEveryCall) {
    engine::Log::SetMinimumLevel(engine::Log::Level::Info);
    // Must exist before the vibrator, or the line about the absent device could be missed.
    LogCapture log;
    Brimwick::SdlVibrator vibrator; // a test machine has no haptic device
    if (vibrator.SupportsVibration()) {
        GTEST_SKIP() << "this machine has a rumble device";
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("vibration: no rumble device") ||
                log.Contains("vibration: unavailable"))
        << log.lines[0];
    vibrator.Vibrate(20);
    // A negative length must be ignored as quietly as a valid one.
    vibrator.Vibrate(-5);
    vibrator.DefaultVibrate();
    EXPECT_FALSE(vibrator.SupportsVibration());
    EXPECT_EQ(log.lines.size(), 1u) << "calls without a device log nothing";
    EXPECT_TRUE(log.errors.empty());
}
