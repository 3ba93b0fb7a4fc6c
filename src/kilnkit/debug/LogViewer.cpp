/*
 * Shows the newest log lines in an on-screen panel and keeps a longer buffer for copying. Messages
 * go through addMessage(), which splits them into lines, appends each to the buffer and lets
 * refreshView() rebuild the HTML from the last ones that fit. A dot beside the panel hides and
 * shows it, and frame callbacks run the clock and keep both in front of their siblings. The stored
 * position and size are what the panel returns to after being maximized. init() sets initialized_
 * and dispose() clears it; messages outside that span are dropped.
 */
#include "kilnkit/debug/LogViewer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "kilnkit/utility/Str.h"
#include "kilnkit/utility/TimeUtil.h"
#include "platform/Clipboard.h"
#include "runtime/HtmlText.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/StyleSheet.h"
#include "runtime/TextField.h"

namespace mofu {
namespace {

constexpr std::string_view kViewDate = "MM/dd HH:mm:ss";
constexpr std::string_view kSheetDate = "yyyy/MM/dd HH:mm:ss";
constexpr int kHeader = 20;
constexpr int kLineHeight = 15;
constexpr int kFontSize = 12;
constexpr std::uint32_t kWhite = 0xffffff;

// Takes TimeUtil::now() as milliseconds since the clock's epoch and cuts what is finer than the
// clock's tick.
Log::Clock::time_point nowPoint() {
    const std::chrono::duration<double, std::milli> ms(TimeUtil::now());
    return Log::Clock::time_point(std::chrono::duration_cast<Log::Clock::duration>(ms));
}

// The field takes no mouse events, so a tap on a button's caption is left to the sprite that holds
// it.
std::shared_ptr<rt::TextField> label(const std::string& text, std::uint32_t color, double x, double width) {
    auto f = std::make_shared<rt::TextField>();
    rt::TextFormat format("_ゴシック", kFontSize, color);
    format.align = rt::TextAlign::Center;
    f->setDefaultTextFormat(format);
    f->setSize(width, kHeader);
    f->setX(x);
    f->setSelectable(false);
    f->setMouseEnabled(false);
    f->setText(text);
    return f;
}

void fillRect(rt::Sprite& s, std::uint32_t color, double alpha, double w, double h) {
    // Cleared first, or each redraw would lay another translucent layer over the last and darken
    // it.
    s.graphics().clear();
    s.graphics().beginFill(color, alpha);
    s.graphics().drawRect(0, 0, w, h);
    s.graphics().endFill();
}

}  // namespace

LogViewer::LogViewer(const std::shared_ptr<rt::DisplayObjectContainer>& parent, int x, int y, int width, int height,
                     bool debugLog)
    : BaseClass("LogViewer", debugLog) {
    storedX_ = x;
    storedY_ = y;
    storedWidth_ = width;
    storedHeight_ = height;
    bufferLogLines = 500;
    // Has to come before init(), whose redraw() uses width_ and height_.
    applySize(width, height);
    init();
    // Without a parent the panel is built but attached nowhere until setParent() is called.
    if (parent) setParent(parent, x, y);
}

LogViewer::~LogViewer() { dispose(); }

std::shared_ptr<LogViewer> LogViewer::createIfDebug(bool debugSwitch,
                                                    const std::shared_ptr<rt::DisplayObjectContainer>& parent, int x,
                                                    int y, int width, int height, bool debugLog) {
    // Callers get null with the switch off and have to test for it.
    if (!debugSwitch) return nullptr;
    return std::make_shared<LogViewer>(parent, x, y, width, height, debugLog);
}

void LogViewer::init() {
    logDebug("init() @ 初期化");
    body_ = std::make_shared<rt::Sprite>();
    body_->setName("LogViewer");
    // Concerns the panel sprite itself; the buttons inside it still receive taps.
    body_->setMouseEnabled(false);

    clockBox_ = std::make_shared<rt::Sprite>();
    clockBox_->setMouseEnabled(false);
    clockBox_->setMouseChildren(false);
    // Starts at 15 to leave room for the dot, a circle of radius 5 around (10, 10) that ends
    // there.
    clockText_ = label("", fontColor_, 15, 155 - 15);
    clockBox_->addChild(clockText_);

    // The header runs left to right without gaps: clock 0 to 155, maximize to 195, copy to 255,
    // clear to 315.
    maxBtn_ = std::make_shared<rt::Sprite>();
    maxBtn_->setX(155);
    maxLabel_ = label("▼", kWhite, 0, 40);
    maxBtn_->addChild(maxLabel_);

    copyBtn_ = std::make_shared<rt::Sprite>();
    copyBtn_->setX(195);
    copyLabel_ = label("コピー", 0x0000aa, 0, 60);
    copyBtn_->addChild(copyLabel_);

    clearBtn_ = std::make_shared<rt::Sprite>();
    clearBtn_->setX(255);
    clearLabel_ = label("クリア", 0xaa0000, 0, 60);
    clearBtn_->addChild(clearLabel_);

    logArea_ = std::make_shared<rt::Sprite>();
    logArea_->setY(kHeader);
    logArea_->setMouseEnabled(false);
    logArea_->setMouseChildren(false);
    textArea_ = std::make_shared<rt::TextField>();
    textArea_->setMultiline(true);
    textArea_->setWordWrap(false);
    textArea_->setSelectable(false);
    textArea_->setMouseEnabled(false);
    textArea_->setDefaultTextFormat(rt::TextFormat("_ゴシック", kFontSize, fontColor_));
    logArea_->addChild(textArea_);

    body_->addChild(clockBox_);
    body_->addChild(maxBtn_);
    body_->addChild(copyBtn_);
    body_->addChild(clearBtn_);
    body_->addChild(logArea_);
    body_->linkChildren();

    // Not a child of the panel, so it stays visible and tappable while the panel is hidden.
    dot_ = std::make_shared<rt::Sprite>();
    dot_->setName("LogViewerDot");

    // The trailing this is the tag by which dispose() removes these listeners.
    maxBtn_->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { toggleMaximize(); }, this);
    copyBtn_->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { copyLogs(); }, this);
    clearBtn_->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { clear(); }, this);
    dot_->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) {
        if (body_) body_->setVisible(!body_->visible());
    }, this);

    // Needed before redraw(), which parses the CSS into it.
    styles_ = std::make_shared<rt::StyleSheet>();
    redraw();
    initialized_ = true;
    tickClock();
    // Without a runtime there are no frames, and the clock keeps the time set just above.
    if (rt::Runtime::current()) rt::onEnterFrame(lifetime_.owner(), [this] { tickClock(); }, "clock");
}

