#pragma once

#include <map>
#include <string>
#include <vector>

namespace mofu::test {

// One run of late_lookup_probe with the late resolver preloaded (every name takes resolverMs).
struct LateLookupRun {
    int exitStatus = -1;
    double wallMs = 0;                           // from start to exit, the close included
    std::map<std::string, std::string> figures;  // the probe's "name=value" lines
    std::vector<std::string> lookedUp;           // every host name the resolver was asked, in order

    double ms(const std::string& name) const;    // a figure as a number (-1 when missing)
};

LateLookupRun runLateLookupProbe(const std::string& scenario, int resolverMs);

}  // namespace mofu::test
