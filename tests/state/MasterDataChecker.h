#pragma once

#include <string>
#include <vector>

namespace mofu::test {

// Reads the 14 master-data files of a folder (the one holding "textfile/") and lists every way they
// break the forms the game relies on: titles, record counts, byte-order marks, row shapes, fixed values,
// cross-file references, smooth growth and the money ceiling. No problem found: an empty list.
std::vector<std::string> checkMasterData(const std::string& installFolder);

}  // namespace mofu::test
