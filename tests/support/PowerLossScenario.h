#pragma once

#include <cstdint>
#include <string>

#include "support/PowerLossVfs.h"

namespace mofu::test {

enum class JournalMode { Rollback, Wal };

// What the cuts of one run did to the save store.
struct PowerLossTally {
    int cases = 0;
    int corrupt = 0;   // the live file did not open sound, or held a mixed state
    int lost = 0;      // it held less than the last flush reported as done
    int midFlush = 0;  // the cut fell inside a flush (the flush reported failure)
    std::string firstProblem;
};

// Each case: a fresh store in `mode` holding a settled first save, then `flushes` flushes of a new
// state, cut at one operation of them (case i at operation i modulo their count plus one, the last
// being a cut after everything), then the live file as the cut left it opened and read.
PowerLossTally runPowerLosses(JournalMode mode, PowerLossVfs::Cut how, int cases, int flushes, std::uint64_t seed);

}  // namespace mofu::test
