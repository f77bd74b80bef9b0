/*
 * Checks the JSON-lines analytics log from outside: two loggers write to one temporary file in
 * turn, and the file is then parsed line by line. A second test points a logger at a folder that
 * does not exist and counts the warnings captured.
 */
#include "game/match/Analytics.h"

#include "LogCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

TEST(JsonLinesAnalyticsTest, AppendsOneJsonLinePerNotification) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("skater-analytics-" + std::to_string(::getpid()) + ".jsonl");
    // The log appends, so a file left by an earlier process with the same id would push the count
    // past three.
    std::filesystem::remove(path);
    {
        Skater::JsonLinesAnalytics analytics(path.string());
        analytics.GameStarted(std::nullopt);
        analytics.GameFinished(true, 12.5f, std::nullopt);
    }
    // A second logger on the same path, gone by the end of this statement, shows that reopening
    // keeps the first two lines.
    Skater::JsonLinesAnalytics(path.string()).GameFinished(false, 0.0f, std::nullopt);

    std::ifstream file(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 3u) << "appended, never overwritten";
    EXPECT_EQ(lines[0]["event"], "game_started");
    EXPECT_TRUE(lines[0]["level"].is_null());
    EXPECT_EQ(lines[1]["event"], "game_finished");
    EXPECT_EQ(lines[1]["completed"], true);
    EXPECT_FLOAT_EQ(lines[1]["score"].get<float>(), 12.5f);
    EXPECT_EQ(lines[2]["completed"], false);
    std::filesystem::remove(path);
}

TEST(JsonLinesAnalyticsTest, AnUnwritableLogWarnsOnceAndNeverStopsTheGame) {
    LogCapture log;
    Skater::JsonLinesAnalytics analytics("/nonexistent-folder/analytics.jsonl");
    EXPECT_NO_THROW({
        analytics.GameStarted(std::nullopt);
        analytics.GameFinished(true, 1.0f, std::nullopt);
        analytics.GameFinished(false, 0.0f, std::nullopt);
    });
    ASSERT_EQ(log.lines.size(), 1u) << "one warning, not one per notification";
    EXPECT_NE(log.lines[0].find("analytics: cannot write /nonexistent-folder/analytics.jsonl"),
              std::string::npos)
        << log.lines[0];
    // The failed writes must not have created the folder either.
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder"));
}
