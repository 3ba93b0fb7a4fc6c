#pragma once

#include <string>

namespace mofu {

// The folder that holds "textfile/": the setting MOFU_INSTALL_DIR when it is set, else the folder the
// program was built from.
std::string installFolder();

}  // namespace mofu
