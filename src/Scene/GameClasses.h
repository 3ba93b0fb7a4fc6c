#pragma once

namespace rt {
class SymbolLibrary;
}

namespace mofu {

// Registers every game class that the symbol library builds for a symbol. The one list of them lives in
// GameClasses.cpp: a class made from a symbol gets a row there, nowhere else.
void registerGameClasses(rt::SymbolLibrary& library);

}  // namespace mofu
