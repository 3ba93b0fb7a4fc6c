#pragma once

#include <optional>
#include <string>

#include "shell/SystemBaseClass.h"

namespace mofu {

// The advertising identifier; none on the desktop.
class MyIDFA : public SystemBaseClass {
public:
    MyIDFA();
    std::optional<std::string> idfa;
};

}  // namespace mofu
