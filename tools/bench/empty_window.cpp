// The yardstick for the game's use of the processor in a window: a window like the game's that
// shows an empty frame in the same letterboxed port, through the same renderer, paced the same
// way at 60 frames a second. It draws nothing else and runs no game.
// Usage: empty_window [SECONDS] (default 30; it ends by itself, or when its window is closed).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/pacing.hpp"
#include "platform/renderer.hpp"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "empty_window: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Empty port", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, platform::frame_width,
                         platform::frame_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "empty_window: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    // The game's choice of renderer: SDL_RENDER_DRIVER picks it for both.
    const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | flags);
    if (!renderer) {
        std::fprintf(stderr, "empty_window: cannot draw in the window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "drawing with %s\n", info.name);

    // The frame the game draws into, cleared once and then only shown.
    SDL_Texture* frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           platform::frame_width, platform::frame_height);
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer, frame);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, nullptr);

    platform::FramePacer pacer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool open = true;
    while (open && std::chrono::steady_clock::now() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) open = false;
        int out_w = 0, out_h = 0;
        SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
        const SDL_Rect port = platform::letterbox(out_w, out_h);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, frame, nullptr, &port);
        SDL_RenderPresent(renderer);
        pacer.wait(60);
    }
    SDL_DestroyTexture(frame);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
