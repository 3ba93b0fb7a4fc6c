#pragma once

#include <memory>
#include <vector>

#include "kilnkit/core/Logging.h"
#include "common/SaveValue.h"

namespace mofu {

// Brings a save map written by an older version up to date by numbered batches; the next batch's
// number is kept in the map itself under "System.MigrationNo".
class Migration : public BaseClass {
public:
    explicit Migration(bool enableDebugLog = false, std::shared_ptr<IFLogger> logger = nullptr);

    // Runs the due batches on `map` in place and returns it.
    SaveMap& migrate(SaveMap& map);

    void doBatch000();
    void doBatchXXX() {}

    SaveMap* data = nullptr;
    int batchNo = 0;
    std::vector<void (Migration::*)()> batchList;
};

}  // namespace mofu
