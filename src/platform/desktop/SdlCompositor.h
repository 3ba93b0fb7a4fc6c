#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Compositor.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace plat {

// Composes quads through an SDL_Renderer: each raster becomes a texture once and stays one while it is
// drawn (small ones two to four seconds' worth of frames after, for looks that come back); a frame is a
// clear and one copy or fill per quad. Given the window of a software renderer, whose surface keeps the
// last frame, a partial frame redraws and shows only its areas.
class SdlCompositor : public Compositor {
public:
    explicit SdlCompositor(SDL_Renderer* renderer, SDL_Window* softwareWindow = nullptr)
        : renderer_(renderer), window_(softwareWindow) {}
    ~SdlCompositor() override;
    SdlCompositor(const SdlCompositor&) = delete;
    SdlCompositor& operator=(const SdlCompositor&) = delete;

    void begin(const PixelBox& stage, std::uint32_t stageRgb) override;
    void draw(const Quad& quad) override;
    void end() override;
    bool beginPartial(const PixelBox& stage, std::uint32_t stageRgb) override;
    void area(const PixelBox& area) override;
    void keep(const Quad& quad) override;
    // Drops every texture (before the renderer they belong to goes).
    void clear();
    std::size_t textureCount() const { return textures_.size(); }

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        std::uint64_t usedIn = 0;
    };
    SDL_Texture* textureFor(const Raster& raster);
    void destroy(std::unordered_map<std::uint64_t, Texture>::iterator it);

    SDL_Renderer* renderer_;
    SDL_Window* window_;
    std::uint32_t stageRgb_ = 0;
    bool partial_ = false;
    std::vector<PixelBox> areas_;
    std::unordered_map<std::uint64_t, Texture> textures_;
    std::vector<std::uint64_t> large_;  // textures let go as soon as a frame does without them
    // The textures of the last frame's quads by position: frames mostly repeat, so this spares the
    // search. Cleared whenever a texture goes.
    std::vector<std::pair<std::uint64_t, Texture*>> recent_;
    std::size_t drawIndex_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace plat
