/*
 * Checks the stored-value access and the lifetime that services inherit from SystemBaseClass, and
 * that MainShori's global instance remains the first one made.
 */
#include <gtest/gtest.h>

#include "common/BaseSharedObject.h"
#include "shell/MainShori.h"
#include "shell/ShellFixture.h"
#include "shell/SystemBaseClass.h"

namespace mofu {
namespace {

using test::ShellTest;

struct Probe : SystemBaseClass {
    Probe() : SystemBaseClass("Probe") {}
    using SystemBaseClass::flushDB;
    using SystemBaseClass::getFromDB;
    using SystemBaseClass::setForDB;
};

TEST_F(ShellTest, ServicesReadTheirKeysWithADefaultForNothingStored) {
    Probe p;
    EXPECT_EQ(p.main.lock().get(), &h.main());
    EXPECT_TRUE(p.isActive);
    EXPECT_EQ(p.getFromDB("System.Probe", 5).toInt(), 5);
    // A stored null counts as nothing stored, so the default 5 still comes back.
    h.main().so->data.set("System.Probe", nullptr);
    EXPECT_EQ(p.getFromDB("System.Probe", 5).toInt(), 5);
    p.setForDB("System.Probe", 7, true);
    EXPECT_EQ(p.getFromDB("System.Probe", 5).toInt(), 7);
    EXPECT_EQ(h.storedValue("System.Probe"), "7");
    // exit also lets go of the main reference, so code holding a service must expect an empty lock
    // afterwards.
    p.exit();
    EXPECT_TRUE(p.isDisposed);
    EXPECT_FALSE(p.main.lock());
}

TEST_F(ShellTest, MainShoriIsReachedThroughItsFirstInstance) {
    // MainShori is a field of the document object and takes it again in its init.
    EXPECT_EQ(MainShori::instance(), h.main().mainShori.get());
    EXPECT_EQ(h.main().mainShori->main.lock().get(), &h.main());
    Main second;
    EXPECT_EQ(MainShori::instance(), h.main().mainShori.get()) << "the first instance stays";
}

}  // namespace
}  // namespace mofu
