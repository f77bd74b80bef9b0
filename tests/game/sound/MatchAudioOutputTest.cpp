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

// The samples from the first game frame on: the whole frames of silence before the first
// sound are SDL's own, for a run whose music sounds from its first frame.
std::vector<int16_t> FromFirstFrame(const std::vector<int16_t>& samples) {
    const auto first =
        std::find_if(samples.begin(), samples.end(), [](int16_t sample) { return sample != 0; });
    const size_t lead =
        static_cast<size_t>(first - samples.begin()) / kSamplesPerFrame * kSamplesPerFrame;
    return {samples.begin() + static_cast<std::ptrdiff_t>(lead), samples.end()};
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
    // SDL's audio thread plays buffers of silence of its own between opening the device and
    // the first frame (a race inside SDL that grows with the machine's load), which delays the
    // whole stream by whole frames. A run with music shows by how much: its music starts in
    // the first frame. The effects alone are then the aligned mix less the aligned music.
    const int frames = 240;
    const std::vector<int16_t> allAligned = FromFirstFrame(all.samples);
    const std::vector<int16_t> musicAligned = FromFirstFrame(music.samples);
    ASSERT_GE(effects.samples.size(), frames * kSamplesPerFrame);
    for (const std::vector<int16_t>* run : {&allAligned, &musicAligned}) {
        // Every frame's samples, then only the silence the device played while it closed.
        ASSERT_GE(run->size(), frames * kSamplesPerFrame);
        EXPECT_EQ(Peak(*run, frames + 1, 1000), 0);
    }
    std::vector<int16_t> effectsOnly(std::min(allAligned.size(), musicAligned.size()));
    for (size_t i = 0; i < effectsOnly.size(); ++i) {
        effectsOnly[i] =
            static_cast<int16_t>(std::clamp(allAligned[i] - musicAligned[i], -32768, 32767));
    }

    const std::vector<int> start = EventFrames(quiet.trace, "start");
    ASSERT_EQ(start.size(), 1u);
    // The start view waits for the touch with the music on; the effects begin with play.
    EXPECT_GT(Peak(musicAligned, 10, start[0] - 10), 2000) << "a silent start view";
    EXPECT_GT(Peak(allAligned, start[0], 10), 2000) << "no music once the match starts";
    // Music and effects within 6 dB of each other over the play.
    const int played = frames - start[0];
    EXPECT_NEAR(RmsDb(musicAligned, start[0], played), RmsDb(effectsOnly, start[0], played), 6.0);

    const std::vector<int> jumps = EventFrames(quiet.trace, "jump", 0);
    const std::vector<int> knockdowns = EventFrames(quiet.trace, "knockdown");
    ASSERT_FALSE(jumps.empty());
    ASSERT_FALSE(knockdowns.empty());
    // However late SDL's own silence makes the stream, nothing sounds before the start.
    EXPECT_EQ(Peak(effects.samples, 1, start[0] - 1), 0);
    // Each sound starts on its event's frame: louder there than in the frames just before
    // (where the jump before a knock-down may still ring).
    const auto startsOn = [&](int frame) {
        return Peak(effectsOnly, frame, 4) > 4000 &&
               Peak(effectsOnly, frame, 4) > 2 * Peak(effectsOnly, frame - 3, 3);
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
