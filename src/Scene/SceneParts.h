#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Sprite.h"
#include "runtime/TextField.h"

namespace mofu::sceneparts {

// A centred text box of the stage's width (or of `width` around x = 0).
inline std::shared_ptr<rt::TextField> label(const std::string& text, int size, std::uint32_t colour, double y,
                                            double width = 640, double x = 0) {
    auto t = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.size = size;
    f.color = colour;
    f.bold = true;
    f.align = rt::TextAlign::Center;
    t->setDefaultTextFormat(f);
    t->setSize(width, size + 20);
    t->setPosition(x, y);
    t->setSelectable(false);
    t->setMouseEnabled(false);
    t->setText(text);
    return t;
}

// A rounded button centred on (x, y) with a caption.
inline std::shared_ptr<rt::Sprite> button(const std::string& name, const std::string& caption, double x, double y,
                                          std::uint32_t fill) {
    auto b = std::make_shared<rt::Sprite>();
    b->setName(name);
    b->graphics().lineStyle(4, 0x7A4A1E);
    b->graphics().beginFill(fill);
    b->graphics().drawRoundRect(-160, -50, 320, 100, 40);
    b->graphics().endFill();
    b->addChild(label(caption, 40, 0xFFFFFF, -30, 320, -160));
    b->setPosition(x, y);
    return b;
}

}  // namespace mofu::sceneparts
