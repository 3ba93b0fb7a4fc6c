/*
 * Mirrors the open page cards as sprites on one stage layer. A frame handler runs the sync step,
 * which drops the sprites of cards that have gone, adds one for a new card, and redraws a sprite
 * only when its card's revision, viewport or visibility differs from what was last drawn. Sprites
 * and link buttons hold their card weakly, so neither keeps a closed card alive. Viewports come in
 * device pixels and are divided by one scale before anything is placed.
 */
#include "shell/PageCardLayer.h"

#include <algorithm>

#include "platform/Http.h"
#include "platform/PageCardWebView.h"
#include "runtime/Runtime.h"
#include "runtime/Event.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace mofu {

namespace {

constexpr double PAD = 16;
constexpr double LINK_H = 52;
constexpr double LINK_GAP = 10;
constexpr std::size_t LABEL_CHARS = 44;
constexpr std::size_t TITLE_CHARS = 120;

std::shared_ptr<rt::TextField> label(const std::string& text, double x, double y, double w, double h, int size,
                                     std::uint32_t color, bool bold) {
    auto f = std::make_shared<rt::TextField>();
    rt::TextFormat format;
    format.size = size;
    format.color = color;
    format.bold = bold;
    f->setDefaultTextFormat(format);
    f->setMultiline(false);
    f->setSelectable(false);
    f->setMouseEnabled(false);
    f->setPosition(x, y);
    f->setSize(w, h);
    f->setText(text);
    return f;
}

// The byte length of the first `chars` characters (whole UTF-8 sequences).
std::size_t prefixBytes(const std::string& s, std::size_t chars) {
    std::size_t at = 0, n = 0;
    while (at < s.size() && n < chars) {
        const unsigned char c = static_cast<unsigned char>(s[at]);
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++n;
    }
    // A lead byte announces its sequence length, so a text that ends inside a sequence would push
    // the position past the end; the min keeps the result usable as a substr length.
    return std::min(at, s.size());
}

// Sets the text of a one-line field, cut to the longest start that fits its box with "…" after it.
void setFitted(rt::TextField& f, const std::string& text, std::size_t maxChars) {
    const double room = f.fieldWidth() - 4;  // the field's gutter on both sides
    const std::size_t whole = prefixBytes(text, maxChars);
    f.setText(text.substr(0, whole));
    // A text cut at maxChars goes on to the search even if it fits, because it still needs the
    // ellipsis.
    if (whole == text.size() && f.textWidth() <= room) return;
    std::size_t lo = 0, hi = maxChars;  // lo characters always fit with the ellipsis, hi may not
    while (lo < hi) {
        // Rounding up makes the search end: with lo 3 and hi 4 it tests 4, while rounding down
        // would test 3 again for ever. If nothing fits, lo stays 0 and the field shows "…" alone.
        const std::size_t mid = (lo + hi + 1) / 2;
        f.setText(text.substr(0, prefixBytes(text, mid)) + "…");
        if (f.textWidth() <= room) lo = mid;
        else hi = mid - 1;
    }
    f.setText(text.substr(0, prefixBytes(text, lo)) + "…");
}

}  // namespace

std::shared_ptr<PageCardLayer> PageCardLayer::install(rt::Stage& stage, std::shared_ptr<plat::PageCardWebViews> cards,
                                                      double pixelsPerUnit) {
    std::shared_ptr<PageCardLayer> layer(new PageCardLayer(std::move(cards), pixelsPerUnit));
    stage.addChild(layer);
    std::weak_ptr<PageCardLayer> weak = layer;
    // The handler holds the layer weakly, so the subscription does not keep it alive.
    rt::onEnterFrame(layer, [weak] {
        if (auto l = weak.lock()) l->sync();
    }, "sync");
    return layer;
}

// A scale of zero or less becomes 1, since draw divides by it.
PageCardLayer::PageCardLayer(std::shared_ptr<plat::PageCardWebViews> cards, double pixelsPerUnit)
    : cards_(std::move(cards)), k_(pixelsPerUnit > 0 ? pixelsPerUnit : 1) {
    setName(NAME);
}

