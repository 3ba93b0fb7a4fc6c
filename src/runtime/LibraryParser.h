#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/SymbolDef.h"

namespace rt {

// Reads one library file's text into symbols, checking everything a single file can show; throws
// LibraryError naming the file, the symbol and the child.
std::map<std::string, std::shared_ptr<const SymbolDef>> parseLibraryFile(std::string_view json, const std::string& fileName);

}  // namespace rt
