// The raw baseline of the window's figures: a plain SDL2 program that opens a window as the game sizes it
// (the stage scaled to 90 % of the usable height) on the software renderer drawing straight into the
// window's surface, presents one black frame and prints when, in ms since the process started (read from
// /proc as the game reads it): the start-to-title baseline. Given a number of seconds, it then goes on
// clearing and showing a frame 24 times a second, with nothing of the game in it: the CPU and memory one.
//   bench_plain_window [seconds, default 0]
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

long msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(rest >> startTicks)) return -1;
    std::ifstream uptime("/proc/uptime");
    double up = 0;
    if (!(uptime >> up)) return -1;
    return long(up * 1000 - double(startTicks) * 1000.0 / double(sysconf(_SC_CLK_TCK)));
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "video init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect usable{0, 0, 640, 1120};
    double scale = 1.0;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) scale = std::min(1.0, 0.9 * usable.h / 1120);
    const int w = std::max(1, int(std::lround(640 * scale))), h = std::max(1, int(std::lround(1120 * scale)));
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "window failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("black window: %ld ms after start\n", msSinceProcessStart());
    std::fflush(stdout);
    for (int frame = 0; frame < seconds * 24; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) frame = seconds * 24;
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Delay(1000 / 24);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
