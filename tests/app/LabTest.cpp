/*
 * Checks the balance lab along the path its data takes. LabMatchSeed gives a match its seed,
 * PlayLabMatch plays it into a MatchRecord, MatchTally fills a record from match events, ToJson
 * and MatchRecordFromJson turn a record into text and back, and Summarize folds records into the
 * figures that FormatSummary and SummaryJson write out. PlayOnWorkers, which spreads matches over
 * processes, is driven by shell scripts in place of the game, so those tests need /bin/sh.
 */
#include "TempFolder.h"
#include "app/LabMatch.h"
#include "app/LabMatchTally.h"
#include "app/LabSummary.h"
#include "app/LabWorkerPool.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>
#include <set>

using app::MatchRecord;
using Reason = MatchRecord::Reason;

TEST(LabSeedTest, EveryMatchOfARunGetsASeedOfItsOwn) {
    // 0 and the all-ones value are the ends of the seed range, where arithmetic with the index may
    // wrap. The set drops repeats, so one pair of equal seeds would leave fewer than 100000.
    for (const uint64_t labSeed : {uint64_t{0}, uint64_t{1}, ~uint64_t{0}}) {
        std::set<uint64_t> seeds;
        for (int index = 0; index < 100000; ++index) {
            seeds.insert(app::LabMatchSeed(labSeed, index));
        }
        EXPECT_EQ(seeds.size(), 100000u) << labSeed;
    }
    EXPECT_NE(app::LabMatchSeed(1, 0), app::LabMatchSeed(2, 0));
    // Pinned: a changed derivation would change every lab figure ever published.
    EXPECT_EQ(app::LabMatchSeed(1, 0), 0x910a2dec89025cc1ull);
}

namespace {

// A finished record of run seed 1. The player is skater 0, hence winnerId 0 for a win; 3 is just
// some other skater. The counts keep their defaults until a test sets them.
MatchRecord Finished(int index, bool won, Reason reason, double player, double winner) {
    MatchRecord record;
    record.index = index;
    record.seed = app::LabMatchSeed(1, index);
    record.finished = true;
    record.won = won;
    record.reason = reason;
    record.playerScore = player;
    record.winnerScore = winner;
    record.winnerId = won ? 0 : 3;
    record.seconds = 40.0;
    return record;
}

} // namespace

