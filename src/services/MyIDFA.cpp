#include "services/MyIDFA.h"

namespace mofu {

MyIDFA::MyIDFA() : SystemBaseClass("MyIDFA") {}

}  // namespace mofu
