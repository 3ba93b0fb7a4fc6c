#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/SymbolLibrary.h"

namespace rt {
class BitmapData;
}

namespace mofu {

// Stand-in art until real pictures exist: every packaged picture is drawn at run time as a simple
// figure of what it shows (chicks and hens, townsfolk, houses and castles, the town path, icons,
// portraits, digits), coloured by its kind or town, the same name always giving the same picture.
// No picture carries its asset name.
//
// Which names are packaged: the families that the bitmap cache composes (chickens, enemies, buildings,
// glyphs, icons, ...) within the numbers the game asks for; any other name (pictures that library
// clips name directly) is drawn too. So a family name outside its range - a chicken record without an
// image key, a missing portrait - is missing and falls back as it would with real art.
class PlaceholderBitmaps {
public:
    static bool isPackaged(std::string_view name);
    // A new picture for the name (no check of the name).
    static std::shared_ptr<rt::BitmapData> make(const std::string& name);
    // The provider for the symbol library: a new picture for a packaged name, null otherwise.
    static rt::SymbolLibrary::BitmapProvider provider();
    // Installs the provider; the bitmap cache and the clips of the library then find their pictures.
    static void install(rt::SymbolLibrary& library);
};

}  // namespace mofu
