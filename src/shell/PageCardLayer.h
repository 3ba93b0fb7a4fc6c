#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/WebView.h"
#include "runtime/Sprite.h"

namespace plat {
class PageCard;
class PageCardWebViews;
}

namespace rt {
class Stage;
}

namespace mofu {

// Draws the desktop's page cards above everything on the stage, where their viewports put them: the page's
// title and host, and one button per link that follows it. Redrawn only when a card changes.
class PageCardLayer : public rt::Sprite {
public:
    static constexpr const char* NAME = "pageCards";

    // `pixelsPerUnit`: device pixels per stage unit, to bring the viewports back onto the stage.
    static std::shared_ptr<PageCardLayer> install(rt::Stage& stage, std::shared_ptr<plat::PageCardWebViews> cards,
                                                  double pixelsPerUnit);
    // Brings the drawing up to date (every frame).
    void sync();

private:
    PageCardLayer(std::shared_ptr<plat::PageCardWebViews> cards, double pixelsPerUnit);
    struct Drawn {
        std::weak_ptr<plat::PageCard> card;
        std::uint64_t revision = 0;
        plat::WebViewport viewport;
        bool visible = false;
        std::shared_ptr<rt::Sprite> sprite;
    };
    void draw(const std::shared_ptr<plat::PageCard>& card, Drawn& drawn);

    std::shared_ptr<plat::PageCardWebViews> cards_;
    double k_;
    std::vector<Drawn> drawn_;
};

}  // namespace mofu
