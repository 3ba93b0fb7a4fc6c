/*
 * Passes text between SDL's clipboard and std::string; a clipboard without text reads as nullopt.
 */
#include "platform/desktop/SdlClipboard.h"

#include <SDL.h>

#include "platform/PlatformLog.h"

namespace plat {

void SdlClipboard::setText(const std::string& utf8) {
    if (SDL_SetClipboardText(utf8.c_str()) != 0)
        log(LogLevel::Warning, "Clipboard", std::string("setText() @ ") + SDL_GetError());
}

std::optional<std::string> SdlClipboard::getText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string out(text);
    // The buffer belongs to SDL's allocator, so it is freed there once copied.
    SDL_free(text);
    return out;
}

}  // namespace plat
