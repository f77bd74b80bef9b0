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

TEST(CommandLineTest, WrongOptionsAndValuesAreOneLineErrors) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},         {"--seconds"},       {"--seconds", "-1"},
        {"--seconds", "x"},  {"--seed", "-3"},    {"--screen", "720"},
        {"--screen", "0x5"}, {"--frames", "1.5"}, {"--lang", "Klingon"},
        {"--lang"},          {"--data-dir", ""},  {"--boot", "--scene", "Game"},
    };
    for (const auto& args : bad) {
        Options options;
        std::string error;
        EXPECT_EQ(app::ParseCommandLine(args, options, error), ParseResult::Error) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    Options options;
    std::string error;
    EXPECT_EQ(app::ParseCommandLine({"--help"}, options, error), ParseResult::Help);
}
