#pragma once

#include "platform/Clipboard.h"

namespace plat {

// An in-memory clipboard for headless runs; starts empty.
class MemoryClipboard final : public Clipboard {
public:
    void setText(const std::string& utf8) override { text_ = utf8; }
    std::optional<std::string> getText() override { return text_; }
    void clear() { text_.reset(); }

private:
    std::optional<std::string> text_;
};

}  // namespace plat
