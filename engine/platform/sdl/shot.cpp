/*
 * Draws the engine's current frame into an off-screen surface with SDL's software renderer, copies
 * the pixels out and, in writeShot, saves them as an RGB PNG. A failure returns false and fills
 * *error when the caller gave one.
 */
#include "engine/platform/sdl/shot.h"

#include <SDL.h>
#include <stb_image_write.h>

#include "engine/engine.h"
#include "engine/platform/sdl/sdl_backend.h"

namespace fretbloom::engine {

namespace {

bool fail(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what + ": " + SDL_GetError();
    return false;
}

}  // namespace

bool renderShot(Engine& engine, ShotPixels& out, std::string* error, int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return fail(error, "cannot make a shot surface");
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        return fail(error, "cannot make a software renderer");
    }
    bool ok = true;
    {
        // The backend was given the renderer, so this block ends its life before
        // SDL_DestroyRenderer.
        SdlBackend backend(renderer);
        engine.render(backend);
        out.width = width;
        out.height = height;
        // The cast makes the product a size_t; 1024 x 768 takes 3,145,728 bytes, in rows of width
        // * 4 with no padding.
        out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                                 width * 4) != 0) {
            ok = fail(error, "cannot read the shot back");
        }
    }
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return ok;
}

bool writeShot(Engine& engine, const std::string& pngPath, std::string* error) {
    ShotPixels shot;
    if (!renderShot(engine, shot, error)) return false;
    // The window has no alpha: a shot is what it shows.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(shot.width) * shot.height * 3);
    // Steps four bytes in and three out: pixel 2 is read from byte 8 and written from byte 6.
    for (std::size_t i = 0, j = 0; i < shot.rgba.size(); i += 4, j += 3) {
        rgb[j] = shot.rgba[i];
        rgb[j + 1] = shot.rgba[i + 1];
        rgb[j + 2] = shot.rgba[i + 2];
    }
    if (stbi_write_png(pngPath.c_str(), shot.width, shot.height, 3, rgb.data(), shot.width * 3) ==
        0) {
        if (error != nullptr) *error = "cannot write " + pngPath;
        return false;
    }
    return true;
}

}  // namespace fretbloom::engine
