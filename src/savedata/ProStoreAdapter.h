#pragma once

#include <memory>

#include "state/ProSaveStore.h"

namespace mofu {

class BaseSharedObject;

// The game state's store seam over the save store (Pro's ProEnv::store):
//   env.store = makeProSaveStore(main.so);
std::shared_ptr<ProSaveStore> makeProSaveStore(std::shared_ptr<BaseSharedObject> store);

}  // namespace mofu
