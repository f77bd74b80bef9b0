#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/skater/SkatingArena.h"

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
class ConfettiForPlayer;
class ControlPlayer;
class Crown;
class GameCamera;
class PlayerScoreUI;
class ResultUI;

// Runs one match of the scene "Game" from set-up to result, then reloads the scene.
class GameMaster : public SkatingArena {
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

    bool IsPlaying() const override { return m_gameOverReason == GameOverReason::Playing; }
    float SkatingRinkRadius() const override { return m_skatingRinkRadius; }
    void SetSkatingRinkRadius(float radius) override { m_skatingRinkRadius = radius; }
    // The skater's place in the score order (0 leads), or -1 before anybody scores.
    int GetRanking(int skaterId) const;
    void FallIntoTheAbyss(engine::GameObject* objPlayer) override;
    void TimeOut();
    void PlayerSkaterIsDead() override;
    void SkaterDead(int deadId) override;
    int NextAttackId() override { return m_nextAttackId++; }
    engine::VirtualJoystick* GetJoystick() const { return m_joystick; }
    void SetDebugText(const std::string& message);
    // In score order; a skater destroyed since the last sort reads as null.
    std::span<const engine::Ref<CharaSkater>> GetAllSkaterList() const override {
        return m_allSkaterList;
    }
    void SetPlayerTotalScore(float score) override;
    EarnedScore* CreateEarnedScore(EarnedScore::Type scoreType, float score,
                                   engine::Transform* headTr) override;
    StolenScore* CreateStolenScore(float score, engine::Transform* startTr,
                                   engine::Transform* goalTr) override;
    // A scar from the scar template under this object, named "Scars of ice :0000" on.
    ScarsOfIce* CreateScarsOfIce(const engine::Vector3& startPos) override;

    PlayingMode GetPlayingMode() const { return m_playingMode; }
    GameOverReason GetGameOverReason() const { return m_gameOverReason; }
    bool IsPlayerWon() const { return m_isPlayerWon; }
    CharaSkater* GetPlayerSkater() const { return m_playerSkater.Get(); }
    const std::vector<engine::Ref<engine::GameObject>>& GetMultiGateList() const {
        return m_multiGateList;
    }
    // Pop-ups and tokens made so far in this match (the running number of their names).
    int ScoreObjectsMade() const { return m_earnedScoreId; }
    ClockUI* GetClockUI() const { return m_clockUI; }

    void Start() override;

    // Scene references and settings (the scene sets them). The HUD parts are built with the
    // scene and go with it, all at once; nothing destroys them during a match, so plain
    // pointers cannot outlive them.
    engine::VirtualJoystick* m_joystick = nullptr;
    ClockUI* m_clockUI = nullptr;
    engine::Text* m_debugText = nullptr;
    engine::Ref<GameCamera> m_gameCamera;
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
    // Rivals made at set-up (benchmarks raise it before the first frame to see how the cost
    // of a frame grows with the skaters; the game plays RIVAL_NUM).
    int m_rivalCount = RIVAL_NUM;
    // The show's pieces are built with the scene; held weakly all the same.
    engine::Ref<Crown> m_crownObj;
    engine::Ref<ConfettiForPlayer> m_confettiForPlayer;

private:
    engine::Routine CoModeSetup();
    engine::Routine CoModeGame();
    engine::Routine CoModeGameClear();
    engine::Routine CoModeGameOver();
    engine::Routine CoWaitTouch(float timelimit);
    bool isTouch() const;
    void SortRanking();
    // The crown glides to `skater`'s head unless it is there already.
    void MoveCrownTo(CharaSkater& skater);
    void MakeGates();
    void SetEndReason(GameOverReason reason, bool playerWon);
    void ChangeGameOverReason(GameOverReason reason);
    CharaSkater* TopSkater() const;
    void SendGameFinished(bool completed) const;
    void ShowFinalScore() const;

    static GameMaster* ms_instance;

    PlayingMode m_playingMode = PlayingMode::Setup;
    float m_skatingRinkRadius = 0.0f;
    // Skaters may be destroyed during play: held weakly.
    engine::Ref<CharaSkater> m_playerSkater;
    std::vector<engine::Ref<CharaSkater>> m_allSkaterList;
    std::vector<int> m_skaterIdList;
    std::vector<engine::Ref<engine::GameObject>> m_multiGateList;
    GameOverReason m_gameOverReason = GameOverReason::Playing;
    bool m_isPlayerWon = false;
    engine::Ref<ControlPlayer> m_controlPlayer;
    engine::Ref<CharaSkater> m_lastTopSkater;
    int m_scarsId = 0;
    int m_earnedScoreId = 0;
    // The newest score pop-up and when it was made, to stack the next one above it.
    engine::Ref<EarnedScore> m_lastPopUp;
    double m_lastPopUpTime = 0.0;
    int m_nextAttackId = 1;
};

} // namespace Skater
