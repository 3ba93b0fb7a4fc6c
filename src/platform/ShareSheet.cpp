/*
 * Maps each report type to a fixed lower-case word, with an empty string for a value outside the
 * enum.
 */
#include "platform/ShareSheet.h"

namespace plat {

const char* shareReportName(ShareSheetReport::Type type) {
    switch (type) {
        case ShareSheetReport::Type::Completed: return "completed";
        case ShareSheetReport::Type::Cancelled: return "cancelled";
        case ShareSheetReport::Type::Failed: return "failed";
        case ShareSheetReport::Type::Closed: return "closed";
    }
    return "";
}

}  // namespace plat
