#include "services/MyDB.h"

namespace mofu {

MyDB::MyDB() : BaseClass("MyDB") {}

void MyDB::_install(const std::shared_ptr<BaseSharedObject>& so) {
    record_.add("_install()");
    logInfo("_install() @ インストール通知はこのビルドでは送りません。");
}

}  // namespace mofu
