/*
 * Queues named events and delivers them from a per-frame loop. The loop moves the front event into
 * currentSendingEvent_ and starts a request; the success handler passes that event to sent(),
 * which records it and frees the slot for the next one. Lists of delivered unique and first-stage
 * events are kept in the save data, and the loop checks them just before sending. Deactivation
 * puts an unanswered event back at the front and stores the queue, which the constructor reads
 * back at the next start.
 */
#include "services/MyAnalytics.h"

#include <algorithm>
#include <regex>

#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/Str.h"
#include "kilnkit/utility/UrlCoding.h"
#include "runtime/Runtime.h"
#include "services/ApiHelper.h"
#include "shell/Main.h"
#include "shell/MainShori.h"

namespace mofu {
namespace {

constexpr std::string_view STAGE_FIRST = "Stage-First-";
constexpr std::string_view STAGE_TOTAL = "Stage-Total-";

// Replaces the first occurrence only.
std::string replaceFirst(std::string text, std::string_view from, std::string_view to) {
    if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

bool contains(const std::string& list, std::string_view part) { return list.find(part) != std::string::npos; }

bool listed(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// ---------------------------------------------------------------- the event

MyAnalyticsEvent::MyAnalyticsEvent(std::string name, bool unique, bool stage)
    : eventName(std::move(name)), isUnique(unique), isStageEvent(stage) {
    shortName = isStageEvent ? shorten(eventName) : eventName;
}

// A name without these parts comes back unchanged, and the digits between them are kept as they
// are.
std::string MyAnalyticsEvent::shorten(std::string name) {
    name = replaceFirst(std::move(name), STAGE_FIRST, "F");
    name = replaceFirst(std::move(name), STAGE_TOTAL, "T");
    name = replaceFirst(std::move(name), "-Begin", "B");
    return replaceFirst(std::move(name), "-Clear", "C");
}

// Reverses shorten() one letter at a time: "T012B" becomes "Stage-Total-012B", then
// "Stage-Total-012-Begin". The order is safe to follow because no inserted text contains a capital
// letter that a later step looks for.
std::string MyAnalyticsEvent::restore(std::string s) {
    // A full name must skip the replacements, or the "F" of "First" would itself be expanded.
    if (contains(s, "Stage-")) return s;
    s = replaceFirst(std::move(s), "F", STAGE_FIRST);
    s = replaceFirst(std::move(s), "T", STAGE_TOTAL);
    s = replaceFirst(std::move(s), "B", "-Begin");
    return replaceFirst(std::move(s), "C", "-Clear");
}

std::string MyAnalyticsEvent::toString() const {
    if (isUnique) return "*" + eventName;
    if (isStageEvent) return "#" + shortName;
    return eventName;
}

std::string MyAnalyticsEvent::toLogString() const {
    if (isUnique) return eventName + "(Unique)";
    if (isStageEvent) return eventName + "(Stage)";
    return eventName;
}

// The marker decides the kind. Valid names hold neither "*" nor "#", so a marker cannot be
// confused with part of a name.
MyAnalyticsEvent MyAnalyticsEvent::createFrom(const std::string& text) {
    if (contains(text, "*")) return MyAnalyticsEvent(replaceFirst(text, "*", ""), true);
    if (contains(text, "#")) {
        MyAnalyticsEvent e(restore(replaceFirst(text, "#", "")), false, true);
        // Keeps the short text exactly as stored, in place of the one the constructor derived, so
        // that restoreQueue() checks what was really read.
        e.shortName = replaceFirst(text, "#", "");
        return e;
    }
    return MyAnalyticsEvent(text, false);
}

// ---------------------------------------------------------------- the service

MyAnalytics::MyAnalytics(std::shared_ptr<plat::HttpClient> http, std::string domain, bool enableDebugLog)
    : SystemBaseClass("MyAnalytics", enableDebugLog), domain_(std::move(domain)) {
    isProduction_ = Device::isIos() || Device::isAndroid();
    apiHelper_ = std::make_shared<ApiHelper>(std::move(http), "MyAnalytics_API");
    // currentSendingEvent_ tells the handler which event was answered. The slot stays taken until
    // sent() or onDeactivate() clears it, and meanwhile the loop starts nothing else.
    apiHelper_->successHandler = rt::bindWeak(lifetime_, [this](const std::string&) {
        if (currentSendingEvent_) sent(*currentSendingEvent_);
    });
    sentUniqueEventList_ = splitList(getFromDB(KEY_SENT_UNIQUE, SaveValue("")).toString());
    sentUniqueStageEventList_ = splitList(getFromDB(KEY_SENT_UNIQUE_STAGE, SaveValue("")).toString());
    // The sent lists and the stored queue are loaded before the loop is registered, so its first
    // pass can already recognise delivered events.
    restoreQueue(getFromDB(KEY_WAITING, SaveValue("")).toString());
    rt::onEnterFrame(lifetime_.owner(), [this] { sendEventLoop(); }, "MyAnalytics.send");
}

MyAnalytics::~MyAnalytics() {
    lifetime_.end();
    if (apiHelper_) apiHelper_->dispose();
}

// Empty text gives an empty list, not one empty item. Empty pieces inside other text are kept:
// "a," gives "a" and "". The test with <= is what yields the piece after a trailing comma.
std::vector<std::string> MyAnalytics::splitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// Items are not escaped, so an item must not contain a comma. isValidName() ensures this for names
// that come through queue().
std::string MyAnalytics::joinList(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& e : list) {
        if (!out.empty()) out += ',';
        out += e;
    }
    return out;
}

std::string MyAnalytics::joinQueue(const std::deque<MyAnalyticsEvent>& queue) {
    std::string out;
    out.reserve(queue.size() * 16);
    for (const auto& e : queue) {
        if (!out.empty()) out += ',';
        out += e.toString();
    }
    return out;
}

void MyAnalytics::restoreQueue(const std::string& stored) {
    if (stored.empty()) return;
    // Set for any non-empty text, even if every item is then skipped, so the next delivery also
    // replaces unreadable leftovers.
    storedQueueHoldsEvents_ = true;
    static const std::regex shortCode("[FT][0-9]+[BC]");
    for (const std::string& piece : splitList(stored)) {
        if (piece.empty()) {
            logWarning("MyAnalytics() @ 保存キューの空の項目を読み飛ばします。");
            continue;
        }
        MyAnalyticsEvent e = MyAnalyticsEvent::createFrom(piece);
        // A stage item must be a short code such as "F004C" or still carry its full "Stage-" name.
        // "F004" fails because it lacks the closing letter.
        const bool shortOk = !e.isStageEvent || contains(e.shortName, "Stage-") || std::regex_match(e.shortName, shortCode);
        if (!shortOk || !isValidName(e.eventName)) {
            logWarning("MyAnalytics() @ 保存キューの読めない項目を読み飛ばします。 Item: " + piece);
            continue;
        }
        waitingQueue_.push_back(std::move(e));
    }
}

bool MyAnalytics::isValidName(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// Underscores are replaced before the check because "_" is not an accepted character: "shop_open"
// is queued as "shop-open". A name that still fails is logged and dropped. Duplicates are accepted
// here, as the check for unique events waits until sendEventLoop().
void MyAnalytics::queue(const std::string& eventName, bool unique, const char* caller) {
    const std::string name = Str::replaceAll(eventName, "_", "-");
    logInfo(std::string(caller) + " @ Event: " + name);
    if (!isValidName(name)) {
        logWarning(std::string(caller) + " @ 使用不可の文字が含まれているためイベントのため送信しません。 Event: " + name);
        return;
    }
    waitingQueue_.emplace_back(name, unique);
}

void MyAnalytics::sendEvent(const std::string& eventName) { queue(eventName, false, "sendEvent()"); }

void MyAnalytics::sendEventUnique(const std::string& eventName) { queue(eventName, true, "sendEventUnique()"); }

// Skips the name check, since the name is built from fixed parts and a number. Clearing stage 4
// queues "Stage-First-004-Clear" and, if asked for, "Stage-Total-004-Clear" behind it.
void MyAnalytics::sendStageEvent(int stageNo, bool isClearEvent, bool sendTotalEvent) {
    const std::string tail = Str::zeroPadding(stageNo, 3) + (isClearEvent ? "-Clear" : "-Begin");
    waitingQueue_.emplace_back(std::string(STAGE_FIRST) + tail, false, true);
    if (sendTotalEvent) waitingQueue_.emplace_back(std::string(STAGE_TOTAL) + tail, false, true);
}

std::string MyAnalytics::eventUrl(const std::string& eventName) const {
    const auto enc = [](const std::string& v) { return UrlCoding::percentEncode(v); };
    std::string url = "https://" + domain_ + "/api_v1/send_event_ver2.php?app_id=" + std::to_string(Main::appID) +
                      "&os=" + (Device::isIos() ? "1" : "2") + "&v_no=" + enc(MainShori::vNo) +
                      "&event_user_kubun=" + std::to_string(getFromDB("System.EventUserKubun", SaveValue(0)).toInt());
    // The install date is added only while the stored install flag is 1; otherwise the parameter
    // is left out altogether.
    if (getFromDB("install", SaveValue(0)).toInt() == 1)
        url += "&install_date=" + enc(getFromDB("install_date_label", SaveValue("")).toString());
    return url + "&prefix=" + enc(eventName);
}

// Handles at most one event per call. A dropped duplicate also uses up the call, so the event
// behind it waits for the next frame.
void MyAnalytics::sendEventLoop() {
    if (!isActive) {
        logDebug("sendEventLoop() @ 非アクティブのためスキップ。");
        return;
    }
    if (currentSendingEvent_ || waitingQueue_.empty()) return;
    MyAnalyticsEvent e = std::move(waitingQueue_.front());
    waitingQueue_.pop_front();
    // Checked at sending time, so a second copy queued while the first was still waiting is caught
    // as well. Unique events are compared by full name and stage events by short name.
    // "Stage-Total-" events lack "First" and may repeat.
    const bool dropUnique = e.isUnique && listed(sentUniqueEventList_, e.eventName);
    const bool dropStage = e.isStageEvent && contains(e.eventName, "First") && listed(sentUniqueStageEventList_, e.shortName);
    if (dropUnique || dropStage) {
        logDebug("sendEventLoop() @ すでに送信済みのユニークイベントのため送信しません。 Event: " + e.eventName);
        return;
    }
    // Must be set before the request starts, because the success handler does nothing while the
    // slot is empty.
    currentSendingEvent_ = e;
    // The address is built now, not when the event was raised, so it carries the install date and
    // user values current at sending.
    apiHelper_->setUrl(eventUrl(e.eventName), true, TIMEOUT_SEC, RETRY_DELAY_SEC, true);
    if (!isProduction_) {
        logInfo("iOS または Android 環境ではないので実際には送信しません。");
        // Completes the event directly, so the sent lists and the queue change off the phones just
        // as they do after a real delivery.
        sent(e);
        return;
    }
    apiHelper_->sendRequest();
}

// Records the delivery first, then frees the slot, then rewrites the stored queue. The event has
// already left waitingQueue_, so the rewritten text no longer contains it.
void MyAnalytics::sent(const MyAnalyticsEvent& delivered) {
    const MyAnalyticsEvent e = delivered;  // the in-flight record is cleared below
    logInfo("イベント送信完了 @ Event: " + e.toLogString());
    if (e.isUnique && !listed(sentUniqueEventList_, e.eventName)) {
        sentUniqueEventList_.push_back(e.eventName);
        setForDB(KEY_SENT_UNIQUE, SaveValue(joinList(sentUniqueEventList_)), true);
    }
    if (e.isStageEvent && contains(e.eventName, "First") && !listed(sentUniqueStageEventList_, e.shortName)) {
        sentUniqueStageEventList_.push_back(e.shortName);
        setForDB(KEY_SENT_UNIQUE_STAGE, SaveValue(joinList(sentUniqueStageEventList_)), true);
    }
    currentSendingEvent_.reset();
    sent_.push_back(e.eventName);
    // Skipped while the stored queue is empty, which spares a write for each event in ordinary
    // play.
    if (storedQueueHoldsEvents_) storeQueue();
}

// Writes waitingQueue_ alone; an event in flight is not included unless the caller puts it back
// first. An empty queue is written as empty text and clears the flag, so later deliveries leave
// the key alone until onDeactivate() stores events again.
void MyAnalytics::storeQueue() {
    const std::string joined = joinQueue(waitingQueue_);
    storedQueueHoldsEvents_ = !joined.empty();
    setForDB(KEY_WAITING, SaveValue(joined), true);
}

void MyAnalytics::onActivate() { SystemBaseClass::onActivate(); }

// The order matters: the request is aborted, its event returns to the front so that it keeps its
// turn, and only then is the queue stored with that event in it.
void MyAnalytics::onDeactivate() {
    SystemBaseClass::onDeactivate();
    if (apiHelper_) apiHelper_->abortRequest();
    if (currentSendingEvent_) {
        waitingQueue_.push_front(std::move(*currentSendingEvent_));
        currentSendingEvent_.reset();  // else the queue would wait for a request that never answers
    }
    storeQueue();
}

void MyAnalytics::exit() {
    lifetime_.end();
    if (apiHelper_) apiHelper_->dispose();
    SystemBaseClass::exit();
}

// Clears the list in memory only. The text under KEY_SENT_UNIQUE stays until sent() next records a
// unique event. The returned reference is the live list, so changes to it affect later duplicate
// checks.
std::vector<std::string>& MyAnalytics::DEBUG_delSentUniqueEventList() {
    sentUniqueEventList_.clear();
    return sentUniqueEventList_;
}

std::vector<std::string>& MyAnalytics::DEBUG_delSentUniqueStageEventList() {
    sentUniqueStageEventList_.clear();
    return sentUniqueStageEventList_;
}

std::string MyAnalytics::DEBUG_getSendingEventName() const {
    return currentSendingEvent_ ? currentSendingEvent_->eventName : std::string();
}

// Holds one name more than DEBUG_getWaitingQueueCount() while an event is in flight.
std::vector<std::string> MyAnalytics::waiting() const {
    std::vector<std::string> out;
    if (currentSendingEvent_) out.push_back(currentSendingEvent_->eventName);
    for (const auto& e : waitingQueue_) out.push_back(e.eventName);
    return out;
}

}  // namespace mofu
