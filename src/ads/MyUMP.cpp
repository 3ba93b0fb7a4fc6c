#include "ads/MyUMP.h"

namespace mofu {

MyUMP::MyUMP() : RecordedService("MyUMP") {}

void MyUMP::requestConsentInfoUpdate(std::function<void()> done) {
    record_.add("requestConsentInfoUpdate()");
    logInfo("requestConsentInfoUpdate() @ 同意情報を更新しました。");
    if (done) done();
}

}  // namespace mofu