// Adding lines -------------------------------------------------------------------------------------

void LogViewer::log(const std::string& level, const std::string& message, const std::optional<std::string>& name) {
    addMessage(level, message, name);
}
void LogViewer::debug(const std::string& message, const std::optional<std::string>& name) {
    addMessage(std::string(Log::LEVEL_DEBUG), message, name);
}
void LogViewer::info(const std::string& message, const std::optional<std::string>& name) {
    addMessage(std::string(Log::LEVEL_INFO), message, name);
}
void LogViewer::warning(const std::string& message, const std::optional<std::string>& name) {
    addMessage(std::string(Log::LEVEL_WARNING), message, name);
}
void LogViewer::error(const std::string& message, const std::optional<std::string>& name) {
    addMessage(std::string(Log::LEVEL_ERROR), message, name);
}

void LogViewer::addMessage(const std::string& level, const std::string& message, const std::optional<std::string>& name) {
    if (!initialized_) return;
    // Taken once, so all lines of one message carry the same time.
    const auto time = nowPoint();
    std::size_t from = 0;
    // "a\nb" becomes the records "a" and "b". A trailing line feed adds an empty record, and an
    // empty message gives one empty record.
    while (true) {
        const std::size_t lf = message.find('\n', from);
        const std::string piece = message.substr(from, lf == std::string::npos ? std::string::npos : lf - from);
        append(Log(level, time, piece, name));
        refreshView();
        if (lf == std::string::npos) break;
        from = lf + 1;
    }
}

