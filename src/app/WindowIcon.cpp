/*
 * Loads an image file with stb_image and hands it to SDL as the window's icon.
 */
#include "app/WindowIcon.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <memory>
#include <stb/stb_image.h>

namespace app {

bool SetWindowIcon(SDL_Window* window, const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, which the 32 bits and the `width * 4` pitch
    // below rely on.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(path.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (pixels == nullptr) {
        engine::Log::Warning("cannot read the window icon " + path);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        engine::Log::Warning(std::string("cannot make the window icon: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, surface);
    // The surface only borrows the pixels, so it is freed before they go on return.
    SDL_FreeSurface(surface);
    return true;
}

} // namespace app
