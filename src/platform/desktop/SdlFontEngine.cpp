/*
 * Measures UTF-8 text and renders it to alpha masks with SDL2_ttf. The public calls get their
 * TTF_Font from font(), which opens one per size and weight on demand and closes the least
 * recently used beyond the limit. Widths of very short strings sit in a separate cache, so they
 * can be answered even after their font was closed. After a failed start ok_ stays false, and
 * measures return 0 and masks come back empty.
 */
#include "platform/desktop/SdlFontEngine.h"

#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/desktop/ChildEnvironment.h"

namespace plat {

namespace {

constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;

// Asks fc-match for a Japanese font and reads the path it prints through a pipe. The result is
// empty when the pipe or the program cannot be started, or when nothing is printed.
std::string fontconfigJapanese() {
    int fds[2];
    // Close-on-exec keeps the child from inheriting the two pipe ends themselves; the copy that
    // dup2 makes as its stdout does not carry the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The arguments live in named strings because argv needs writable char pointers that stay
    // valid through the spawn.
    std::string program = "fc-match", format = "-f", field = "%{file}", pattern = ":lang=ja";
    char* argv[] = {program.data(), format.data(), field.data(), pattern.data(), nullptr};
    const ChildEnvironment env;
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, env.envp());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the loop reads: while it is open, read() would wait
    // forever instead of reporting the end of the output.
    close(fds[1]);
    std::string out;
    std::array<char, 256> buf{};
    for (ssize_t n; rc == 0 && (n = read(fds[0], buf.data(), buf.size())) != 0;) {
        if (n > 0) out.append(buf.data(), std::size_t(n));
        else if (errno != EINTR) break;
    }
    close(fds[0]);
    // Waiting only after the output is drained means the child cannot be stuck on a full pipe;
    // without the wait it would remain a zombie.
    if (rc == 0) waitpid(pid, nullptr, 0);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

// An empty MOFU_FONT counts as unset. When nothing is found the IPAGothic path is returned anyway,
// so the constructor has a file name to put in its error.
std::string SdlFontEngine::locateFont() {
    if (const char* env = std::getenv("MOFU_FONT"); env && *env) return env;
    std::error_code ec;
    if (std::filesystem::exists(kIpaGothic, ec)) return kIpaGothic;
    std::string found = fontconfigJapanese();
    return found.empty() ? std::string(kIpaGothic) : found;
}

SdlFontEngine::SdlFontEngine(std::string fontPath) : path_(std::move(fontPath)) {
    if (TTF_Init() != 0) {
        error_ = std::string("TTF_Init failed: ") + TTF_GetError();
        return;
    }
    ttfStarted_ = true;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        error_ = "font file not found: " + path_;
        return;
    }
    // Set before the trial opening, because font() returns null while ok_ is false.
    ok_ = true;
    if (!font(16, false)) ok_ = false;  // fails early on a file that is not a font
}

// The fonts must be closed before TTF_Quit, which shuts down the library they belong to.
SdlFontEngine::~SdlFontEngine() {
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

// The returned pointer stays owned by fonts_ and is good only until a later call evicts it, so
// callers use it at once. Sizes are clamped before the lookup: 600 and 512 share one entry.
TTF_Font* SdlFontEngine::font(int size, bool bold) {
    if (!ok_) return nullptr;
    size = std::clamp(size, kMinSize, kMaxSize);
    auto key = std::make_pair(size, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.used = ++uses_;
        return it->second.font;
    }
    if (fonts_.size() >= kMaxOpenFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    if (!f) {
        error_ = "cannot open font " + path_ + ": " + TTF_GetError();
    } else {
        TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        // Light hinting: the font's full hinting snaps both edges of the underscore's thin bar to one
        // pixel row at most sizes (16, 18, 20, 28 px ...), so "_" was drawn with no ink at all. Light
        // hinting keeps every stroke, and no text is measured wider than before.
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    // A failed opening is stored too, as null: later calls for that size and weight get null
    // without trying the file again until the entry is evicted.
    fonts_[key] = {f, ++uses_};
    return f;
}

int SdlFontEngine::measure(std::string_view utf8, int size, bool bold) {
    if (utf8.empty() || size <= 0) return 0;
    // Layout measures text one character at a time, each time it lays a text out: one character's
    // width (up to four bytes) is shaped once per size and weight.
    const bool one = utf8.size() <= 4;
    std::uint64_t key = 0;
    if (one) {
        // Packs the bytes above bit 24, the length from bit 12, the size from bit 1 and the weight
        // in bit 0. "A" at 16, not bold, gives 0x41001020. The largest size, 512, shifts to 1024
        // and so stays below the length.
        for (const char c : utf8) key = (key << 8) | std::uint8_t(c);
        key = (key << 24) | (std::uint64_t(utf8.size()) << 12) | (std::uint64_t(std::clamp(size, kMinSize, kMaxSize)) << 1) |
              (bold ? 1u : 0u);
        if (const auto it = advances_.find(key); it != advances_.end()) return it->second;
    }
    TTF_Font* f = font(size, bold);
    if (!f) return 0;
    // A string_view need not end in a null byte, which SDL_ttf relies on, hence the copy.
    std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    if (one) {
        if (advances_.size() >= kMaxAdvances) advances_.clear();
        advances_.emplace(key, w);
    }
    return w;
}

int SdlFontEngine::ascent(int size) {
    TTF_Font* f = size > 0 ? font(size, false) : nullptr;
    return f ? TTF_FontAscent(f) : 0;
}

int SdlFontEngine::lineHeight(int size) {
    TTF_Font* f = size > 0 ? font(size, false) : nullptr;
    return f ? TTF_FontHeight(f) : 0;
}

GlyphMask SdlFontEngine::render(std::string_view utf8, int size, bool bold) {
    GlyphMask mask;
    if (utf8.empty() || size <= 0) return mask;
    TTF_Font* f = font(size, bold);
    if (!f) return mask;
    std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return mask;
    // Blended text comes as ARGB8888 already; only another layout is converted.
    SDL_Surface* argb = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb) return mask;
    }
    mask.width = argb->w;
    mask.height = argb->h;
    mask.alpha.resize(std::size_t(mask.width) * std::size_t(mask.height));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 std::size_t(y) * std::size_t(argb->pitch));
        // The text is drawn in white, so the coverage is all in the alpha, the top byte of
        // ARGB8888. Rows are found by pitch, since a surface's rows may be padded beyond its
        // width.
        for (int x = 0; x < argb->w; ++x)
            mask.alpha[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)] = std::uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // The font's synthetic bold only widens strokes, which turns a point into a bar ("2_07"): grow
    // them upwards by about as much, keeping the baseline where it is.
    if (bold) {
        // Size 28 grows strokes by 3 rows, sizes below 18 by 1. Going from the top down, each row
        // takes the maximum of itself and the rows below, which are still unchanged; from the
        // bottom up the growth would pile up and smear to the top.
        const int rows = std::max(1, size / 9);
        for (int y = 0; y < mask.height; ++y)
            for (int k = 1; k <= rows && y + k < mask.height; ++k)
                for (int x = 0; x < mask.width; ++x) {
                    auto& here = mask.alpha[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)];
                    here = std::max(here, mask.alpha[std::size_t(y + k) * std::size_t(mask.width) + std::size_t(x)]);
                }
    }
    return mask;
}

}  // namespace plat
