#include "ads/MyUMP.h"

namespace mofu {

MyUMP::MyUMP() : RecordedService("MyUMP") {}

void MyUMP::requestConsentInfoUpdate(std::function<void()> done) {
    record_.add("requestConsentInfoUpdate()");
    logInfo("requestConsentInfoUpdate() @ 同意情報を更新しました。");
    deliverLater(std::move(done));
}

}  // namespace mofu
