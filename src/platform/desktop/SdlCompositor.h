#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Compositor.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace plat {

// Composes quads through an SDL_Renderer: each raster becomes a texture when first drawn and stays one
// until its maker forgets it, so the texture is the raster's only copy; a frame is a clear and one copy
// or fill per quad. Given the window of a software renderer, whose surface keeps the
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
    bool holds(std::uint64_t rasterId) const override { return textures_.count(rasterId) != 0; }
    void forget(std::uint64_t rasterId) override;
    // Drops every texture (before the renderer they belong to goes).
    void clear();
    std::size_t textureCount() const { return textures_.size(); }

private:
    SDL_Texture* textureFor(const Raster& raster);

    SDL_Renderer* renderer_;
    SDL_Window* window_;
    std::uint32_t stageRgb_ = 0;
    bool partial_ = false;
    std::vector<PixelBox> areas_;
    std::unordered_map<std::uint64_t, SDL_Texture*> textures_;
    // The textures of the last frame's quads by position: frames mostly repeat, so this spares the
    // search. Cleared whenever a texture goes.
    std::vector<std::pair<std::uint64_t, SDL_Texture*>> recent_;
    std::size_t drawIndex_ = 0;
};

}  // namespace plat
