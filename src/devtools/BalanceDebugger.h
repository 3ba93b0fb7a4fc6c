#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devtools/AutoPlay.h"
#include "shell/BalanceTools.h"
#include "shell/GameContext.h"

namespace rt {
class DisplayObjectContainer;
}

namespace mofu {

class LogViewer;
class Pro;

// The balance play log: one tab-separated row of 112 columns per play, kept in memory, in an on-screen
// log viewer and in the save store under "DEBUG." keys, for balance designers to paste into a
// spreadsheet. Rows are manual (the main scene's balance skip) or automatic (AutoPlay).
class BalanceDebugger : public BalanceTools, public std::enable_shared_from_this<BalanceDebugger> {
public:
    static constexpr int PlayPerDay = 2;
    static constexpr int COLUMNS = 112;
    static constexpr unsigned VIEWER_LINES = 2000;
    static constexpr const char* ROW_MANUAL = "手動";
    static constexpr const char* ROW_AUTO = "自動";
    static constexpr const char* KEY_LOGS = "DEBUG.logs";
    static constexpr const char* KEY_TOTAL = "DEBUG.totalPlayCount";
    static constexpr const char* KEY_DAYS = "DEBUG.currentDays";
    static constexpr const char* KEY_DAY_PLAYS = "DEBUG.currentDaysPlayCount";

    // The viewer goes on `root` (the document object); the game is reached through `context`, held weakly.
    BalanceDebugger(const GameContextPtr& context, const std::shared_ptr<rt::DisplayObjectContainer>& root);
    ~BalanceDebugger() override;

    // BalanceTools
    void loggingPlayData() override;
    void resetPlayData() override;
    void setUp() override { isCompletedSetup = true; }
    void autoPlay(int days = 1) override { autoPlayer.autoPlay(days); }

    void sharePlayLogs();
    void logShow();
    void logClose();

    // Counts a play: the play and day counters, and a new day for the game on the second play of a day.
    void preProcess();
    // Appends a row of the kind ("手動" or "自動").
    void logging(const std::string& kind);
    void save();

    // The 112 header texts and the values of a row as the game stands.
    static std::vector<std::string> headerColumns();
    std::vector<std::string> rowColumns(const std::string& kind);

    const std::vector<std::string>& logs() const { return logs_; }
    LogViewer& viewer() { return *logViewer; }

    int totalPlayCount = 0;
    int currentDays = 1;
    int currentDaysPlayCount = 0;
    int totalHouchiCount = 0;
    bool isFirstTime = false;
    bool isCompletedSetup = false;
    AutoPlay autoPlayer;

private:
    void resetProperties();
    void loadSaveData();
    void loggingHeader();
    void append(const std::string& row);
    GameContextPtr context() const { return context_.lock(); }

    std::weak_ptr<GameContext> context_;
    std::shared_ptr<LogViewer> logViewer;
    std::vector<std::string> logs_;
};

}  // namespace mofu
