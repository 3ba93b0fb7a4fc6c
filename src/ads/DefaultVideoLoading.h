#pragma once

#include <memory>
#include <string>

#include "kilnkit/core/BaseClipClass.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

// The popup shown while a rewarded video is requested but not loaded: it shows, hides and records the
// release of its cancel button; the ad manager reads the flag each frame and keeps the time limit.
class BaseVideoLoading : public BaseClipClass {
public:
    static constexpr const char* VERSION = "1.1.0";

    void show();
    // Hides the popup and rewinds its timeline to the first frame, stopped.
    void close();
    bool isCancel() const { return isCancel_; }
    const std::string& lang() const { return lang_; }
    void setBgColor(std::uint32_t color, double alpha = 0.3);
    void dispose();

protected:
    BaseVideoLoading(double x, double y, std::string lang);
    void setBackground(std::shared_ptr<rt::DisplayObject> bg) { bg_ = std::move(bg); }
    void setCancelButton(std::shared_ptr<rt::DisplayObject> cancelButton);

private:
    bool isCancel_ = false;
    std::shared_ptr<rt::DisplayObject> cancelButton_;
    std::shared_ptr<rt::DisplayObject> bg_;
    std::string lang_;
};

class DefaultVideoLoading final : public BaseVideoLoading {
public:
    static constexpr const char* SYMBOL = "DefaultVideoLoading";
    static constexpr rt::PartRef PARTS[] = {{"bg"}, {"popBase"}, {"cancelButton"}};

    static std::shared_ptr<DefaultVideoLoading> create(const std::string& lang = "ja");

private:
    explicit DefaultVideoLoading(const std::string& lang);
    void wire();
};

}  // namespace mofu
