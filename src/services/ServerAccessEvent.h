#pragma once

#include <string>

namespace mofu {

// The server-time event; nothing dispatches it in this app.
struct ServerAccessEvent {
    std::string data;
};

}  // namespace mofu
