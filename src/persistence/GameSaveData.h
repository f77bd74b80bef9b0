#pragma once

#include "engine/core/Component.h"

#include <array>
#include <string_view>

namespace engine {
class GameObject;
}

namespace ProjectName {

// The game's save values on top of the key/value store: the stage number and a table of the
// participants' scores, made up on the first run. Lives on a persistent object.
class GameSaveData : public engine::Component {
public:
    static constexpr int PARTICIPANTS_NUM = 99;
    static constexpr std::string_view STAGE_DATA_KEY = "STDT";
    static constexpr std::string_view SCORE_DATA_KEY = "SCOR";

    // Makes the persistent object "GameSaveData" once; returns that object.
    static engine::GameObject* Create();
    static GameSaveData* Instance() { return ms_instance; }

    // Reloads the stage number and the table from the store; an empty table is made up and
    // saved.
    void Reset();
    // `id` is 0 to 98; other ids are ignored (and read as 0).
    void SetParticipantScore(int id, int newScore);
    int GetParticipantScore(int id) const;
    // Writes the table to the store's memory; the store writes its file at its save events.
    void SaveParticipantsScore();

    int StageNo() const { return m_stageNo; }
    void SetStageNo(int stageNo);

    void Start() override;
    void OnDestroy() override;

private:
    void FillParticipantsScore(std::string_view text);
    static bool IsValidId(int id) { return id >= 0 && id < PARTICIPANTS_NUM; }

    static GameSaveData* ms_instance;

    int m_stageNo = 0;
    std::array<int, PARTICIPANTS_NUM> m_participantsScore{};
};

} // namespace ProjectName
