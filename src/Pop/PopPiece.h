#pragma once

#include <memory>
#include <string_view>

#include "runtime/MovieClip.h"
#include "shell/GameContext.h"

namespace mofu {

// A part of a popup or of the scene that the symbol library may build without arguments (a list row, a
// picture-book cell, a gauge): it reaches the game's services through `ctx()`, which its owner hands it
// after building (`setContext`) or passes when it builds it in code. Until then the context is empty.
class PopPiece : public rt::MovieClip {
public:
    explicit PopPiece(std::string_view symbol, GameContextPtr context = nullptr)
        : rt::MovieClip(symbol), context_(context ? std::move(context) : std::make_shared<GameContext>()) {}

    void setContext(GameContextPtr context) {
        if (context) context_ = std::move(context);
    }

protected:
    const GameContext& ctx() const { return *context_; }
    const GameContextPtr& contextPtr() const { return context_; }

private:
    GameContextPtr context_;
};

// Hands the context to the part at `path` of `owner` when it is a piece.
template <class Piece = PopPiece>
std::shared_ptr<Piece> adoptPiece(const rt::MovieClip& owner, std::string_view path, const GameContextPtr& context) {
    auto piece = owner.partAs<Piece>(path);
    if (piece) piece->setContext(context);
    return piece;
}

}  // namespace mofu
