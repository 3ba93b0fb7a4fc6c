#pragma once

#include "platform/Clipboard.h"

namespace plat {

// An in-memory clipboard for headless runs; starts empty.
class MemoryClipboard final : public Clipboard {
public:
    void setText(const std::string& utf8) override;
    std::optional<std::string> getText() override;
    void clear();

private:
    std::optional<std::string> text_;
};

}  // namespace plat
