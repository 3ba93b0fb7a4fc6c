// Cuts the save store's flushes at every operation, as a power loss (unsynced writes dropped or torn,
// unsynced names undone) and as a kill, in the rollback and the WAL journal modes, and counts the cuts
// that left a corrupt live file or lost a flush reported as done.
//   power_loss [--cases N]
#include <chrono>
#include <cstdio>

#include "platform/CommandLine.h"
#include "support/PowerLossScenario.h"

int main(int argc, char** argv) {
    using mofu::test::JournalMode;
    using mofu::test::PowerLossVfs;
    using plat::CommandLine;
    CommandLine line("power_loss", "Cuts the save store's flushes as power losses and kills and counts the damage.",
                     {{"--cases", "N", "cases per run (default 1000)", CommandLine::wholeNumber(1, 1'000'000)}});
    if (const auto status = line.parseOrExit(argc, argv)) return *status;
    const int cases = int(line.whole("--cases").value_or(1000));
    struct Run {
        const char* name;
        JournalMode mode;
        PowerLossVfs::Cut how;
        int cases;
    };
    // The kill runs are longer so that at least `cases` of their cuts fall inside a flush.
    const Run runs[] = {
        {"rollback, power loss", JournalMode::Rollback, PowerLossVfs::Cut::PowerLoss, cases},
        {"WAL, power loss", JournalMode::Wal, PowerLossVfs::Cut::PowerLoss, cases},
        {"rollback, kill", JournalMode::Rollback, PowerLossVfs::Cut::Kill, cases + cases / 2},
        {"WAL, kill", JournalMode::Wal, PowerLossVfs::Cut::Kill, cases + cases / 2},
    };
    int bad = 0;
    std::printf("%-22s %7s %9s %7s %9s %8s\n", "run", "cases", "midflush", "corrupt", "lost", "seconds");
    for (const auto& r : runs) {
        const auto start = std::chrono::steady_clock::now();
        const auto t = mofu::test::runPowerLosses(r.mode, r.how, r.cases, 4, 20261229);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-22s %7d %9d %7d %9d %8.1f\n", r.name, t.cases, t.midFlush, t.corrupt, t.lost, s);
        if (!t.firstProblem.empty()) std::printf("  first problem: %s\n", t.firstProblem.c_str());
        std::fflush(stdout);
        bad += t.corrupt + t.lost;
    }
    return bad == 0 ? 0 : 1;
}