void LogViewer::append(Log line) {
    lines_.push_back(std::move(line));
    // One old line per new one: a lowered limit is reached gradually.
    if (lines_.size() > bufferLogLines) lines_.pop_front();
}

void LogViewer::refreshView() {
    if (!textArea_) return;
    // The inner max() keeps a negative line count from turning into a huge unsigned one. With 20
    // lines stored and room for 8, n is 8 and the loop runs from 12 to 19.
    const std::size_t n = std::min<std::size_t>(lines_.size(), static_cast<std::size_t>(std::max(0, logViewLines_)));
    std::string html;
    bool first = true;
    for (std::size_t i = lines_.size() - n; i < lines_.size(); ++i) {
        const Log& l = lines_[i];
        const char* cls = nullptr;
        if (l.level() == Log::LEVEL_DEBUG || l.level() == Log::LEVEL_INFO) cls = "info";
        else if (l.level() == Log::LEVEL_WARNING) cls = "warning";
        else if (l.level() == Log::LEVEL_ERROR) cls = "error";
        // A record with another level is not drawn, though it uses one of the n places and still
        // appears in copies.
        if (!cls) continue;
        std::string text = "[" + Str::dateFormat(l.time(), kViewDate) + "]  ";
        if (l.name()) text += "[" + *l.name() + "] ";
        text += l.message();
        if (!first) html += "<br/>";
        first = false;
        // Messages are text, not markup: a stray "<" must not eat the rest of the view.
        html += std::string("<span class=\"") + cls + "\">" + rt::escapeHtml(text) + "</span>";
    }
    viewHtml_ = html;
    // Set before the HTML, whose span classes get their colours from it.
    textArea_->setStyleSheet(styles_);
    textArea_->setHtmlText(html);
}

std::string LogViewer::viewText() const { return textArea_ ? textArea_->text() : std::string(); }

// Copies --------------------------------------------------------------------------------------------

std::string LogViewer::copyLine(const Log& l) const {
    std::string message = l.message();
    if (l.level() == Log::LEVEL_WARNING) message = "<WARNING> " + message;
    else if (l.level() == Log::LEVEL_ERROR) message = "<ERROR> " + message;
    // The name column is kept even when empty, so the message stays in the third column: with a
    // tab as separator, a nameless record is date, tab, tab, message.
    if (spreadSheetMode) {
        std::string s = Str::dateFormat(l.time(), kSheetDate) + logSeparator;
        s += l.name() ? *l.name() + logSeparator : logSeparator;
        return s + message;
    }
    std::string s = "[" + Str::dateFormat(l.time(), kViewDate) + "]" + logSeparator;
    if (l.name()) s += "[" + *l.name() + "]" + logSeparator;
    return s + message;
}

// Covers the whole buffer, oldest first, and not just the lines in view.
std::vector<std::string> LogViewer::getLogs() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const Log& l : lines_) out.push_back(copyLine(l));
    return out;
}

void LogViewer::copyLogs() {
    if (!initialized_) return;
    // The warning goes out through the Logging base, so it does not need a clipboard to be seen.
    if (!clipboard_) {
        logWarning("copyLogs() @ クリップボードがありません");
        return;
    }
    std::string text;
    const auto all = getLogs();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i) text += "\n";
        text += all[i];
    }
    // The header line is the panel's clock with its caption changed from "current time" to "time
    // the log was taken". Silent mode copies the bare lines.
    if (!silentMode) text = Str::replaceAll(clockText(), "現在日時", "ログ取得日時") + "\n\n" + text;
    clipboard_->setText(text);
    // Added after the text was built, so this copy does not contain the notice.
    if (!silentMode) info("コピーしました。", std::string("LogViewer"));
}

void LogViewer::clear() {
    if (!initialized_) return;
    lines_.clear();
    viewHtml_.clear();
    textArea_->setText("");
    // In silent mode the buffer stays empty.
    if (silentMode) return;
    // Kept for copies, left off the view until the next line arrives.
    append(Log(std::string(Log::LEVEL_DEBUG), nowPoint(), "----- 操作ログ: ログクリア -----", std::string("LogViewer")));
}

