/*
 * Checks what is reported about the running device: platform, version, model, notch and island
 * flags, and how far the stage may grow into the safe area. A made-up identity is installed first,
 * the cached answers are dropped, and the display is set up before its adjustments are read.
 * Identity and caches are process-wide, so the fixture puts both back after each test. The last
 * test reads the model table directly and needs no identity.
 */
#include <gtest/gtest.h>

#include <string>

#include "kilnkit/core/ResetStatics.h"
#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/IosHardware.h"
#include "platform/DeviceFacts.h"
#include "support/LogCapture.h"

namespace mofu {
namespace {

constexpr double kStageW = 640;
constexpr double kStageH = 1120;

struct DeviceTest : ::testing::Test {
    // The identity and the cached answers are static, so without both resets a posed device would
    // carry over into the next test.
    void TearDown() override {
        plat::resetDeviceIdentity();
        resetAllStatics();
    }
    // Installing an identity does not refresh answers that were already cached. The reset after it
    // makes the next question read the new identity.
    static void pose(plat::DeviceIdentity id) {
        plat::setDeviceIdentity(std::move(id));
        Device::reset();
    }
    // Call this after pose(), because the scale and the adjustments are worked out from the posed
    // screen.
    static DisplayInfo& setUpDisplay() {
        Device::display().setup(kStageW, kStageH);
        return Device::display();
    }
};

TEST_F(DeviceTest, SafeAreaAdjustmentsOfTheWorkedDevices) {
    struct Case {
        const char* label;
        plat::DeviceIdentity id;
        double scale, top, bottom;
    };
    // A negative top means that the inset is larger than the spare height. On the iPhone 8 the
    // spare is 9.17 and the inset 40 / 1.171875 = 34.13, so the top is -24.96. The second Android
    // row would give 151.11 at each end, but setup() without explicit limits stops at 150.
    const Case cases[] = {
        {"android 1080x2340", plat::androidIdentity(1080, 2340, 1080, 2210), 1.6875, 94.81, 94.81},
        {"android whole screen, limited", plat::androidIdentity(1440, 3200, 1440, 3200), 2.25, 150, 150},
        {"iPhone 14 Pro", plat::iosIdentity("iPhone15,2", 1179, 2556, 177, 2277), 1.8421875, 37.66, 78.37},
        {"iPhone 8, header moves down", plat::iosIdentity("iPhone10,1", 750, 1334, 40, 1294), 1.171875, -24.96, 9.17},
        {"iPad, wider than the stage", plat::iosIdentity("iPad13,18", 1536, 2048, 40, 2008, true), 2048.0 / 1120,
         -21.88, 0},
        {"stage aspect", plat::iosIdentity("iPhone14,6", 1280, 2240, 0, 2240), 2, 0, 0},
    };
    for (const auto& c : cases) {
        pose(c.id);
        const DisplayInfo& d = setUpDisplay();
        EXPECT_NEAR(d.screenScale(), c.scale, 1e-4) << c.label;
        EXPECT_NEAR(d.adjustTop(), c.top, 0.01) << c.label;
        EXPECT_NEAR(d.adjustBottom(), c.bottom, 0.01) << c.label;
    }
}

// The rectangle is in stage units and starts above the stage by the top adjustment. Its height is
// 1120 + 2 x 94.81 = 1309.63, which equals 2210 / 1.6875.
TEST_F(DeviceTest, AndroidSafeAreaRectangle) {
    pose(plat::androidIdentity(1080, 2340, 1080, 2210));
    const StageRect area = setUpDisplay().safeArea();
    EXPECT_NEAR(area.y, -94.81, 0.01);
    EXPECT_NEAR(area.height, 1309.63, 0.01);
    EXPECT_NEAR(area.width, 640, 1e-9);
}

// The two extra setup() arguments are upper limits for top and bottom. With 100 and 200 the
// computed 151.11 is cut at the top but passes unchanged at the bottom.
TEST_F(DeviceTest, LimitsCutFromAboveOnly) {
    pose(plat::androidIdentity(1440, 3200, 1440, 3200));
    Device::display().setup(kStageW, kStageH, 100, 200);
    EXPECT_DOUBLE_EQ(Device::display().adjustTop(), 100);
    EXPECT_NEAR(Device::display().adjustBottom(), 151.11, 0.01);

    pose(plat::iosIdentity("iPhone10,1", 750, 1334, 40, 1294));
    // A limit does not touch a negative adjustment: the top stays at -24.96 although its limit is
    // 10, while the bottom of 9.17 is cut to 5.
    Device::display().setup(kStageW, kStageH, 10, 5);
    EXPECT_NEAR(Device::display().adjustTop(), -24.96, 0.01);
    EXPECT_DOUBLE_EQ(Device::display().adjustBottom(), 5);
}

TEST_F(DeviceTest, DesktopAnswersZeroWhateverTheWindow) {
    // The sizes cover the stage's own shape, a wide window and a tall one. Each safe area has an
    // inset of 100 at both ends, so a zero result cannot come from there being nothing to adjust.
    for (auto [w, h] : {std::pair{640, 1120}, {1920, 1080}, {800, 2400}}) {
        auto id = plat::headlessDesktopIdentity();
        id.screenResolutionX = w;
        id.screenResolutionY = h;
        id.safeArea = {0, 100, static_cast<double>(w), static_cast<double>(h) - 200};
        pose(id);
        const DisplayInfo& d = setUpDisplay();
        EXPECT_EQ(d.adjustTop(), 0) << w << "x" << h;
        EXPECT_EQ(d.adjustBottom(), 0) << w << "x" << h;
    }
    EXPECT_TRUE(Device::isWindows());
    EXPECT_EQ(Device::osName(), "windows");
    EXPECT_EQ(Device::osVersion(), "6.1.0");
}

// The warning is not limited to the first read. All three reads log the same text, which names
// safeArea() even when an adjustment was asked for.
TEST_F(DeviceTest, ReadingBeforeSetupWarnsEveryTime) {
    test::LogCapture cap;
    pose(plat::iosIdentity("iPhone15,2", 1179, 2556, 177, 2277));
    const DisplayInfo& d = Device::display();
    EXPECT_EQ(d.adjustTop(), 0);
    EXPECT_EQ(d.adjustBottom(), 0);
    EXPECT_EQ(d.safeArea().height, 0);
    const std::string line = "[DisplayInfo] <WARNING> safeArea() @ Not initialize. Please setup() first.";
    EXPECT_EQ(cap.lines(), (std::vector<std::string>{line, line, line}));

    cap.clear();
    setUpDisplay().adjustTop();
    EXPECT_TRUE(cap.lines().empty());
}

// A screen of 0 x 0 gives no usable scale, so setup() warns and both adjustments stay 0.
TEST_F(DeviceTest, BrokenScreenReportsGiveNoAdjustment) {
    test::LogCapture cap;
    pose(plat::iosIdentity("iPhone15,2", 0, 0, 177, 2277));
    EXPECT_EQ(setUpDisplay().adjustTop(), 0);
    EXPECT_EQ(Device::display().adjustBottom(), 0);
    EXPECT_GE(cap.find("<WARNING> setup() @"), 0);

    // An empty safe area is read as the whole screen.
    pose(plat::androidIdentity(1440, 3200, 0, 0));
    // With the whole screen as safe area the top would be 151.11, so the default limit of 150
    // applies here too.
    EXPECT_EQ(setUpDisplay().adjustTop(), 150);
}

// An identifier that is not in the table, such as iPhone99,1, still counts as iOS. Only its model
// becomes "unknown", and both flags are then false.
TEST_F(DeviceTest, ModelFlags) {
    struct Case {
        const char* identifier;
        const char* model;
        bool notch, island;
    };
    const Case cases[] = {
        {"iPhone15,2", "iphone_14_pro", true, true},  {"iPhone14,6", "iphone_se_3rd", false, false},
        {"iPhone12,1", "iphone_11", true, false},     {"iPhone17,4", "iphone_16_pro_max", true, true},
        {"iPhone10,6", "iphone_x", true, false},      {"iPhone12,8", "iphone_se_2nd", false, false},
        {"iPhone3,2", "iphone_4", false, false},      {"iPhone99,1", "unknown", false, false},
    };
    for (const auto& c : cases) {
        pose(plat::iosIdentity(c.identifier, 1179, 2556, 0, 2556));
        EXPECT_TRUE(Device::isIos()) << c.identifier;
        EXPECT_FALSE(Device::isIpad()) << c.identifier;
        EXPECT_EQ(Device::hardware(), c.model) << c.identifier;
        EXPECT_EQ(Device::hasNotch(), c.notch) << c.identifier;
        EXPECT_EQ(Device::hasDynamicIsland(), c.island) << c.identifier;
        EXPECT_EQ(Device::osVersion(), "17.5") << c.identifier;
    }
}

TEST_F(DeviceTest, IpadsAreIosWithoutNotchOrIsland) {
    for (const char* identifier : {"iPad14,5", "iPad13,10", "iPad8,7", "iPad1,1", "iPad4,9"}) {
        pose(plat::iosIdentity(identifier, 2048, 2732, 0, 2732, true));
        EXPECT_EQ(Device::osName(), "ios") << identifier;
        EXPECT_TRUE(Device::isIpad()) << identifier;
        EXPECT_EQ(Device::osVersion(), "17.5") << identifier;
        EXPECT_NE(Device::hardware(), "unknown") << identifier;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(Device::hardware().rfind("ipad_", 0), 0u) << identifier;
        EXPECT_FALSE(Device::hasNotch()) << identifier;
        EXPECT_FALSE(Device::hasDynamicIsland()) << identifier;
    }
    pose(plat::iosIdentity("iPad14,5", 2048, 2732, 0, 2732, true));
    EXPECT_EQ(Device::hardware(), "ipad_pro_12.9_6th");
}

// Android gives no version or model: the version is "-1" and the hardware text is empty.
TEST_F(DeviceTest, PlatformRules) {
    pose(plat::androidIdentity(1080, 2340, 1080, 2210));
    EXPECT_TRUE(Device::isAndroid());
    EXPECT_EQ(Device::osVersion(), "-1");
    EXPECT_EQ(Device::hardware(), "");
    EXPECT_FALSE(Device::hasNotch());

    plat::DeviceIdentity other;
    // The kind alone does not decide the platform. With an unrecognised manufacturer and OS text
    // the answer is "other", even though the kind says Android.
    other.kind = plat::PlatformKind::Android;
    other.manufacturer = "Some Maker";
    other.os = "Plan 9";
    pose(other);
    EXPECT_EQ(Device::osName(), "other");

    // The texts are matched case-sensitively.
    other.manufacturer = "ios maker";
    pose(other);
    EXPECT_EQ(Device::osName(), "other");

    // The OS text is enough to select Windows here, and the version is the part after the name.
    other.os = "Windows 10";
    pose(other);
    EXPECT_TRUE(Device::isWindows());
    EXPECT_EQ(Device::osVersion(), "10");
}

TEST_F(DeviceTest, AnswersStayCachedUntilReset) {
    pose(plat::iosIdentity("iPhone15,2", 1179, 2556, 177, 2277));
    EXPECT_TRUE(Device::hasDynamicIsland());
    // Sets the identity directly instead of through pose(), whose reset would hide the caching
    // that is tested here.
    plat::setDeviceIdentity(plat::androidIdentity(1080, 2340, 1080, 2210));
    EXPECT_TRUE(Device::isIos());
    EXPECT_TRUE(Device::hasDynamicIsland());
    Device::reset();
    EXPECT_TRUE(Device::isAndroid());
    EXPECT_FALSE(Device::hasDynamicIsland());
}

TEST_F(DeviceTest, MissingVersionWordIsLoggedAndGivesMinusOne) {
    test::LogCapture cap;
    plat::DeviceIdentity id = plat::iosIdentity("iPhone15,2", 1179, 2556, 177, 2277);
    // The text now holds a model identifier but no version, so the version lookup fails while the
    // hardware lookup still succeeds.
    id.os = "iPhone15,2";
    pose(id);
    EXPECT_EQ(Device::osVersion(), "-1");
    ASSERT_EQ(cap.lines().size(), 2u);
    EXPECT_EQ(cap.lines()[0], "[Device] <ERROR> OS バージョンの取得に失敗。");
    EXPECT_EQ(cap.lines()[1].rfind("[Device] <ERROR> ", 0), 0u);
    EXPECT_EQ(Device::hardware(), "iphone_14_pro");
}

TEST_F(DeviceTest, IosWithoutAnIdentifierIsUnknown) {
    plat::DeviceIdentity id = plat::iosIdentity("", 1179, 2556, 177, 2277);
    // Near misses for an identifier: "iPhone,2" has no number before the comma and "iPhoneX" has
    // no comma at all.
    id.os = "iPhone OS 17.5 iPhone,2 iPhoneX";
    pose(id);
    EXPECT_EQ(Device::hardware(), "unknown");
    EXPECT_FALSE(Device::hasNotch());
}

// The capture starts before the device is posed, so the fixed indexes below also require that
// posing and setup log nothing ahead of the block.
TEST_F(DeviceTest, ReportIsOneBlock) {
    test::LogCapture cap;
    pose(plat::iosIdentity("iPhone15,2", 1179, 2556, 177, 2277));
    setUpDisplay();
    Device::INFO();
    ASSERT_GE(cap.lines().size(), 4u);
    EXPECT_EQ(cap.lines()[0], "");
    EXPECT_EQ(cap.lines()[1], std::string(20, '='));
    EXPECT_EQ(cap.lines()[2], " Device: 1.1.0");
    EXPECT_GE(cap.find("hardware: iphone_14_pro"), 0);
    EXPECT_GE(cap.find("[Display]"), 0);
}

// Lookup needs the exact identifier: a trailing "x", a lower-case "iphone" or a leading zero gives
// "unknown". Several identifiers may share one model, as iPhone11,4 and iPhone11,6 do. Others lie
// just past a known run, such as iPad13,12 after iPad13,11. The flag functions take the model
// name, not the identifier.
TEST(IosHardware, Table) {
    EXPECT_EQ(IosHardware::identifierCount(), 137u);
    const std::pair<const char*, const char*> cases[] = {
        {"iPhone1,2", "iphone_3g"},     {"iPhone11,4", "iphone_xs_max"}, {"iPhone11,6", "iphone_xs_max"},
        {"iPhone3,3", "iphone_4"},      {"iPhone3,4", "unknown"},        {"iPad13,8", "ipad_pro_12.9_5th"},
        {"iPad13,11", "ipad_pro_12.9_5th"}, {"iPad13,12", "unknown"},    {"iPad7,3", "ipad_pro_10.5_1st"},
        {"iPad6,4", "ipad_pro_9.7_1st"}, {"iPad2,7", "ipad_mini_1st"},   {"iPhone15,2x", "unknown"},
        {"iphone15,2", "unknown"},      {"", "unknown"},                 {"iPhone015,2", "unknown"},
    };
    for (auto [id, model] : cases) EXPECT_EQ(IosHardware::find(id), model) << id;
    EXPECT_FALSE(IosHardware::hasNotch(IosHardware::Unknown));
    EXPECT_FALSE(IosHardware::hasDynamicIsland("iphone_13_pro"));
    EXPECT_TRUE(IosHardware::hasNotch("iphone_13_pro"));
}

}  // namespace
}  // namespace mofu