TEST(LabSummaryTest, TalliesFinishedMatchesAndListsCappedOnes) {
    std::vector<MatchRecord> records = {
        Finished(0, true, Reason::TimeOut, 10.0, 10.0),
        Finished(1, false, Reason::PlayerDead, 20.0, 50.0),
        Finished(2, true, Reason::SkaterAlone, 30.0, 30.0),
        Finished(3, false, Reason::FallAbyss, 40.0, 70.0),
    };
    records[1].counts.knockdowns = 3;
    records[1].counts.knockdownsOfPlayer = 1;
    records[2].counts.steals = 5;
    // A default record has finished false, which is what makes it capped. Its score of 1000 would
    // lift the player mean from 25 to 220 if it were counted.
    MatchRecord capped;
    capped.index = 4;
    capped.seed = app::LabMatchSeed(1, 4);
    capped.playerScore = 1000.0; // a capped match's figures stay out of the statistics
    records.push_back(capped);

    const app::LabSummary summary = app::Summarize(1, records);
    EXPECT_EQ(summary.matches, 5);
    EXPECT_EQ(summary.finished, 4);
    EXPECT_EQ(summary.won, 2);
    EXPECT_EQ(summary.lost, 2);
    ASSERT_EQ(summary.capped.size(), 1u);
    EXPECT_EQ(summary.capped[0].index, 4);
    EXPECT_EQ(summary.capped[0].seed, capped.seed);
    const auto tally = [&](Reason reason) {
        return *std::find_if(summary.byReason.begin(), summary.byReason.end(),
                             [&](const app::ReasonTally& t) { return t.reason == reason; });
    };
    EXPECT_EQ(tally(Reason::TimeOut).won, 1);
    EXPECT_EQ(tally(Reason::SkaterAlone).won, 1);
    EXPECT_EQ(tally(Reason::PlayerDead).lost, 1);
    EXPECT_EQ(tally(Reason::FallAbyss).lost, 1);
    EXPECT_EQ(tally(Reason::TimeOut).lost, 0);
    ASSERT_TRUE(summary.playerScore);
    EXPECT_DOUBLE_EQ(summary.playerScore->mean, 25.0);
    // The squared distances from the mean 25 are 225, 25, 25 and 225; their sum 500 over n - 1 = 3
    // is 166.67, whose root is 12.909944. Dividing by 4 would give 11.18.
    EXPECT_NEAR(summary.playerScore->sd, 12.909944, 1e-6); // the sample deviation of 10..40
    EXPECT_DOUBLE_EQ(summary.playerScore->min, 10.0);
    EXPECT_DOUBLE_EQ(summary.playerScore->max, 40.0);
    EXPECT_DOUBLE_EQ(summary.winnerScore->mean, 40.0);
    // Means per match divide by the 4 finished matches, not by all 5: 3 / 4 = 0.75 knockdowns, 1 /
    // 4 = 0.25 of the player and 5 / 4 = 1.25 steals.
    EXPECT_DOUBLE_EQ(summary.CountMean(&app::MatchCounts::knockdowns), 0.75);
    EXPECT_DOUBLE_EQ(summary.CountMean(&app::MatchCounts::knockdownsOfPlayer), 0.25);
    EXPECT_DOUBLE_EQ(summary.CountMean(&app::MatchCounts::steals), 1.25);
    EXPECT_DOUBLE_EQ(summary.CountMean(&app::MatchCounts::gates), 0.0);

    const std::string text = app::FormatSummary(summary, {});
    // These shares, unlike the means, are of all 5 matches: 2 / 5 is 40% and 1 / 5 is 20%, which
    // add up to 100%.
    EXPECT_NE(text.find("player won 2 (40.0%), lost 2 (40.0%), capped 1 (20.0%)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("4 (seed " + std::to_string(capped.seed) + ")"), std::string::npos);
}

TEST(LabSummaryTest, NoFinishedMatchLeavesTheStatisticsEmpty) {
    // One unfinished record leaves no score to average. The statistic is then empty rather than 0,
    // its JSON key stays with a null value, and the text still mentions the player score.
    MatchRecord capped;
    const app::LabSummary summary = app::Summarize(1, std::vector<MatchRecord>{capped});
    EXPECT_FALSE(summary.playerScore);
    const nlohmann::ordered_json json = app::SummaryJson(summary, {});
    EXPECT_TRUE(json["playerScore"].is_null());
    EXPECT_EQ(json["capped"], 1);
    EXPECT_NE(app::FormatSummary(summary, {}).find("player score"), std::string::npos);
}

TEST(LabSummaryTest, TheJsonHasTheDocumentedFields) {
    const std::vector<MatchRecord> records = {Finished(0, true, Reason::TimeOut, 1.0, 1.0)};
    // {3, 2.0} is the run's 3 jobs and 2 seconds: 1 match in 2 seconds gives the 0.5 matches per
    // second checked at the end.
    const nlohmann::ordered_json json = app::SummaryJson(app::Summarize(9, records), {3, 2.0});
    std::vector<std::string> keys;
    // An ordered_json keeps the order in which keys were added, so the comparison fixes the order
    // of the fields as well as their names.
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"matches", "seed", "finished", "won", "lost", "capped",
                                        "winRate", "byReason", "playerScore", "winnerScore",
                                        "matchSeconds", "perMatch", "cappedMatches", "run"}));
    for (const char* reason : {"TimeOut", "SkaterAlone", "PlayerDead", "FallAbyss"}) {
        for (const char* field : {"won", "lost", "wonShare", "lostShare"}) {
            EXPECT_TRUE(json["byReason"][reason].contains(field)) << reason << " " << field;
        }
    }
    for (const char* stat : {"mean", "sd", "min", "max"}) {
        EXPECT_TRUE(json["playerScore"].contains(stat));
        EXPECT_TRUE(json["winnerScore"].contains(stat));
        EXPECT_TRUE(json["matchSeconds"].contains(stat));
    }
    for (const app::CountField& field : app::kCountFields) {
        EXPECT_TRUE(json["perMatch"].contains(field.name)) << field.name;
    }
    EXPECT_EQ(json["seed"], 9);
    EXPECT_EQ(json["run"]["jobs"], 3);
    EXPECT_DOUBLE_EQ(json["run"]["matchesPerSecond"].get<double>(), 0.5);
}

