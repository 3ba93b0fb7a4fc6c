#pragma once

#include <memory>
#include <string>

#include "runtime/rt.h"

namespace rt::test {

// A named, filled w x h rectangle at (x, y): something the pointer can hit.
inline std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->setPosition(x, y);
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

}  // namespace rt::test
