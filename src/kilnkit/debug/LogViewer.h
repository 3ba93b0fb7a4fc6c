#pragma once

#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kilnkit/core/IFDisposable.h"
#include "kilnkit/core/IFLogger.h"
#include "kilnkit/core/Log.h"
#include "kilnkit/core/Logging.h"
#include "runtime/Owner.h"

namespace plat {
class Clipboard;
}

namespace rt {
class DisplayObjectContainer;
class Sprite;
class StyleSheet;
class TextField;
}  // namespace rt

namespace mofu {

// An on-screen log panel for debug builds, drawn by code: the newest lines coloured by level under a
// header with a clock, a maximise button, a copy button and a clear button, and a small dot beside it
// that shows and hides the panel. It keeps the most recent lines in memory and copies all of them to the
// clipboard in a plain or a spreadsheet form.
//
// The panel's clock and its raise-to-top step are per-frame subscriptions that end with the viewer;
// destroying the viewer disposes it, so nothing on screen calls back into it afterwards.
class LogViewer : public BaseClass, public IFLogger, public IFDisposable {
public:
    static constexpr std::string_view VERSION = "1.2.0";
    static constexpr int MIN_WIDTH = 315;
    static constexpr int MIN_HEIGHT = 40;
    // An argument left out: the value stays as it is.
    static constexpr int UNSET = INT_MIN;

    LogViewer(const std::shared_ptr<rt::DisplayObjectContainer>& parent = nullptr, int x = 0, int y = 0,
              int width = 315, int height = 100, bool debugLog = false);
    ~LogViewer() override;
    LogViewer(const LogViewer&) = delete;
    LogViewer& operator=(const LogViewer&) = delete;

    // The viewer exists only in debug builds: null unless the debug switch is on.
    static std::shared_ptr<LogViewer> createIfDebug(bool debugSwitch,
                                                    const std::shared_ptr<rt::DisplayObjectContainer>& parent = nullptr,
                                                    int x = 0, int y = 0, int width = 315, int height = 100,
                                                    bool debugLog = false);

    // IFLogger
    void log(const std::string& level, const std::string& message,
             const std::optional<std::string>& name = std::nullopt) override;
    void debug(const std::string& message, const std::optional<std::string>& name = std::nullopt) override;
    void info(const std::string& message, const std::optional<std::string>& name = std::nullopt) override;
    void warning(const std::string& message, const std::optional<std::string>& name = std::nullopt) override;
    void error(const std::string& message, const std::optional<std::string>& name = std::nullopt) override;

    void clear();
    void show();
    void close();
    // Every line held, in the copy form.
    std::vector<std::string> getLogs() const;
    void copyLogs();

    void setParent(const std::shared_ptr<rt::DisplayObjectContainer>& parent, int x = UNSET, int y = UNSET,
                   int width = UNSET, int height = UNSET);
    void setSize(int width, int height, int x = UNSET, int y = UNSET);
    void setPos(int x = UNSET, int y = UNSET);
    void setColor(std::uint32_t fontColor = 0xffffff, std::uint32_t bgColor = 0x000000, double bgAlpha = 0.5);
    void setDotColor(std::uint32_t dotColor = 0xffff55);
    void setBufferSize(unsigned lines) { bufferLogLines = lines; }
    void setLogSeparator(std::string separator = " ") { logSeparator = std::move(separator); }
    void enableSilentMode() { silentMode = true; }
    void enableSpreadSheetMode();
    void dispose() override;

    // Where copies go; without one a copy is refused with a warning.
    void setClipboard(std::shared_ptr<plat::Clipboard> clipboard) { clipboard_ = std::move(clipboard); }

    // The state on show, for the balance debugger and tests.
    bool initialized() const { return initialized_; }
    bool isMaximize() const { return isMaximize_; }
    bool silent() const { return silentMode; }
    bool spreadSheet() const { return spreadSheetMode; }
    int panelWidth() const { return width_; }
    int panelHeight() const { return height_; }
    int logViewLines() const { return logViewLines_; }
    std::size_t lineCount() const { return lines_.size(); }
    const std::deque<Log>& lines() const { return lines_; }
    std::string clockText() const;
    // The markup last set on the text area and the text it shows.
    const std::string& viewHtml() const { return viewHtml_; }
    std::string viewText() const;
    std::string styleSheetText() const;
    std::string maximizeLabel() const;
    std::shared_ptr<rt::Sprite> body() const { return body_; }
    std::shared_ptr<rt::Sprite> dot() const { return dot_; }
    std::shared_ptr<rt::Sprite> maximizeButton() const { return maxBtn_; }
    std::shared_ptr<rt::Sprite> copyButton() const { return copyBtn_; }
    std::shared_ptr<rt::Sprite> clearButton() const { return clearBtn_; }

private:
    void init();
    void addMessage(const std::string& level, const std::string& message, const std::optional<std::string>& name);
    void append(Log line);
    void refreshView();
    std::string copyLine(const Log& line) const;
    void applySize(int width, int height);
    void movePanel(double x, double y);
    void redraw();
    void tickClock();
    void tickRaise();
    void toggleMaximize();
    void unsubscribeRaise();

    int width_ = MIN_WIDTH;
    int height_ = 100;
    int storedX_ = 0;
    int storedY_ = 0;
    int storedWidth_ = MIN_WIDTH;
    int storedHeight_ = 100;
    int logViewLines_ = 5;
    unsigned bufferLogLines = 500;
    bool isMaximize_ = false;
    std::uint32_t dotColor_ = 0xffff55;
    std::uint32_t fontColor_ = 0xffffff;
    std::uint32_t bgColor_ = 0x000000;
    double bgAlpha_ = 0.5;
    std::string logSeparator = " ";
    bool silentMode = false;
    bool spreadSheetMode = false;
    int setIndexTimer = -1;
    bool initialized_ = false;

    std::deque<Log> lines_;
    std::string viewHtml_;
    std::shared_ptr<plat::Clipboard> clipboard_;
    // The owner of the per-frame subscriptions: they end when the viewer goes.
    rt::Lifetime lifetime_;
    std::weak_ptr<rt::DisplayObjectContainer> container_;
    std::shared_ptr<rt::Sprite> body_;
    std::shared_ptr<rt::Sprite> dot_;
    std::shared_ptr<rt::Sprite> clockBox_;
    std::shared_ptr<rt::TextField> clockText_;
    std::shared_ptr<rt::Sprite> maxBtn_;
    std::shared_ptr<rt::TextField> maxLabel_;
    std::shared_ptr<rt::Sprite> copyBtn_;
    std::shared_ptr<rt::TextField> copyLabel_;
    std::shared_ptr<rt::Sprite> clearBtn_;
    std::shared_ptr<rt::TextField> clearLabel_;
    std::shared_ptr<rt::Sprite> logArea_;
    std::shared_ptr<rt::TextField> textArea_;
    std::shared_ptr<rt::StyleSheet> styles_;
};

}  // namespace mofu
