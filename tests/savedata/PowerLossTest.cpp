#include <gtest/gtest.h>

#include "support/PowerLossScenario.h"

namespace mofu::test {
namespace {

// A flush reported as done survives a power loss or a kill at any operation of the flushes around it,
// in the store's rollback mode and in WAL mode; the cuts include one after everything.
TEST(PowerLoss, ReportedSavesSurviveCutsAtEveryOperation) {
    struct Case {
        const char* name;
        JournalMode mode;
        PowerLossVfs::Cut how;
    };
    const Case cases[] = {
        {"rollback, power loss", JournalMode::Rollback, PowerLossVfs::Cut::PowerLoss},
        {"WAL, power loss", JournalMode::Wal, PowerLossVfs::Cut::PowerLoss},
        {"rollback, kill", JournalMode::Rollback, PowerLossVfs::Cut::Kill},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PowerLossTally t = runPowerLosses(c.mode, c.how, 48, 2, 26);
        EXPECT_EQ(t.cases, 48);
        EXPECT_EQ(t.corrupt, 0) << t.firstProblem;
        EXPECT_EQ(t.lost, 0) << t.firstProblem;
        EXPECT_GT(t.midFlush, 0) << "no cut fell inside a flush";
    }
}

}  // namespace
}  // namespace mofu::test
