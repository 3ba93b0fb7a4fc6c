#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Compositor.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace plat {

// Composes quads through an SDL_Renderer: each raster becomes a texture when first drawn and stays one
// until its maker forgets it, so the texture is the raster's only copy; a frame is a clear and one copy
// or fill per quad. Given the window of a software renderer, whose surface keeps the
// last frame, a partial frame redraws and shows only its areas (as it does on the surface a software
// renderer draws into offscreen, `softwareTarget`).
class SdlCompositor : public Compositor {
public:
    explicit SdlCompositor(SDL_Renderer* renderer, SDL_Window* softwareWindow = nullptr,
                           SDL_Surface* softwareTarget = nullptr)
        : renderer_(renderer), window_(softwareWindow), surface_(softwareTarget) {}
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
    bool keepsBackdrop() const override;
    void saveBackdrop(const PixelBox& box) override;
    bool restoreBackdrop(const PixelBox& box) override;
    // Drops every texture (before the renderer they belong to goes).
    void clear();
    std::size_t textureCount() const { return textures_.size(); }

private:
    SDL_Texture* textureFor(const Raster& raster);
    // A turned or scaled quad: sampled straight into a software window's surface, else drawn by the
    // renderer as two textured triangles.
    void drawTurned(const Quad& quad);
    // SDL blends a texture pixel by pixel in plain C, and under an alpha or colour modulation through its
    // generic blitter, several times slower: on a software target a blended copy is blended here, four
    // pixels at a time. False when it cannot be (the target or texture is not one this knows).
    // Puts back a backdrop restored but not yet copied.
    void putBackdrop();
    // Fills the area with the stage colour, when that was left for the first draw.
    void putFill();
    // Fills the box, within what the frame may draw in, with an opaque colour.
    void fillOpaque(const PixelBox& box, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // Whether the quad hides all of the area: it is then drawn without filling it first.
    bool coversArea(const Quad& q) const;
    // The software surface when the window blends and copies into it itself (32-bit, red in the third byte,
    // no lock needed); null otherwise.
    SDL_Surface* copyTarget() const;
    bool blendCopy(SDL_Texture* texture, const Quad& quad, const PixelBox& box);
    // An opaque, unmodulated copy on a software target: SDL converts it pixel by pixel, this copies
    // four at a time. False when it cannot be.
    bool plainCopy(SDL_Texture* texture, const Quad& quad, const PixelBox& box);
    // The part of `box` the current frame may draw in.
    PixelBox drawable(PixelBox box, const SDL_Surface& target) const;

    // The surface a software renderer draws into; none for a GPU.
    SDL_Surface* softwareSurface() const;

    SDL_Renderer* renderer_;
    SDL_Window* window_;
    SDL_Surface* surface_;
    std::uint32_t stageRgb_ = 0;
    bool partial_ = false;
    std::vector<PixelBox> areas_;
    PixelBox area_;  // what the partial frame's draws are clipped to now
    std::unordered_map<std::uint64_t, SDL_Texture*> textures_;
    // The textures of this frame's and the last frame's quads by position: frames mostly repeat, so
    // this spares the search. A texture that goes leaves its places empty.
    std::vector<std::pair<std::uint64_t, SDL_Texture*>> recent_, last_;
    std::size_t drawIndex_ = 0;
    // How far the last frame's places lie from this one's (quads came or went), and how far it is sought.
    std::ptrdiff_t shift_ = 0;
    static constexpr std::ptrdiff_t kShiftReach = 2;
    // A frame's draws start: this frame's places become the last frame's.
    void startDraws();
    // The backdrop, at the size and layout of the software surface it was saved from.
    std::vector<std::uint32_t> backdrop_;
    int backdropWidth_ = 0, backdropHeight_ = 0;
    std::uint32_t backdropFormat_ = 0;
    BackdropExtent backdropHeld_;
    // Whether the backdrop was saved from a surface of this one's size and layout.
    bool backdropFits(const SDL_Surface& s) const;
    std::optional<PixelBox> pendingBackdrop_;  // restored but not yet put back
    bool pendingFill_ = false;                 // the area is still to be filled, with this colour
    std::uint32_t fillRgb_ = 0;
};

}  // namespace plat
