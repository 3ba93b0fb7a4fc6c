#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Owner.h"
#include "shell/SystemBaseClass.h"

namespace plat {
class HttpClient;
}

namespace mofu {

class ApiHelper;

// One queued analytics event and its stored text form.
class MyAnalyticsEvent {
public:
    MyAnalyticsEvent(std::string eventName, bool isUnique, bool isStageEvent = false);

    std::string eventName;
    std::string shortName;
    bool isUnique = false;
    bool isStageEvent = false;

    // "*" + name for a unique event, "#" + short name for a stage event, else the name.
    std::string toString() const;
    std::string toLogString() const;
    // The event a text form stands for.
    static MyAnalyticsEvent createFrom(const std::string& text);
    // "Stage-First-004-Clear" -> "F004C" and back.
    static std::string shorten(std::string name);
    static std::string restore(std::string shortName);
};

// Event analytics: named events to the app's server, one request per event, strictly one at a time in
// the order raised. Unique and first-stage events go once per install. Off the phones nothing is sent.
class MyAnalytics : public SystemBaseClass {
public:
    static constexpr const char* KEY_WAITING = "System.SendWaitingEvents";
    static constexpr const char* KEY_SENT_UNIQUE = "System.SentUniqueEvents";
    static constexpr const char* KEY_SENT_UNIQUE_STAGE = "System.SentUniqueStageEvents";
    static constexpr double TIMEOUT_SEC = 30;
    static constexpr double RETRY_DELAY_SEC = 30;

    MyAnalytics(std::shared_ptr<plat::HttpClient> http, std::string domain, bool enableDebugLog = false);
    ~MyAnalytics() override;

    void sendEvent(const std::string& eventName);
    void sendEventUnique(const std::string& eventName);
    void sendStageEvent(int stageNo, bool isClearEvent, bool sendTotalEvent);
    void onActivate() override;
    void onDeactivate() override;
    void exit() override;

    // Whether a cleaned name may be sent: one or more ASCII letters, digits or "-".
    static bool isValidName(const std::string& name);
    // The request of one event, before the helper's cache-buster.
    std::string eventUrl(const std::string& eventName) const;

    std::vector<std::string>& DEBUG_delSentUniqueEventList();
    std::vector<std::string>& DEBUG_delSentUniqueStageEventList();
    std::string DEBUG_getSendingEventName() const;
    std::size_t DEBUG_getWaitingQueueCount() const { return waitingQueue_.size(); }
    const std::vector<std::string>& DEBUG_getSentUniqueEventList() const { return sentUniqueEventList_; }
    const std::vector<std::string>& DEBUG_getSentUniqueStageEventList() const { return sentUniqueStageEventList_; }

    // For tests: the names delivered so far in this launch, and those waiting (in flight first).
    const std::vector<std::string>& sent() const { return sent_; }
    std::vector<std::string> waiting() const;
    // The stored text of a queue: text forms joined by ",".
    static std::string joinQueue(const std::deque<MyAnalyticsEvent>& queue);

private:
    void queue(const std::string& eventName, bool unique, const char* caller);
    void sendEventLoop();
    void sent(const MyAnalyticsEvent& event);
    void storeQueue();
    void restoreQueue(const std::string& stored);
    static std::vector<std::string> splitList(const std::string& text);
    static std::string joinList(const std::vector<std::string>& list);

    std::shared_ptr<ApiHelper> apiHelper_;
    std::string domain_;
    bool isProduction_ = false;
    std::optional<MyAnalyticsEvent> currentSendingEvent_;
    std::deque<MyAnalyticsEvent> waitingQueue_;
    std::vector<std::string> sentUniqueEventList_;
    std::vector<std::string> sentUniqueStageEventList_;
    std::vector<std::string> sent_;
    // The stored queue holds events: each delivery rewrites it, so an unclean exit resends nothing.
    bool storedQueueHoldsEvents_ = false;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
