#pragma once

#include "shell/GameSetup.h"

namespace rt {
class SymbolLibrary;
}

namespace mofu {

// Registers every game class that the symbol library builds for a symbol. The one list of them lives in
// GameClasses.cpp: a class made from a symbol gets a row there, nowhere else.
void registerGameClasses(rt::SymbolLibrary& library);

// The game as the shell starts it: its scenes, the title first, and the classes above. The desktop
// program and the test harness hand it to App.
GameSetup gameSetup();

}  // namespace mofu
