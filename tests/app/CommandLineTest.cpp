/*
 * Hands argument lists to app::ParseCommandLine and checks the three things it gives back: the
 * ParseResult, the Options filled by reference and the error text. Lists expected to run are
 * parsed into a fresh Options, so a value read there comes from that call or from a default.
 * ASSERT_EQ guards those reads because seconds, seed, frames, matches and jobs are dereferenced
 * and need to have been set. Refused lists must instead leave a message in the error string.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using app::Options;
using app::ParseResult;

TEST(CommandLineTest, ParsesTheHeadlessRunOptions) {
    Options options;
    std::string error;
    ASSERT_EQ(app::ParseCommandLine({"--headless", "--seconds", "12.5", "--seed", "9", "--input",
                                     "in.txt", "--screen", "1080x1920", "--touch"},
                                    options, error),
              ParseResult::Run)
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_DOUBLE_EQ(*options.seconds, 12.5);
    EXPECT_EQ(*options.seed, 9u);
    EXPECT_EQ(options.inputFile, "in.txt");
    EXPECT_EQ(options.screenWidth, 1080);
    EXPECT_EQ(options.screenHeight, 1920);
    EXPECT_TRUE(options.touch);

    Options notch;
    // The four numbers are read as top, bottom, left and right. They all differ here, so two sides
    // swapped in the parser would fail the test, and the 0 shows that a side may have no inset.
    ASSERT_EQ(app::ParseCommandLine({"--safe-area", "90,40,12,0"}, notch, error), ParseResult::Run)
        << error;
    EXPECT_EQ(notch.safeArea.top, 90);
    EXPECT_EQ(notch.safeArea.bottom, 40);
    EXPECT_EQ(notch.safeArea.left, 12);
    EXPECT_EQ(notch.safeArea.right, 0);

    Options replay;
    ASSERT_EQ(app::ParseCommandLine({"--replay", "r.txt", "--record", "again.txt", "--trace", "t"},
                                    replay, error),
              ParseResult::Run)
        << error;
    EXPECT_EQ(replay.replayFile, "r.txt");
    EXPECT_EQ(replay.recordFile, "again.txt");

    Options sound;
    // --headless is needed here: --audio without it is refused in the list of bad arguments.
    ASSERT_EQ(app::ParseCommandLine({"--headless", "--audio", "effects", "--mute"}, sound, error),
              ParseResult::Run)
        << error;
    EXPECT_EQ(sound.audioMix, "effects");
    EXPECT_TRUE(sound.mute);

    // A window run: the frame cap, and a run length that ends it.
    Options window;
    // The defaults are read before parsing, which shows that the 0 and 1 found afterwards came
    // from the arguments. For --fps 0 is a legal value, while --samples 0 is refused even though 0
    // is its default.
    EXPECT_EQ(window.framesPerSecond, 60);
    EXPECT_EQ(window.samples, 0); // chosen by the driver
    ASSERT_EQ(
        app::ParseCommandLine({"--fps", "0", "--frames", "30", "--samples", "1"}, window, error),
        ParseResult::Run)
        << error;
    EXPECT_EQ(window.framesPerSecond, 0);
    EXPECT_EQ(window.samples, 1);
    EXPECT_EQ(*window.frames, 30);
}

// "--name=value" reads as "--name value", an empty value included, and mixes with it.
TEST(CommandLineTest, TakesValuesAfterAnEqualsSign) {
    Options options;
    std::string error;
    ASSERT_EQ(app::ParseCommandLine({"--headless", "--seed=9", "--screen=1080x1920", "--trace",
                                     "t.jsonl", "--lang=ja", "--data-dir=/tmp/a=b", "--fullscreen"},
                                    options, error),
              ParseResult::Run)
        << error;
    EXPECT_EQ(*options.seed, 9u);
    EXPECT_EQ(options.screenWidth, 1080);
    EXPECT_EQ(options.traceFile, "t.jsonl");
    EXPECT_EQ(options.language, "ja");
    // The split is at the first equals sign only, so --data-dir=/tmp/a=b keeps a=b in its value.
    EXPECT_EQ(options.dataDir, "/tmp/a=b");
    EXPECT_TRUE(options.fullscreen);

    // An option given with "=" counts as given for the checks between options.
    Options replay;
    EXPECT_EQ(app::ParseCommandLine({"--replay=r.txt", "--seed=3"}, replay, error),
              ParseResult::Error);
    EXPECT_EQ(error, "option --seed cannot be used with --replay (the recording sets it)");
    // The same Options and error string go in again after a failed parse. The new message has to
    // replace the old one, and the refused --replay must not turn up in it.
    EXPECT_EQ(app::ParseCommandLine({"--seconds=x"}, replay, error), ParseResult::Error);
    EXPECT_EQ(error, "option --seconds: expected a number of seconds >= 0, got \"x\"");
}

TEST(CommandLineTest, HelpAndVersion) {
    Options options;
    std::string error;
    EXPECT_EQ(app::ParseCommandLine({"--version"}, options, error), ParseResult::Version);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(app::VersionText().rfind("skater ", 0), 0u);
    // --help decides the result even after a valid --seed.
    EXPECT_EQ(app::ParseCommandLine({"--seed", "1", "--help"}, options, error), ParseResult::Help);
    const std::string help = app::HelpText();
    size_t lineStart = 0;
    // Measures each line that ends in a line feed, without the line feed itself: for the lines
    // "ab" and "cd" the ends are 2 and 5, the starts 0 and 3, and both lengths 2. Lengths are in
    // bytes, and text after the last line feed is not measured.
    for (size_t end = help.find('\n'); end != std::string::npos; end = help.find('\n', end + 1)) {
        EXPECT_LE(end - lineStart, 80u) << help.substr(lineStart, end - lineStart);
        lineStart = end + 1;
    }
    for (const char* named : {"Playing:", "Developing", "--fullscreen", "--version", "F11",
                              "Ctrl+Q", "Esc", "SKATER_SAVE_KEY", "SKATER_ASSETS"}) {
        EXPECT_NE(help.find(named), std::string::npos) << named;
    }
}

TEST(CommandLineTest, ParsesTheSceneLanguageAndDataOptions) {
    Options options;
    std::string error;
    ASSERT_EQ(app::ParseCommandLine({"--boot", "--lang", "ja", "--data-dir", "/tmp/saves"}, options,
                                    error),
              ParseResult::Run)
        << error;
    EXPECT_TRUE(options.boot);
    EXPECT_EQ(options.language, "ja");
    EXPECT_EQ(options.dataDir, "/tmp/saves");
}

TEST(CommandLineTest, ParsesTheLabOptions) {
    Options options;
    std::string error;
    ASSERT_EQ(app::ParseCommandLine({"--headless", "--matches", "200", "--jobs", "8", "--seed", "1",
                                     "--autopilot", "--json", "lab.json"},
                                    options, error),
              ParseResult::Run)
        << error;
    EXPECT_EQ(*options.matches, 200);
    EXPECT_EQ(*options.jobs, 8);
    EXPECT_EQ(options.jsonFile, "lab.json");
    EXPECT_FALSE(options.labWorker);
}

TEST(CommandLineTest, WrongOptionsAndValuesAreOneLineErrors) {
    // Lab lists that try out a value also carry --headless, --autopilot and --matches, as a list
    // lacking one of them is refused for that alone and would prove nothing about the value. 1001
    // for --fps, 257 for --jobs and 1000001 for --matches lie above the accepted ranges;
    // 9223372036854775808 is one more than a signed 64-bit integer holds.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--seconds"},
        {"--seconds", "-1"},
        {"--seconds", "x"},
        {"--seed", "-3"},
        {"--screen", "720"},
        {"--screen", "0x5"},
        {"--safe-area"},
        {"--safe-area", "90,40,0"},
        {"--safe-area", "90,40,0,0,5"},
        {"--safe-area", "90,-40,0,0"},
        {"--safe-area", "90,,0,0"},
        {"--safe-area", "90 40 0 0"},
        {"--safe-area", "9.5,40,0,0"},
        {"--safe-area", "99999,0,0,0"},
        {"--frames", "1.5"},
        {"--fps"},
        {"--fps", "-1"},
        {"--fps", "1001"},
        {"--fps", "30.5"},
        {"--samples", "3"},
        {"--samples", "0"},
        {"--samples"},
        {"--lang", "Klingon"},
        {"--lang"},
        {"--data-dir", ""},
        {"--boot", "--scene", "Game"},
        // The balance lab.
        {"--headless", "--autopilot", "--matches", "0"},
        {"--headless", "--autopilot", "--matches", "ten"},
        {"--headless", "--autopilot", "--matches", "5", "--jobs", "0"},
        {"--headless", "--autopilot", "--matches", "5", "--jobs", "257"},
        {"--headless", "--autopilot", "--matches", "5", "--jobs", "2.5"},
        {"--autopilot", "--matches", "5"},
        {"--headless", "--matches", "5"},
        {"--headless", "--autopilot", "--jobs", "4"},
        {"--headless", "--autopilot", "--json", "out.json"},
        {"--headless", "--autopilot", "--matches", "5", "--trace", "t.jsonl"},
        {"--headless", "--autopilot", "--matches", "5", "--data-dir", "/tmp/saves"},
        {"--headless", "--autopilot", "--matches", "5", "--seconds", "10"},
        {"--headless", "--autopilot", "--matches", "5", "--json", ""},
        // Runs longer than the frame counter holds.
        {"--seconds", "1e300"},
        {"--frames", "9223372036854775808"},
        // A replay takes its seed, screen, pass, scene and input from the recording.
        {"--replay"},
        {"--record", ""},
        {"--trace", ""},
        {"--log", ""},
        {"--input", ""},
        {"--screenshot="},
        {"--headless=1"},
        {"--headless", "--autopilot", "--matches", "1000001"},
        {"--replay", "r.txt", "--autopilot"},
        {"--replay", "r.txt", "--input", "in.txt"},
        {"--replay", "r.txt", "--screen", "720x1280"},
        {"--headless", "--autopilot", "--matches", "5", "--record", "r.txt"},
        // Headless sound: a known mix, and only without a window.
        {"--headless", "--audio", "loud"},
        {"--headless", "--audio"},
        {"--audio", "all"},
        {"--headless", "--autopilot", "--matches", "5", "--audio", "all"},
    };
    for (const auto& args : bad) {
        // Options and error are new for each list, so an earlier refusal cannot supply the message
        // tested here. args[0] needs every list to have at least one argument.
        Options options;
        std::string error;
        EXPECT_EQ(app::ParseCommandLine(args, options, error), ParseResult::Error) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    Options options;
    std::string error;
    // Asking for help is not an error: it has its own result.
    EXPECT_EQ(app::ParseCommandLine({"--help"}, options, error), ParseResult::Help);
}