// Silent mode goes along with it, so that neither the clock header nor the viewer's own notices
// end up among the rows.
void LogViewer::enableSpreadSheetMode() {
    spreadSheetMode = true;
    silentMode = true;
    logSeparator = "\t";
}

// Showing, placing and sizing -----------------------------------------------------------------------

void LogViewer::show() {
    if (body_) body_->setVisible(true);
}

void LogViewer::close() {
    if (body_) body_->setVisible(false);
}

void LogViewer::unsubscribeRaise() {
    if (rt::Runtime::current()) rt::offEnterFrame(lifetime_.owner().get(), "raise");
}

void LogViewer::setParent(const std::shared_ptr<rt::DisplayObjectContainer>& parent, int x, int y, int width,
                          int height) {
    if (!initialized_) return;
    if (!parent) {
        logWarning("setParent() @ コンテナがありません");
        return;
    }
    // The container is held weakly; one that is already gone needs no removal.
    if (auto old = container_.lock()) {
        old->removeChild(body_);
        old->removeChild(dot_);
    }
    // Dropped before the new subscription below, so that one raise callback runs however often the
    // parent changes.
    unsubscribeRaise();
    container_ = parent;
    parent->addChild(body_);
    // Added after the panel so that the dot lies above it and can be tapped.
    parent->addChild(dot_);
    if (rt::Runtime::current()) rt::onEnterFrame(lifetime_.owner(), [this] { tickRaise(); }, "raise");
    setSize(width, height, x, y);
}

// UNSET leaves a value as it was. The stored size keeps the numbers as given, while applySize()
// applies the limits to the size in use.
void LogViewer::setSize(int width, int height, int x, int y) {
    if (!initialized_) return;
    if (width != UNSET) storedWidth_ = width;
    if (height != UNSET) storedHeight_ = height;
    if (x != UNSET) storedX_ = x;
    if (y != UNSET) storedY_ = y;
    applySize(width, height);
    movePanel(storedX_, storedY_);
    redraw();
}

void LogViewer::setPos(int x, int y) {
    if (!initialized_) return;
    // Each axis moves on its own, and the new value is stored for the return from the maximized
    // state.
    if (x != UNSET) {
        storedX_ = x;
        body_->setX(x);
        dot_->setX(x);
    }
    if (y != UNSET) {
        storedY_ = y;
        body_->setY(y);
        dot_->setY(y);
    }
}

void LogViewer::setColor(std::uint32_t fontColor, std::uint32_t bgColor, double bgAlpha) {
    fontColor_ = fontColor;
    bgColor_ = bgColor;
    bgAlpha_ = bgAlpha;
    redraw();
}

void LogViewer::setDotColor(std::uint32_t dotColor) {
    dotColor_ = dotColor;
    redraw();
}

// Zero and negative sizes are ignored, and small ones are raised to the minimum. The line count
// drops a partial line: a height_ of 200 gives (200 - 20) / 15 = 12.
void LogViewer::applySize(int width, int height) {
    if (width != UNSET && width > 0) width_ = std::max(width, MIN_WIDTH);
    if (height != UNSET && height > 0) height_ = std::max(height, MIN_HEIGHT);
    logViewLines_ = (height_ - kHeader) / kLineHeight;
}

// Leaves the stored position alone, which lets toggleMaximize() go to (0, 0) and back.
void LogViewer::movePanel(double x, double y) {
    body_->setPosition(x, y);
    dot_->setPosition(x, y);
}

// Only the info colour follows the font colour; warnings and errors have fixed ones.
std::string LogViewer::styleSheetText() const {
    return ".info { color:" + Str::uintToColor(fontColor_) + "; } .warning { color:#f3981d; } .error { color:#e8383d; }";
}

