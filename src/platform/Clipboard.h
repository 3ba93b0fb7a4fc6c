#pragma once

#include <optional>
#include <string>

namespace plat {

// The system clipboard, plain UTF-8 text only.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const std::string& utf8) = 0;
    // None when the clipboard holds no text (or cannot be read).
    virtual std::optional<std::string> getText() = 0;
};

}  // namespace plat
