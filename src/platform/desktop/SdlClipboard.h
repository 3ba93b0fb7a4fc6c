#pragma once

#include "platform/Clipboard.h"

namespace plat {

// SDL's clipboard; needs SDL's video subsystem, which the window starts. Failures are logged only.
class SdlClipboard final : public Clipboard {
public:
    void setText(const std::string& utf8) override;
    std::optional<std::string> getText() override;
};

}  // namespace plat
