#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <span>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
class VirtualJoystick;
} // namespace engine

namespace Skater {

class CharaSkater;
class ClockUI;
class ControlPlayer;
class GameCamera;
class PlayerScoreUI;
class ResultUI;

// Runs one match of the scene "Game" from set-up to result, then reloads the scene.
class GameMaster : public engine::Component {
public:
    enum class PlayingMode { Setup = 0, Game = 1, GameClear = 2, GameOver = 3 };
    enum class GameOverReason {
        Playing = 0,
        FallAbyss = 1,
        TimeOut = 2,
        PlayerDead = 3,
        SkaterAlone = 4
    };

    static constexpr int RIVAL_NUM = 7;
    static constexpr float GAME_TIME = 40.0f;
    static constexpr float BONUS_START_REMAIN_TIME = 15.0f;

    GameMaster();
    ~GameMaster() override;

    static GameMaster* Instance() { return ms_instance; }

    bool IsPlaying() const { return m_gameOverReason == GameOverReason::Playing; }
    float SkatingRinkRadius() const { return m_skatingRinkRadius; }
    void SetSkatingRinkRadius(float radius) { m_skatingRinkRadius = radius; }
    int GetRanking(int skaterId) const;
    void FallIntoTheAbyss(engine::GameObject* objPlayer);
    void TimeOut();
    void PlayerSkaterIsDead();
    void SkaterDead(int deadId);
    engine::VirtualJoystick* GetJoystick() const { return m_joystick; }
    void SetDebugText(const std::string& message);
    std::span<CharaSkater* const> GetAllSkaterList() const { return m_allSkaterList; }
    void SetPlayerTotalScore(float score);

    PlayingMode GetPlayingMode() const { return m_playingMode; }
    GameOverReason GetGameOverReason() const { return m_gameOverReason; }
    bool IsPlayerWon() const { return m_isPlayerWon; }
    CharaSkater* GetPlayerSkater() const { return m_playerSkater; }
    const std::vector<engine::Ref<engine::GameObject>>& GetMultiGateList() const {
        return m_multiGateList;
    }
    ClockUI* GetClockUI() const { return m_clockUI; }

    void Start() override;

    // Scene references and settings (the scene sets them).
    engine::VirtualJoystick* m_joystick = nullptr;
    ClockUI* m_clockUI = nullptr;
    engine::Text* m_debugText = nullptr;
    GameCamera* m_gameCamera = nullptr;
    engine::Template m_objSkaterTemplate;
    engine::Template m_scarsOfIceTemplate;
    engine::Vector3 m_rivalLocationOffset{2.0f, 0.0f, 2.0f};
    engine::Template m_earnedScoreTemplate;
    engine::Template m_stolenScoreTemplate;
    engine::Template m_multiGateTemplate;
    PlayerScoreUI* m_playerScoreUI = nullptr;
    ResultUI* m_resultUI = nullptr;
    engine::GameObject* m_tutorialEightUI = nullptr;
    int m_multiGateCount = 4;

private:
    engine::Routine CoModeSetup();
    engine::Routine CoModeGame();
    engine::Routine CoModeGameClear();
    engine::Routine CoModeGameOver();
    engine::Routine CoWaitTouch(float timelimit);
    bool isTouch() const;
    void SortRanking();
    void MakeGates();
    void SetEndReason(GameOverReason reason, bool playerWon);
    void SendGameFinished(bool completed) const;

    static GameMaster* ms_instance;

    PlayingMode m_playingMode = PlayingMode::Setup;
    float m_skatingRinkRadius = 0.0f;
    CharaSkater* m_playerSkater = nullptr;
    std::vector<CharaSkater*> m_allSkaterList;
    std::vector<int> m_skaterIdList;
    std::vector<engine::Ref<engine::GameObject>> m_multiGateList;
    GameOverReason m_gameOverReason = GameOverReason::Playing;
    bool m_isPlayerWon = false;
    ControlPlayer* m_controlPlayer = nullptr;
    CharaSkater* m_lastTopSkater = nullptr;
    int m_scarsId = 0;
    int m_earnedScoreId = 0;
};

} // namespace Skater
