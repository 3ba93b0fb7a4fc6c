#pragma once

#include <string>

namespace mofu {

// The folder that holds "textfile/": the setting installDir (MOFU_INSTALL_DIR or the settings file),
// by default the folder the program was built from.
std::string installFolder();

}  // namespace mofu
