#include "kilnkit/core/Log.h"

int main() {
    mofu::Log::logInfo("Main", "main() @ 起動");
    return 0;
}
