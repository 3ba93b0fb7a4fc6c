#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/ShareSheet.h"

namespace plat {

// A share sheet for tests: records what was shared; the test reports what the player did, and the
// report reaches the listener at the next poll(), as a real sheet's would.
class RecordingShareSheet final : public ShareSheet {
public:
    explicit RecordingShareSheet(bool supported = false) : supported_(supported) {}

    bool isSupported() const override { return supported_; }
    std::string version() const override { return "test"; }
    void share(const ShareContent& content) override;
    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void poll() override;

    void setSupported(bool supported) { supported_ = supported; }
    // The next share throws this error text instead of showing the sheet.
    void failNextShare(std::string error) { nextError_ = std::move(error); }
    // The player's outcomes; each but close() is followed by nothing: a real sheet closes afterwards.
    void complete(std::string activity = "copy") { report({ShareSheetReport::Type::Completed, std::move(activity), {}}); }
    void cancel() { report({ShareSheetReport::Type::Cancelled, {}, {}}); }
    void fail(std::string error) { report({ShareSheetReport::Type::Failed, {}, std::move(error)}); }
    void close() { report({ShareSheetReport::Type::Closed, {}, {}}); }

    const std::vector<ShareContent>& shared() const { return shared_; }

private:
    void report(ShareSheetReport r) { queued_.push_back(std::move(r)); }

    bool supported_;
    std::optional<std::string> nextError_;
    std::vector<ShareContent> shared_;
    std::deque<ShareSheetReport> queued_;
    Listener listener_;
};

}  // namespace plat
