#include "shell/Main.h"

namespace mofu {
namespace {

// Weak, so a document object that is gone reads as none instead of dangling.
std::weak_ptr<Main> g_instance;

}  // namespace

Main* Main::getInstance() { return g_instance.lock().get(); }

void Main::setInstanceForTest(const std::shared_ptr<Main>& main) { g_instance = main; }

}  // namespace mofu