TEST(LabRecordTest, RoundTripsThroughItsLineAndRejectsOtherLines) {
    // 1.0 / 3.0 has no exact decimal form, so the equality below holds only if the score is
    // written with enough digits to read back as the same double.
    MatchRecord record = Finished(7, false, Reason::FallAbyss, 12.25, 1.0 / 3.0);
    record.counts.gatesByPlayer = 2;
    record.counts.stealsFromPlayer = 4;
    std::string error;
    const auto back = app::MatchRecordFromJson(app::ToJson(record).dump(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, record);

    const std::string line = app::ToJson(record).dump();
    // Edits a copy of the good line. The text to replace must occur in it, since replace throws
    // std::out_of_range when find gives npos; the patterns have no space after the colon because
    // dump() without an indent writes none.
    const auto replaced = [&line](const std::string& from, const std::string& to) {
        return std::string(line).replace(line.find(from), from.size(), to);
    };
    // Wrong types and numbers out of range are refused without an exception.
    for (const std::string& bad :
         {std::string("not json"), std::string("[1,2]"), std::string(R"({"index":1})"),
          replaced("FallAbyss", "Nowhere"), replaced(R"("index":7)", R"("index":"7")"),
          replaced(R"("index":7)", R"("index":1e30)"),
          replaced(R"("index":7)", R"("index":4294967296)"), replaced(R"("seed":)", R"("seed":-)"),
          replaced(R"("won":false)", R"("won":0)")}) {
        std::string why;
        EXPECT_FALSE(app::MatchRecordFromJson(bad, why)) << bad;
        EXPECT_FALSE(why.empty());
    }
}

// A real match in this process, with an engine of its own: the same index and seed play the
// same match again after another one, so a worker's earlier matches never leak into a later one.
TEST(LabMatchTest, AMatchPlaysTheSameAfterAnotherInTheSameProcess) {
    engine::Log::SetMinimumLevel(engine::Log::Level::Warning);
    engine::Platform::Instance().SetScreenSize(720, 1280);
    TempFolder data;
    const MatchRecord first = app::PlayLabMatch(0, app::LabMatchSeed(4, 0), data.Path());
    // A match with another index and seed in between gives leftover state a chance to show;
    // playing the same one twice in a row could miss it.
    const MatchRecord other = app::PlayLabMatch(1, app::LabMatchSeed(4, 1), data.Path());
    const MatchRecord again = app::PlayLabMatch(0, app::LabMatchSeed(4, 0), data.Path());
    EXPECT_EQ(again, first);
    EXPECT_EQ(other.index, 1);
    EXPECT_TRUE(first.finished);
    EXPECT_NE(first.reason, Reason::Playing);
    EXPECT_GT(first.seconds, 0.0);
    EXPECT_LE(first.seconds, 40.1);
    EXPECT_GT(first.counts.jumpsByPlayer, 0);
    EXPECT_GE(first.counts.jumps, first.counts.jumpsByPlayer);
    EXPECT_TRUE(std::filesystem::is_empty(data.Path())) << "a match's save outlived it";

    // A match that has not come to its result by the cap counts as capped.
    const MatchRecord capped = app::PlayLabMatch(2, 99, data.Path(), 5.0);
    EXPECT_FALSE(capped.finished);
    EXPECT_EQ(capped.index, 2);
    EXPECT_EQ(capped.seed, 99u);
}

// The pool with shell scripts for workers: each reads indices and answers as the script says.
namespace {

struct PoolRun {
    std::vector<app::WorkerFailure> failures;
    std::vector<int> accepted;
};

// Runs matches through real worker processes, each a shell with the given script. A line is
// accepted if it is just the match's index; otherwise the text put in error comes back inside the
// failure. Accepted indices are sorted because workers answer in no fixed order.
PoolRun RunPool(const std::string& script, int jobs, int matches) {
    PoolRun run;
    app::WorkerPlan plan;
    plan.jobs = jobs;
    plan.matches = matches;
    plan.command = [&](int) { return std::vector<std::string>{"/bin/sh", "-c", script}; };
    plan.accept = [&](int match, const std::string& line, std::string& error) {
        if (line != std::to_string(match)) {
            error = "expected " + std::to_string(match) + ", got " + line;
            return false;
        }
        run.accepted.push_back(match);
        return true;
    };
    run.failures = app::PlayOnWorkers(plan);
    std::sort(run.accepted.begin(), run.accepted.end());
    return run;
}

} // namespace

TEST(LabWorkerPoolTest, EveryMatchIsPlayedOnceWhateverTheWorkers) {
    // 20 matches do not divide evenly among 3 or 8 workers. Equality with 0 to 19 catches a match
    // left out as well as one played twice.
    for (const int jobs : {1, 3, 8}) {
        const PoolRun run = RunPool("while read i; do echo $i; done", jobs, 20);
        EXPECT_TRUE(run.failures.empty()) << jobs;
        std::vector<int> all(20);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(run.accepted, all) << jobs;
    }
}

TEST(LabWorkerPoolTest, AWorkerThatFailsIsNamedWithItsMatch) {
    struct Case {
        const char* script;
        int jobs;
        const char* what;
        std::optional<int> match;
    };
    // $$ is the shell's own process id, so a script with kill dies on reading index 2, before it
    // can echo it. An exit with status 0 is a failure too if a match was handed out and got no
    // line.
    const Case cases[] = {
        {"while read i; do [ $i = 2 ] && kill -SEGV $$; echo $i; done", 1,
         "was killed by signal 11 (Segmentation fault)", 2},
        {"while read i; do [ $i = 2 ] && kill -SEGV $$; echo $i; done", 3,
         "was killed by signal 11 (Segmentation fault)", 2},
        {"read i; exit 3", 1, "exited with status 3", 0},
        {"read i; exit 0", 1, "exited without a record", 0},
        {"while read i; do echo nonsense; done", 1, "sent a bad record (expected 0, got nonsense)",
         0},
    };
    for (const Case& c : cases) {
        const PoolRun run = RunPool(c.script, c.jobs, 10);
        ASSERT_EQ(run.failures.size(), 1u) << c.script;
        EXPECT_EQ(run.failures[0].what, c.what);
        EXPECT_EQ(run.failures[0].match, c.match) << c.script;
        EXPECT_GT(run.failures[0].pid, 0);
        // The failed match must not also be among the accepted ones. -1, which is no match index,
        // is used if the failure names none.
        EXPECT_EQ(std::count(run.accepted.begin(), run.accepted.end(), c.match.value_or(-1)), 0);
        EXPECT_LT(run.accepted.size(), 10u) << "the run went on after a failure";
    }
    app::WorkerPlan plan;
    plan.jobs = 2;
    plan.matches = 4;
    plan.command = [](int) { return std::vector<std::string>{"/nonexistent/skater"}; };
    // Accepting every line leaves the start of the program as the only thing that can fail.
    plan.accept = [](int, const std::string&, std::string&) { return true; };
    const std::vector<app::WorkerFailure> failures = app::PlayOnWorkers(plan);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].what, "could not be started: No such file or directory");
}

