#include "TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

// A headless match with its sound written by SDL's disk driver: one game frame is exactly 800
// samples, so trace frame F (counted from 1) sounds in samples [(F - 1) * 800, F * 800).
namespace {

constexpr size_t kSamplesPerFrame = 800;
// Frames of silence SDL may play before the first frame's samples (see the first test).
constexpr int kLeadingSilence = 1;
// Seed 12 with the bot: the match starts on frame 48, the player spin-jumps on frame 172 and
// knocks a rival down on frame 193.
constexpr const char* kMatch = "--headless --autopilot --scene Game --seed 12 --seconds 4";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct RecordedRun {
    std::string trace;
    std::vector<int16_t> samples;
    std::string log;
};

RecordedRun Play(const TempFolder& folder, const std::string& name, const std::string& options) {
    const std::string audio = folder.File(name + ".raw");
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio +
                                " SDL_DISKAUDIODELAY=0 " SKATER_PROGRAM " " + kMatch + " " +
                                options + " --trace " + folder.File(name + ".jsonl") +
                                " --data-dir " + folder.File(name + "-data") + " --log " +
                                folder.File(name + ".log") + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    RecordedRun run;
    run.trace = ReadFile(folder.File(name + ".jsonl"));
    run.log = ReadFile(folder.File(name + ".log"));
    const std::string bytes = ReadFile(audio);
    run.samples.resize(bytes.size() / sizeof(int16_t));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(run.samples.size() * 2),
              reinterpret_cast<char*>(run.samples.data()));
    return run;
}

// The frames of the trace's events named `event`, with `id` when it is not -1.
std::vector<int> EventFrames(const std::string& trace, const std::string& event, int id = -1) {
    std::vector<int> frames;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json object = nlohmann::json::parse(line);
        if (object.value("event", "") == event && (id < 0 || object.value("id", -1) == id)) {
            frames.push_back(object["frame"].get<int>());
        }
    }
    return frames;
}

// The loudest sample of trace frames [first, first + count).
int Peak(const std::vector<int16_t>& samples, int first, int count) {
    const size_t begin = static_cast<size_t>(first - 1) * kSamplesPerFrame;
    const size_t end =
        std::min(samples.size(), begin + static_cast<size_t>(count) * kSamplesPerFrame);
    int peak = 0;
    for (size_t i = begin; i < end; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

// Root mean square of trace frames [first, first + count), in dB of full scale.
double RmsDb(const std::vector<int16_t>& samples, int first, int count) {
    const size_t begin = static_cast<size_t>(first - 1) * kSamplesPerFrame;
    const size_t end =
        std::min(samples.size(), begin + static_cast<size_t>(count) * kSamplesPerFrame);
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    const double rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(end - begin, 1)));
    return 20.0 * std::log10(std::max(rms, 1e-3) / 32768.0);
}

TEST(MatchAudioOutputTest, MusicFromTheStartViewEffectsOnTheirFramesAndTheLevelsMatch) {
    const TempFolder folder;
    const RecordedRun quiet = Play(folder, "quiet", "");
    const RecordedRun all = Play(folder, "all", "--audio all");
    const RecordedRun effects = Play(folder, "effects", "--audio effects");
    const RecordedRun music = Play(folder, "music", "--audio music");

    // Sound only listens: the match is the same match with it and without it.
    ASSERT_FALSE(quiet.trace.empty());
    EXPECT_EQ(all.trace, quiet.trace);
    EXPECT_EQ(effects.trace, quiet.trace);
    // Every frame's samples, then only the silence the device played while it closed. SDL's
    // audio thread may play one buffer of silence of its own between opening the device and
    // the first frame (a race inside SDL, seen on a loaded machine), which delays the whole
    // stream by one frame: the checks below allow for that frame.
    const int frames = 240;
    for (const RecordedRun* run : {&all, &effects, &music}) {
        ASSERT_GE(run->samples.size(), frames * kSamplesPerFrame);
        EXPECT_EQ(Peak(run->samples, frames + 1 + kLeadingSilence, 1000), 0);
    }

    const std::vector<int> start = EventFrames(quiet.trace, "start");
    ASSERT_EQ(start.size(), 1u);
    // The start view waits for the touch with the music on; the effects begin with play.
    EXPECT_GT(Peak(music.samples, 10, start[0] - 10), 2000) << "a silent start view";
    EXPECT_GT(Peak(all.samples, start[0], 10), 2000) << "no music once the match starts";
    // Music and effects within 6 dB of each other over the play.
    const int played = frames - start[0];
    EXPECT_NEAR(RmsDb(music.samples, start[0], played), RmsDb(effects.samples, start[0], played),
                6.0);

    const std::vector<int> jumps = EventFrames(quiet.trace, "jump", 0);
    const std::vector<int> knockdowns = EventFrames(quiet.trace, "knockdown");
    ASSERT_FALSE(jumps.empty());
    ASSERT_FALSE(knockdowns.empty());
    EXPECT_EQ(Peak(effects.samples, 1, start[0] - 1), 0);
    // Each sound starts on its event's frame: louder there than in the frames just before
    // (where the jump before a knock-down may still ring).
    const auto startsOn = [&](int frame) {
        for (int delay = 0; delay <= kLeadingSilence; ++delay) {
            const int onset = frame + delay;
            if (Peak(effects.samples, onset, 4) > 4000 &&
                Peak(effects.samples, onset, 4) > 2 * Peak(effects.samples, onset - 3, 3)) {
                return true;
            }
        }
        return false;
    };
    for (const int frame : jumps) {
        EXPECT_TRUE(startsOn(frame)) << "no jump sound on frame " << frame;
    }
    for (const int frame : knockdowns) {
        EXPECT_TRUE(startsOn(frame)) << "no knock-down sound on frame " << frame;
    }
    EXPECT_NE(all.log.find("sound: playing on SDL's disk audio driver"), std::string::npos);
}

TEST(MatchAudioOutputTest, MuteOpensNoDeviceAndSaysSoOnce) {
    const TempFolder folder;
    const RecordedRun muted = Play(folder, "muted", "--audio all --mute --seconds 1");
    EXPECT_TRUE(muted.samples.empty());
    const size_t first = muted.log.find("sound: off (--mute)");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(muted.log.find("sound:", first + 1), std::string::npos);
}

} // namespace
