#pragma once

namespace mofu {

// Puts every process-wide setting of kilnkit back to its start: the device caches and display, the date
// formatter's time zone, the random source and the wall clock. The platform identity is the platform's
// own (plat::resetDeviceIdentity).
void resetKilnkitStatics();

}  // namespace mofu
