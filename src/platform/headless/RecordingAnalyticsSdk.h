/*
 * Keeps everything in memory: the setters choose what later calls answer, while the counter and
 * the event list show what the caller did.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/AnalyticsSdk.h"

namespace plat {

// An analytics SDK for tests: records initialisations and events; initialisation can be made to fail.
class RecordingAnalyticsSdk final : public AnalyticsSdk {
public:
    struct Event {
        std::string name;
        Parameters parameters;
    };

    explicit RecordingAnalyticsSdk(bool supported = false) : supported_(supported) {}

    bool isSupported() const override { return supported_; }
    std::string version() const override { return "test"; }
    bool initializeApp() override {
        // Counted before the result is chosen, so failed attempts show up too.
        ++initialisations_;
        return !failInitialisation_;
    }
    std::string options() const override { return "projectId=test"; }
    // Events are kept in call order, whether or not the SDK is supported or was initialised.
    void logEvent(const std::string& name, const Parameters& parameters) override { events_.push_back({name, parameters}); }

    void setSupported(bool supported) { supported_ = supported; }
    void setFailInitialisation(bool fail) { failInitialisation_ = fail; }
    int initialisations() const { return initialisations_; }
    // Refers to the live list, which grows with later logEvent() calls.
    const std::vector<Event>& events() const { return events_; }

private:
    bool supported_;
    bool failInitialisation_ = false;
    int initialisations_ = 0;
    std::vector<Event> events_;
};

}  // namespace plat
