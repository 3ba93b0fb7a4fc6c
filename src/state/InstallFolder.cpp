#include "state/InstallFolder.h"

#include <cstdlib>

#ifndef MOFU_SOURCE_DIR
#define MOFU_SOURCE_DIR "."
#endif

namespace mofu {

std::string installFolder() {
    if (const char* dir = std::getenv("MOFU_INSTALL_DIR"); dir != nullptr && *dir != '\0') return dir;
    return MOFU_SOURCE_DIR;
}

}  // namespace mofu