// The counts read the fields the fight's events carry: the knocked-down skater is "id", the
// one who did it "attacker"; a steal goes "from" one "to" another.
TEST(LabTallyTest, CountsTheMatchEventsByTheirDocumentedFields) {
    MatchRecord record;
    app::MatchTally tally(record);
    // Skater 0 is the player. The knockdown of 2 by 6 therefore adds to knockdowns alone, and the
    // token paid to 0 is not a steal.
    for (const char* line : {
             R"({"event":"start"})",
             R"({"event":"jump","id":0,"jumpType":1})",
             R"({"event":"jump","id":4,"jumpType":0})",
             R"({"event":"knockdown","id":3,"attacker":0,"attackId":7,"power":2.0,"lost":5.0})",
             R"({"event":"knockdown","id":0,"attacker":5,"attackId":8,"power":1.0,"lost":2.0})",
             R"({"event":"knockdown","id":2,"attacker":6,"attackId":9,"power":1.0,"lost":0.0})",
             R"({"event":"steal","from":3,"to":0,"amount":5.0})",
             R"({"event":"steal","from":0,"to":5,"amount":2.0})",
             R"({"event":"gate","id":0,"before":10.0,"after":20.0})",
             R"({"event":"gate","id":6,"before":1.0,"after":2.0})",
             R"({"event":"token","to":0,"amount":5.0,"age":0.5,"paid":true})",
             R"({"event":"clash","id":1,"other":2,"attackId":3})",
         }) {
        tally.Count(nlohmann::json::parse(line), 10.0);
    }
    EXPECT_FALSE(tally.ResultCame());
    // Time runs from the events at 10.0, so this result at 32.5 makes 22.5 seconds. The later one
    // at 50.0 would make 40 and turn the loss into a win, but it is ignored.
    tally.Count(nlohmann::json::parse(R"({"event":"result","reason":"PlayerDead","won":false})"),
                32.5);
    tally.Count(nlohmann::json::parse(R"({"event":"result","reason":"TimeOut","won":true})"), 50.0);
    EXPECT_TRUE(tally.ResultCame());
    app::MatchCounts expected;
    expected.jumps = 2;
    expected.jumpsByPlayer = 1;
    expected.knockdowns = 3;
    expected.knockdownsByPlayer = 1;
    expected.knockdownsOfPlayer = 1;
    expected.steals = 2;
    expected.stealsByPlayer = 1;
    expected.stealsFromPlayer = 1;
    expected.gates = 2;
    expected.gatesByPlayer = 1;
    EXPECT_EQ(record.counts, expected);
    EXPECT_EQ(record.reason, Reason::PlayerDead) << "the first result stands";
    EXPECT_FALSE(record.won);
    EXPECT_DOUBLE_EQ(record.seconds, 22.5);
}
