/*
 * Keeps the stage number and the score table in memory and mirrors them to the key/value store as
 * text. Start loads both through Reset, and a table without saved text is invented and stored at
 * once, so later loads see the same scores. SetStageNo passes its value on immediately, while
 * SetParticipantScore changes memory only until SaveParticipantsScore is called. Without a store
 * the object still works, but a Reset forgets the stage.
 */
#include "persistence/GameSaveData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "persistence/LocalSaveData.h"
#include "util/Utils.h"

#include <random>

namespace ProjectName {
namespace {

// The store the system manager made; none in runs without the framework.
Brimwick::LocalSaveData* Store() {
    Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Instance();
    if (store == nullptr) {
        engine::Log::Warning("GameSaveData: no save store; the values stay in memory");
    }
    return store;
}

} // namespace

GameSaveData* GameSaveData::ms_instance = nullptr;

engine::GameObject* GameSaveData::Create() {
    if (ms_instance == nullptr) {
        engine::GameObject* object = engine::GameObject::Create("GameSaveData");
        engine::DontDestroyOnLoad(object);
        ms_instance = object->AddComponent<GameSaveData>();
    }
    return &ms_instance->GetGameObject();
}

void GameSaveData::Start() {
    // Zeroed first because an invented table leaves participant 0 untouched.
    m_participantsScore.fill(0);
    Reset();
}

void GameSaveData::OnDestroy() {
    // Only the registered instance may clear the pointer.
    if (ms_instance == this) {
        ms_instance = nullptr;
    }
}

void GameSaveData::Reset() {
    const Brimwick::LocalSaveData* store = Store();
    m_stageNo = store != nullptr ? store->GetInt(STAGE_DATA_KEY, 0) : 0;
    FillParticipantsScore(store != nullptr ? store->GetString(SCORE_DATA_KEY, "") : "");
}

void GameSaveData::FillParticipantsScore(std::string_view text) {
    if (text.empty()) {
        // Made-up scores that grow towards participant 1; participant 0 keeps its value. They
        // come from a generator of their own: drawn from the simulation's, they would make a
        // first run play differently from a run that finds a save.
        std::mt19937 generator(std::random_device{}());
        std::uniform_int_distribution<int> step(1, 79);
        int sum = 0;
        // Counts down from 98 and adds 1 to 79 each time: steps of 5 and 10 give participant 98 a
        // score of 5 and participant 97 a score of 15. Participant 1 gets at most 98 * 79 = 7742.
        for (int i = PARTICIPANTS_NUM - 1; i >= 1; --i) {
            sum += step(generator);
            m_participantsScore[static_cast<size_t>(i)] = sum;
        }
        SaveParticipantsScore();
        return;
    }
    size_t index = 0;
    size_t from = 0;
    while (index < m_participantsScore.size() && from <= text.size()) {
        // Without a further comma the piece runs to the end, and `from` then passes the size and
        // stops the loop. Entries that a short text does not reach keep their values.
        const size_t comma = std::min(text.find(',', from), text.size());
        m_participantsScore[index++] =
            Brimwick::Utils::ParseInt(text.substr(from, comma - from), 0);
        from = comma + 1;
    }
}

void GameSaveData::SetParticipantScore(int id, int newScore) {
    if (IsValidId(id)) {
        m_participantsScore[static_cast<size_t>(id)] = newScore;
    }
}

int GameSaveData::GetParticipantScore(int id) const {
    return IsValidId(id) ? m_participantsScore[static_cast<size_t>(id)] : 0;
}

void GameSaveData::SaveParticipantsScore() {
    std::string text;
    for (const int score : m_participantsScore) {
        // Each score is followed by a comma, the last one too; the reader stops at a full table
        // before it gets to the empty piece behind it.
        text += std::to_string(score) + ",";
    }
    if (Brimwick::LocalSaveData* store = Store()) {
        store->SetString(std::string(SCORE_DATA_KEY), std::move(text));
    }
}

void GameSaveData::SetStageNo(int stageNo) {
    m_stageNo = stageNo;
    if (Brimwick::LocalSaveData* store = Store()) {
        store->SetInt(std::string(STAGE_DATA_KEY), stageNo);
    }
}

} // namespace ProjectName