void LogViewer::redraw() {
    // The parts are created and released together, so this one test covers all those used below.
    if (!body_) return;
    dot_->graphics().clear();
    dot_->graphics().beginFill(dotColor_, 1);
    dot_->graphics().drawCircle(10, 10, 5);
    dot_->graphics().endFill();
    fillRect(*clockBox_, bgColor_, bgAlpha_, 155, kHeader);
    fillRect(*maxBtn_, bgColor_, bgAlpha_, 40, kHeader);
    fillRect(*copyBtn_, 0x5555ff, bgAlpha_, 60, kHeader);
    fillRect(*clearBtn_, 0xff5555, bgAlpha_, 60, kHeader);
    fillRect(*logArea_, bgColor_, bgAlpha_, width_, height_ - kHeader);
    textArea_->setSize(width_, height_ - kHeader);
    clockText_->setTextColor(fontColor_);
    // Emptied first, so that only the rules for the current colours remain.
    styles_->clear();
    styles_->parseCSS(styleSheetText());
    textArea_->setStyleSheet(styles_);
}

std::string LogViewer::clockText() const { return clockText_ ? clockText_->text() : std::string(); }

std::string LogViewer::maximizeLabel() const { return maxLabel_ ? maxLabel_->text() : std::string(); }

void LogViewer::tickClock() {
    if (clockText_) clockText_->setText("現在日時: " + Str::dateFormat(nowPoint(), kViewDate));
}

void LogViewer::tickRaise() {
    auto c = container_.lock();
    if (!c || !body_) return;
    ++setIndexTimer;
    // Acts on every 20th frame, which spares the display list a reorder on each one.
    if (setIndexTimer < 20) return;
    setIndexTimer = 0;
    // The panel goes to the last index, then the dot takes it and pushes the panel one down: among
    // 5 children they end at 3 and 4.
    c->setChildIndex(body_, c->numChildren() - 1);
    c->setChildIndex(dot_, c->numChildren() - 1);
}

void LogViewer::toggleMaximize() {
    if (!initialized_) return;
    if (!isMaximize_) {
        if (auto c = container_.lock()) {
            movePanel(0, 0);
            auto stage = c->stage();
            // A container that is not on a stage falls back to the runtime's stage; with neither,
            // the size stays as it is.
            rt::Stage* s = stage ? stage.get() : (rt::Runtime::current() ? &rt::Runtime::get().stage() : nullptr);
            if (s) applySize(static_cast<int>(s->stageWidth()), static_cast<int>(s->stageHeight()));
            redraw();
            // The new height changes how many lines fit, so the text is rebuilt as well.
            refreshView();
        }
    } else {
        movePanel(storedX_, storedY_);
        applySize(storedWidth_, storedHeight_);
        redraw();
        refreshView();
    }
    isMaximize_ = !isMaximize_;
    maxLabel_->setText(isMaximize_ ? "▲" : "▼");
}

void LogViewer::dispose() {
    // Makes a second call do nothing, so the destructor can follow an explicit dispose().
    if (!initialized_) return;
    if (auto c = container_.lock()) {
        c->removeChild(body_);
        c->removeChild(dot_);
    }
    container_.reset();
    // The runtime may already be gone when the viewer is destroyed.
    if (rt::Runtime::current()) {
        rt::offEnterFrame(lifetime_.owner().get(), "raise");
        rt::offEnterFrame(lifetime_.owner().get(), "clock");
    }
    // Ended only after the two callbacks are removed, since they are looked up by its owner.
    lifetime_.end();
    // These listeners capture this, so they go before the parts are released; another holder of a
    // sprite could otherwise still fire them.
    dot_->removeEventListeners(this);
    maxBtn_->removeEventListeners(this);
    copyBtn_->removeEventListeners(this);
    clearBtn_->removeEventListeners(this);
    body_->removeChildren();
    body_.reset();
    dot_.reset();
    clockBox_.reset();
    clockText_.reset();
    maxBtn_.reset();
    maxLabel_.reset();
    copyBtn_.reset();
    copyLabel_.reset();
    clearBtn_.reset();
    clearLabel_.reset();
    logArea_.reset();
    textArea_.reset();
    styles_.reset();
    lines_.clear();
    viewHtml_.clear();
    initialized_ = false;
}

}  // namespace mofu
