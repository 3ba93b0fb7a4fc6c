#include "services/MyAnalytics.h"

#include "runtime/Runtime.h"

namespace mofu {

MyAnalytics::MyAnalytics() : RecordedService("MyAnalytics") {
    const std::string stored = getFromDB(KEY_WAITING, SaveValue("")).toString();
    std::size_t start = 0;
    while (start < stored.size()) {
        std::size_t comma = stored.find(',', start);
        if (comma == std::string::npos) comma = stored.size();
        if (comma > start) queue_.push_back(stored.substr(start, comma - start));
        start = comma + 1;
    }
    if (rt::Runtime::current()) rt::onEnterFrame(lifetime_.owner(), [this] { sendStep(); }, "MyAnalytics.send");
}

void MyAnalytics::sendEvent(const std::string& name) {
    record_.add("sendEvent(" + name + ")");
    queue_.push_back(name);
}

void MyAnalytics::sendStep() {
    if (!isActive || queue_.empty()) return;
    sent_.push_back(queue_.front());
    queue_.pop_front();
}

void MyAnalytics::onActivate() {
    SystemBaseClass::onActivate();
    record_.add("onActivate()");
}

void MyAnalytics::onDeactivate() {
    SystemBaseClass::onDeactivate();
    record_.add("onDeactivate()");
    storeQueue();
}

void MyAnalytics::storeQueue() {
    std::string joined;
    for (const auto& e : queue_) joined += (joined.empty() ? "" : ",") + e;
    setForDB(KEY_WAITING, SaveValue(joined));
}

}  // namespace mofu
