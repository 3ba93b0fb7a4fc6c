/*
 * Loads the settings at each call and returns installDir as a string.
 */
#include "state/InstallFolder.h"

#include "platform/Settings.h"

namespace mofu {

std::string installFolder() { return plat::Settings::load().installDir.string(); }

}  // namespace mofu
