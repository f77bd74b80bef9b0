/*
 * Exercises the JSON-lines analytics on real paths, without a match. Notifications append a line
 * each, a log that cannot be written costs one warning and no exception, and a log at its size cap
 * moves to a ".1" file. The tests send notifications, then parse the file or read the captured log
 * lines.
 */
#include "game/match/Analytics.h"

#include "LogCapture.h"
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

TEST(JsonLinesAnalyticsTest, AppendsOneJsonLinePerNotification) {
    // The process id keeps test processes that run at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("skater-analytics-" + std::to_string(::getpid()) + ".jsonl");
    // The count of three lines below needs an empty start, and appending would keep whatever an
    // earlier run left under the same id.
    std::filesystem::remove(path);
    {
        Skater::JsonLinesAnalytics analytics(path.string());
        analytics.GameStarted(std::nullopt);
        analytics.GameFinished(true, 12.5f, std::nullopt);
    }
    // A second object on the same path shows that opening an existing log keeps its two lines.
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
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder"));
}

// A full disk fails in the close, after the line sat in the stream's buffer: that was silent.
TEST(JsonLinesAnalyticsTest, AFullDiskWarnsOnceAndTheGameGoesOn) {
    LogCapture log;
    // On Linux this device can be opened, but writes to it fail with "No space left on device".
    Skater::JsonLinesAnalytics analytics("/dev/full");
    for (int i = 0; i < 3; ++i) {
        analytics.GameStarted(std::nullopt);
        analytics.GameFinished(true, 1.0f, std::nullopt);
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              "analytics: cannot write /dev/full (No space left on device); the game goes on");
}

TEST(JsonLinesAnalyticsTest, TheLogMovesAsideAtItsSizeCap) {
    const TempFolder folder;
    const std::string path = folder.File("analytics.jsonl");
    // Twenty lines come to well over twice this cap, so the log moves aside more than once and a
    // newer ".1" has to replace the older.
    constexpr uintmax_t kCap = 200;
    Skater::JsonLinesAnalytics analytics(path, kCap);
    for (int i = 0; i < 20; ++i) {
        analytics.GameFinished(i % 2 == 0, static_cast<float>(i), std::nullopt);
    }
    ASSERT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_FALSE(std::filesystem::exists(path + ".2")) << "one old file is kept, not more";
    // Both files stay within the cap, so the move comes before the line that would pass it, not
    // after.
    EXPECT_LE(std::filesystem::file_size(path), kCap);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), kCap);
    // The newest line is the last of the live file, the one before it in the file moved aside.
    auto lastScore = [](const std::string& file) {
        std::ifstream in(file);
        std::string line, last;
        while (std::getline(in, line)) {
            last = line;
        }
        return nlohmann::json::parse(last)["score"].get<float>();
    };
    EXPECT_FLOAT_EQ(lastScore(path), 19.0f);
    std::ifstream live(path);
    std::string first;
    std::getline(live, first);
    // Scores rise by one per line, so neighbours differ by one: if the live file starts at 18, the
    // old one must end at 17. A line lost or doubled in the move breaks this.
    EXPECT_FLOAT_EQ(lastScore(path + ".1"),
                    nlohmann::json::parse(first)["score"].get<float>() - 1.0f);
}
