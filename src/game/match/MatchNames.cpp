/*
 * Maps three enumerations to fixed strings through one overloaded name, so a caller writes
 * ToString whatever the type. The returned pointers refer to string literals: they stay valid for
 * the whole run and nobody frees them.
 */
#include "game/match/MatchNames.h"

namespace Skater {

const char* ToString(GameMaster::PlayingMode mode) {
    switch (mode) {
    case GameMaster::PlayingMode::Setup:
        return "Setup";
    case GameMaster::PlayingMode::Game:
        return "Game";
    case GameMaster::PlayingMode::GameClear:
        return "GameClear";
    case GameMaster::PlayingMode::GameOver:
        return "GameOver";
    }
    // A value outside the enumeration, such as one cast from an integer, falls out of the switch
    // and reads as "Setup" rather than as null.
    return "Setup";
}

const char* ToString(GameMaster::GameOverReason reason) {
    switch (reason) {
    case GameMaster::GameOverReason::Playing:
        return "Playing";
    case GameMaster::GameOverReason::FallAbyss:
        return "FallAbyss";
    case GameMaster::GameOverReason::TimeOut:
        return "TimeOut";
    case GameMaster::GameOverReason::PlayerDead:
        return "PlayerDead";
    case GameMaster::GameOverReason::SkaterAlone:
        return "SkaterAlone";
    }
    return "Playing";
}

const char* ToString(CharaSkater::State state) {
    switch (state) {
    case CharaSkater::State::Ready:
        return "Ready";
    case CharaSkater::State::Skating:
        return "Skating";
    case CharaSkater::State::Jumping:
        return "Jumping";
    case CharaSkater::State::Dead:
        return "Dead";
    }
    return "Ready";
}

} // namespace Skater
