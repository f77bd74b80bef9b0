/*
 * Checks that a first run makes up a table of 99 scores, and that scores and stage number pass as
 * text through LocalSaveData. StartGame plays a new start of the game: it replaces the singleton,
 * restarts the store and runs one frame before a test reads values. The stage number reaches the
 * store when set, the scores only with SaveParticipantsScore, and Reset reads both back.
 */
#include "persistence/GameSaveData.h"

#include "LogCapture.h"
#include "SaveStoreFixture.h"

#include <gtest/gtest.h>

using Brimwick::LocalSaveData;
using ProjectName::GameSaveData;

class GameSaveDataTest : public SaveStoreTest {
protected:
    // GameSaveData after its first run, on top of the store of a fresh start of the game.
    GameSaveData& StartGame() {
        // Create returns an object that already exists, so without this the new start would keep
        // the old values.
        if (GameSaveData* old = GameSaveData::Instance()) {
            engine::Destroy(&old->GetGameObject());
        }
        Restart();
        GameSaveData::Create();
        Frames(1);
        return *GameSaveData::Instance();
    }
    std::vector<int> Table(const GameSaveData& data) const {
        std::vector<int> table;
        for (int i = 0; i < GameSaveData::PARTICIPANTS_NUM; ++i) {
            table.push_back(data.GetParticipantScore(i));
        }
        return table;
    }
};

TEST_F(GameSaveDataTest, FirstRunMakesUpATableThatTheSecondRunReadsBack) {
    GameSaveData& first = StartGame();
    ASSERT_TRUE(LocalSaveData::Instance()->IsFirstOpen());
    EXPECT_EQ(first.StageNo(), 0);
    const std::vector<int> table = Table(first);
    EXPECT_EQ(table[0], 0);
    // From entry 1 on, scores fall by 1 to 79 a step and the last is itself 1 to 79, so entry 1 is
    // at most 98 × 79 = 7742. Entry 0 stays outside this order.
    for (int i = 1; i < 98; ++i) {
        const int step = table[static_cast<size_t>(i)] - table[static_cast<size_t>(i + 1)];
        EXPECT_TRUE(step >= 1 && step <= 79) << i;
    }
    EXPECT_TRUE(table[98] >= 1 && table[98] <= 79);

    const std::string text = LocalSaveData::Instance()->GetString("SCOR", "");
    // A comma follows every number, the last included: 99 commas for 99 scores.
    EXPECT_EQ(text.rfind("0,", 0), 0u);
    EXPECT_EQ(text.back(), ',');
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 99);
    EXPECT_EQ(text.find(' '), std::string::npos);

    engine.SetFocus(false); // the first-run table reaches the file at the next save event
    // StartGame destroys the object behind `first`, so from here on only the copied table may be
    // used.
    GameSaveData& second = StartGame();
    EXPECT_FALSE(LocalSaveData::Instance()->IsFirstOpen());
    EXPECT_EQ(Table(second), table);
}

TEST_F(GameSaveDataTest, AShortOrBrokenTableFillsWhatItHas) {
    Restart().SetString("SCOR", "5,6,x");
    LocalSaveData::Instance()->Save();
    GameSaveData& data = StartGame();
    std::vector<int> expected(99, 0);
    expected[0] = 5;
    expected[1] = 6;
    EXPECT_EQ(Table(data), expected);

    std::string longTable;
    for (int i = 0; i < 120; ++i) {
        longTable += std::to_string(i) + ",";
    }
    LocalSaveData::Instance()->SetString("SCOR", longTable);
    // Reset rereads the store in place; entry 98 gets the 99th number, and the 21 after it have no
    // slot.
    data.Reset();
    EXPECT_EQ(data.GetParticipantScore(98), 98);
}

TEST_F(GameSaveDataTest, StageNumberAndScoresGoThroughTheStore) {
    GameSaveData& data = StartGame();
    data.SetStageNo(3);
    EXPECT_EQ(LocalSaveData::Instance()->GetString("STDT", ""), "3");

    // Far above any made-up score (those stay under 100 × 79), so the text search below
    // cannot find it by chance.
    data.SetParticipantScore(4, 987654);
    EXPECT_EQ(data.GetParticipantScore(4), 987654);
    EXPECT_EQ(LocalSaveData::Instance()->GetString("SCOR", "").find("987654"), std::string::npos)
        << "setting a score writes nothing until the table is saved";
    data.SaveParticipantsScore();
    // With zero in memory, the score found after Reset can only come from the store.
    data.SetParticipantScore(4, 0);
    data.Reset();
    EXPECT_EQ(data.GetParticipantScore(4), 987654);
    EXPECT_EQ(data.StageNo(), 3);

    data.SetParticipantScore(99, 5); // out of range: ignored
    data.SetParticipantScore(-1, 5);
    EXPECT_EQ(data.GetParticipantScore(99), 0);
}

TEST_F(GameSaveDataTest, CreateReturnsTheOnePersistentObject) {
    engine::GameObject* object = GameSaveData::Create();
    EXPECT_EQ(object->Name(), "GameSaveData");
    EXPECT_EQ(GameSaveData::Create(), object);
    EXPECT_EQ(&object->GetScene(), &engine.PersistentScene());
}

TEST_F(GameSaveDataTest, WithoutAStoreTheValuesStayInMemory) {
    LogCapture log;
    // StartGame would bring up a store, so this test creates the object by itself.
    GameSaveData::Create();
    Frames(1);
    GameSaveData& data = *GameSaveData::Instance();
    EXPECT_GT(data.GetParticipantScore(1), 0);
    data.SetStageNo(2);
    EXPECT_EQ(data.StageNo(), 2);
    EXPECT_TRUE(log.Contains("no save store"));
}
