#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <cstdint>

#include "runtime/SymbolDef.h"

namespace rt {

class JsonTape;

// A symbol's JSON: its place on the parsed file (or derivation) it came from, which it shares.
struct SymbolSource {
    std::shared_ptr<const JsonTape> tape;
    std::uint32_t at = 0;
};

// The symbols of one library file's text, each as its JSON source (comment entries dropped); throws
// LibraryError naming the file when the text is no library file or goes past the file budgets.
std::vector<std::pair<std::string, SymbolSource>> readLibraryFile(std::string_view text, const std::string& file);

// The template a symbol's source is "like" ("" when none); throws LibraryError when it is no name.
std::string likeOf(const SymbolSource& source, const std::string& symbol, const std::string& file);

// The children a symbol's source lists (0 when it lists none).
std::size_t childCount(const SymbolSource& source);

// The source of a symbol made from a template: the template's source with the symbol's own keys laid
// over it. Labels and actions merge by label and frame, children by name (a named child's keys over the
// template child's; others go on top), everything else replaces.
SymbolSource deriveSource(const SymbolSource& base, const SymbolSource& own);

// One symbol from its (derived) source, checking everything a single symbol can show; throws
// LibraryError naming the file, the symbol and the child.
std::shared_ptr<const SymbolDef> parseSymbol(const std::string& name, const SymbolSource& source, const std::string& file);

}  // namespace rt
