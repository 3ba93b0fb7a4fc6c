#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Owner.h"
#include "shell/SystemBaseClass.h"

namespace plat {
class Tracking;
}

namespace rt {
class Timer;
}

namespace mofu {

// The tracking authorisation and the advertising identifier. The desktop has no tracking platform:
// its status reads authorised and the identifier is "dummy-idfa", one second after it is asked for.
class MyIDFA : public SystemBaseClass {
public:
    static constexpr const char* DUMMY_IDFA = "dummy-idfa";
    static constexpr double DUMMY_DELAY_MS = 1000;

    explicit MyIDFA(std::shared_ptr<plat::Tracking> tracking, bool enableDebugLog = false,
                    std::shared_ptr<IFLogger> logger = nullptr);
    ~MyIDFA() override;

    const std::optional<std::string>& idfa() const { return idfa_; }
    std::string authorisationStatus() const;
    bool hasAuthorisation() const;
    bool isAuthorisationRequired() const;
    bool hasIDFA() const { return idfa_.has_value(); }
    bool hasValidIDFA() const;
    // The callbacks run once each; callers read the outcome through the queries.
    void requestAuthorisation(std::function<void()> callback);
    void getIDFA(std::function<void()> callback);

private:
    void dummyGetIDFA();
    void finishFetch();

    std::shared_ptr<plat::Tracking> tracking_;
    std::optional<std::string> idfa_;
    std::function<void()> authorisationCallback_;
    std::function<void()> idfaCallback_;
    std::shared_ptr<rt::Timer> dummyGetIDFATimer_;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
