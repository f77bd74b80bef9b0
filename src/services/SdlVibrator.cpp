/*
 * Drives vibration through SDL, using either a haptic device or a game controller with rumble. The
 * constructor searches once and keeps at most one device open, haptic devices being tried first.
 * Each vibration then looks up player 0's controller afresh and prefers it to the kept device.
 */
#include "services/SdlVibrator.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <string>

namespace Brimwick {

SdlVibrator::SdlVibrator() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::Info(std::string("vibration: unavailable (") + SDL_GetError() + ")");
        return;
    }
    // Tells the destructor that there is an initialisation to undo. SDL counts these per
    // subsystem, so quitting here leaves other users' subsystems running.
    m_subsystemsUp = true;
    // The search stops at the first device that can rumble and whose rumble setup succeeds; others
    // are closed again straight away.
    for (int i = 0; i < SDL_NumHaptics() && m_haptic == nullptr; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic != nullptr && SDL_HapticRumbleSupported(haptic) == SDL_TRUE &&
            SDL_HapticRumbleInit(haptic) == 0) {
            m_haptic = haptic;
        } else if (haptic != nullptr) {
            SDL_HapticClose(haptic);
        }
    }
    for (int i = 0; i < SDL_NumJoysticks() && m_haptic == nullptr && m_controller == nullptr; ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) {
            SDL_GameController* controller = SDL_GameControllerOpen(i);
            if (controller != nullptr && SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
                m_controller = controller;
            } else if (controller != nullptr) {
                SDL_GameControllerClose(controller);
            }
        }
    }
    engine::Log::Info(SupportsVibration() ? "vibration: rumble device found"
                                          : "vibration: no rumble device");
}

SdlVibrator::~SdlVibrator() {
    // Devices are closed before their subsystems are shut down.
    if (m_haptic != nullptr) {
        SDL_HapticClose(m_haptic);
    }
    if (m_controller != nullptr) {
        SDL_GameControllerClose(m_controller);
    }
    if (m_subsystemsUp) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    }
}

SDL_GameController* SdlVibrator::PadInUse() {
    // This finds a controller that is already open and does not open one, so the result is not
    // closed here. It is looked up for each use and not stored, since the controller may be
    // unplugged between calls.
    SDL_GameController* pad = SDL_GameControllerFromPlayerIndex(0);
    return pad != nullptr && SDL_GameControllerHasRumble(pad) == SDL_TRUE ? pad : nullptr;
}

bool SdlVibrator::SupportsVibration() const {
    return m_haptic != nullptr || m_controller != nullptr || PadInUse() != nullptr;
}

void SdlVibrator::Vibrate(int64_t milliseconds) {
    Rumble(0.75f, milliseconds);
}

void SdlVibrator::DefaultVibrate() {
    Rumble(1.0f, DEFAULT_MILLISECONDS);
}

void SdlVibrator::Rumble(float strength, int64_t milliseconds) {
    // Clamping comes before the cast because a negative length would wrap to a huge unsigned one:
    // -5 becomes 0, and anything above a minute becomes 60000.
    const auto length = static_cast<Uint32>(std::clamp<int64_t>(milliseconds, 0, 60'000));
    // Controllers take motor strength as 0 to 65535, so 0.75 becomes 49151, while the haptic call
    // takes the 0 to 1 value directly.
    const auto motor = static_cast<Uint16>(strength * 0xFFFF);
    if (SDL_GameController* pad = PadInUse()) {
        SDL_GameControllerRumble(pad, motor, motor, length);
    } else if (m_haptic != nullptr) {
        SDL_HapticRumblePlay(m_haptic, strength, length);
    } else if (m_controller != nullptr) {
        SDL_GameControllerRumble(m_controller, motor, motor, length);
    }
}

} // namespace Brimwick
