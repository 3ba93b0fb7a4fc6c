#include "services/MyTenjin.h"

namespace mofu {

MyTenjin::MyTenjin() : RecordedService("MyTenjin") { record_.add("MyTenjin()"); }

void MyTenjin::updatePostbackConversionValue(bool force) {
    record_.add(std::string("updatePostbackConversionValue(") + (force ? "true" : "false") + ")");
}

void MyTenjin::setOptInOut(bool optIn) { record_.add(std::string("setOptInOut(") + (optIn ? "true" : "false") + ")"); }

void MyTenjin::onActivate() {
    SystemBaseClass::onActivate();
    record_.add("onActivate()");
}

void MyTenjin::onDeactivate() {
    SystemBaseClass::onDeactivate();
    record_.add("onDeactivate()");
}

}  // namespace mofu