void PageCardLayer::sync() {
    // Whatever was added to the stage since, the cards stay on top, as a native view would.
    if (auto p = parent()) {
        const auto me = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
        if (p->getChildIndex(me) != p->numChildren() - 1) p->setChildIndex(me, p->numChildren() - 1);
    }
    const auto live = cards_ ? cards_->cards() : std::vector<std::shared_ptr<plat::PageCard>>{};
    // Runs before the drawing loop, so a card that has left the list loses its sprite even if
    // someone else still owns the card.
    std::erase_if(drawn_, [&](const Drawn& d) {
        auto c = d.card.lock();
        const bool gone = !c || std::find(live.begin(), live.end(), c) == live.end();
        if (gone) removeChild(d.sprite);
        return gone;
    });
    for (const auto& card : live) {
        auto it = std::find_if(drawn_.begin(), drawn_.end(), [&](const Drawn& d) { return d.card.lock() == card; });
        if (it == drawn_.end()) {
            Drawn d;
            d.card = card;
            d.sprite = std::make_shared<rt::Sprite>();
            // The complement can never equal the revision, so the comparison below is sure to draw
            // a new card once.
            d.revision = ~card->revision();
            addChild(d.sprite);
            drawn_.push_back(std::move(d));
            it = std::prev(drawn_.end());
        }
        if (it->revision != card->revision() || !(it->viewport == card->viewport()) || it->visible != card->visible())
            draw(card, *it);
    }
}

void PageCardLayer::draw(const std::shared_ptr<plat::PageCard>& cardPtr, Drawn& d) {
    plat::PageCard& card = *cardPtr;
    // Recorded before the early return for a hidden card; otherwise sync would call draw for it on
    // every frame.
    d.revision = card.revision();
    d.viewport = card.viewport();
    d.visible = card.visible();
    rt::Sprite& s = *d.sprite;
    s.removeChildren();
    s.graphics().clear();
    const double x = d.viewport.x / k_, y = d.viewport.y / k_, w = d.viewport.width / k_, h = d.viewport.height / k_;
    // A parked view (negative top) or a hidden one is not on screen.
    const bool shown = d.visible && d.viewport.y >= 0 && w > 2 * PAD && h > 2 * PAD;
    s.setVisible(shown);
    if (!shown) return;
    s.setPosition(x, y);
    s.setName("pageCard");
    auto& g = s.graphics();
    g.lineStyle(3, 0x8A5A2B);
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(0, 0, w, h, 16);
    g.endFill();

    const std::string title = card.loading() ? "読み込み中…" : card.title().empty() ? "(タイトルなし)" : card.title();
    auto titleField = label({}, PAD, 12, w - 2 * PAD, 40, 26, 0x333333, true);
    setFitted(*titleField, title, TITLE_CHARS);
    titleField->setName("pageTitle");
    s.addChild(titleField);
    auto host = label(plat::urlHost(card.location()), PAD, 54, w - 2 * PAD, 28, 18, 0x777777, false);
    host->setName("pageHost");
    s.addChild(host);

    double top = 96;
    const auto& links = card.links();
    // Links that do not fit whole are left out. With h 300 the rows start at 96, 158 and 220; the
    // next would end at 282 + 52 = 334, past 292, so three buttons are drawn.
    for (std::size_t i = 0; i < links.size() && top + LINK_H <= h - 8; ++i, top += LINK_H + LINK_GAP) {
        auto button = std::make_shared<rt::Sprite>();
        button->setName("pageLink" + std::to_string(i));
        button->setPosition(PAD, top);
        auto& bg = button->graphics();
        bg.beginFill(0xF2A541);
        bg.drawRoundRect(0, 0, w - 2 * PAD, LINK_H, 12);
        bg.endFill();
        auto text = label({}, 12, 12, w - 2 * PAD - 24, LINK_H - 16, 18, 0x3E2723, false);
        setFitted(*text, links[i], LABEL_CHARS);
        button->addChild(text);
        // The button follows its link by index. A new revision rebuilds all the buttons, which
        // keeps the indexes in step with the list.
        std::weak_ptr<plat::PageCard> weak = cardPtr;
        button->addEventListener(rt::MouseEvent::CLICK, [weak, i](rt::Event&) {
            if (auto c = weak.lock()) c->follow(i);
        });
        s.addChild(button);
    }
}

}  // namespace mofu
