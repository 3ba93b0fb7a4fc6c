#include "services/RecordedService.h"

#include "runtime/Runtime.h"

namespace mofu {

void RecordedService::deliverLater(std::function<void()> event) {
    if (!event) return;
    if (rt::Runtime* r = rt::Runtime::current()) {
        r->callLater(0, lifetime_, std::move(event));
    } else {
        event();
    }
}

}  // namespace mofu
