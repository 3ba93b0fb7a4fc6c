/*
 * Checks how a registered button behaves from press to release: the repeat guard, the shrinking,
 * the hit area laid over it, the handler and the sound. The tests send presses, moves and releases
 * at chosen times on the fixture's clock, then compare counters, scales and the names of the
 * sounds played. A press shrinks the button and calls the press callback; a release over it
 * restores the scale, calls the handler and then plays the sound. Each registration starts a 100
 * ms guard, which is why the tests wait, mostly 200 ms, before they press.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/ShellFixture.h"
#include "shell/ButtonManager.h"

namespace mofu::test {
namespace {

// Counts presses and completed taps separately, so a test can tell a refused press (neither rises)
// from a press that was rolled off (only pressed rises).
struct ButtonFixture : ShellFixture {
    int handled = 0;
    int pressed = 0;
    // A 100 x 50 button drawn round its origin, at (320, 500).
    std::shared_ptr<rt::MovieClip> button = centred(320, 500, "btn");

    ButtonFixture() {
        // The state and the sound come first because the Host below is filled from main->pro and
        // main->soundMaster at the moment it is built.
        makePro();
        makeSound();
        main->buttonManager =
            std::make_shared<ButtonManager>(ButtonManager::Host{main->myClickManager, main->pro, main->soundMaster});
        main->addChild(button);
    }
    // The rectangle runs from -50 to 50 and from -25 to 25, so x and y give the middle. At (320,
    // 500) the button covers 270 to 370 across and 475 to 525 down.
    static std::shared_ptr<rt::MovieClip> centred(double x, double y, std::string name) {
        auto b = std::make_shared<rt::MovieClip>();
        b->graphics().beginFill(0xCC8844);
        b->graphics().drawRect(-50, -25, 100, 50);
        b->graphics().endFill();
        b->setPosition(x, y);
        b->setName(std::move(name));
        return b;
    }
    ButtonManager& buttons() { return *main->buttonManager; }
    std::shared_ptr<rt::MovieClip> registerButton(double scale = 0.9, const std::string& se = "SE_button_ok") {
        auto hit = buttons().addEventListenerDownUp(
            button, [this](rt::MouseEvent&) { ++handled; }, scale, [this](rt::MouseEvent&) { ++pressed; });
        // The sound is set after the registration, as registering resets it. An empty name leaves
        // the button as the registration made it.
        if (!se.empty()) buttons().changeSoundEfect(button, se);
        return hit;
    }
    std::size_t soundsPlayed() const { return sound->playedNames().size(); }
    // Press at t ms after `from`, release 10 ms later.
    void tapAt(double from, double t, double x = 320, double y = 500) {
        // Times are counted from a fixed start and not from the previous tap, so the 12 ms each
        // tap takes don't add up. Presses at 200 and 280 are exactly 80 ms apart.
        wait(from + t - now());
        press(x, y);
        wait(10);
        release(x, y);
        wait(2);
    }
};

TEST_F(ButtonFixture, RepeatGuardRefusesPressesWithin100MsOfTheLastAcceptedOneOrTheRegistration) {
    struct Row {
        const char* name;
        std::vector<double> pressesAfterRegistration;
        int accepted;
    };
    // In the third row 260 is refused, being 60 ms after 200. 320 is accepted, because it is
    // measured from 200 (120 ms) and not from the refused 260. 380 is refused at 60 ms after 320,
    // which leaves 2.
    const std::vector<Row> rows = {
        {"a tap 50 ms after the registration is refused as a whole", {50}, 0},
        {"two taps 80 ms apart: the second is refused", {200, 280}, 1},
        {"a refused press does not move the reference time", {200, 260, 320, 380}, 2},
        {"100 ms after the accepted press is accepted again", {200, 300}, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        wait(1000);
        handled = pressed = 0;
        sound->clearRecord();
        registerButton();
        const double registered = now();
        for (double t : r.pressesAfterRegistration) tapAt(registered, t);
        EXPECT_EQ(handled, r.accepted);
        EXPECT_EQ(pressed, r.accepted);
        EXPECT_EQ(soundsPlayed(), static_cast<std::size_t>(r.accepted));
        EXPECT_DOUBLE_EQ(button->scaleX(), 1) << "every release or roll-out leaves the button at its size";
        // The same button is registered again for the next row, so the old listeners must go or
        // one tap could be counted twice.
        main->myClickManager->removeEventListenerAll(button);
    }
}

TEST_F(ButtonFixture, PressedButtonShrinksWhileItsHitAreaKeepsFullSizeUnderTheFinger) {
    auto hit = registerButton();
    const rt::Rectangle full = hit->getBounds(nullptr);
    EXPECT_NEAR(full.width, 100, 1e-9);
    EXPECT_NEAR(full.height, 50, 1e-9);
    wait(200);
    // Near the edge: on the full button, outside the shrunk drawing.
    press(367, 500);
    wait(1);
    EXPECT_DOUBLE_EQ(button->scaleX(), 0.9);
    EXPECT_DOUBLE_EQ(button->scaleY(), 0.9);
    // The hit area is a child of the button and shrinks with it, so it gets the inverse scale: 100
    // * 0.9 / 0.9 = 100. The press at 367 is 47 from the middle, outside the shrunk half width of
    // 45 but inside the full 50. Without the inverse scale the finger would roll out and the tap
    // would be lost.
    EXPECT_NEAR(hit->scaleX(), 1 / 0.9, 1e-12);
    const rt::Rectangle shrunk = hit->getBounds(nullptr);
    EXPECT_NEAR(shrunk.x, full.x, 1e-9);
    EXPECT_NEAR(shrunk.width, full.width, 1e-9);
    runtime.step(3);  // the runtime re-tests what lies under the still finger
    release(367, 500);
    wait(1);
    EXPECT_EQ(handled, 1);
    EXPECT_DOUBLE_EQ(button->scaleX(), 1);
    EXPECT_DOUBLE_EQ(hit->scaleX(), 1);

    // Other code meddles while it is held; the release puts back the scale of the registration.
    wait(200);
    press(320, 500);
    wait(1);
    button->setScale(0.7);
    release(320, 500);
    wait(1);
    EXPECT_EQ(handled, 2);
    EXPECT_DOUBLE_EQ(button->scaleX(), 1);
}

TEST_F(ButtonFixture, HitAreaTakesTheButtonsUnscaledSizeAndIsPlacedByCentre) {
    struct Row {
        int center;
        double left, top;  // in the button's own coordinates, for a 100 x 50 area
    };
    // 1 centres the area on the origin. 2 and 3 put its right or left edge there, 4 and 5 its top
    // or bottom edge, and 9 its top left corner. For 2 the left edge is 0 - 100 = -100.
    const std::vector<Row> rows = {{1, -50, -25}, {2, -100, -25}, {3, 0, -25}, {4, -50, 0}, {5, -50, -50}, {9, 0, 0}};
    button->setScaleX(2);  // measured in the parent (200 wide), divided by the scale
    for (const auto& r : rows) {
        SCOPED_TRACE(r.center);
        auto hit = buttons().addEventListenerDownUp(button, [](rt::MouseEvent&) {}, 0.9, nullptr, ButtonManager::NO_KEY,
                                                    nullptr, r.center);
        const rt::Rectangle b = hit->getBounds(button.get());
        EXPECT_NEAR(b.x, r.left, 1e-9);
        EXPECT_NEAR(b.y, r.top, 1e-9);
        EXPECT_NEAR(b.width, 100, 1e-9);
        EXPECT_NEAR(b.height, 50, 1e-9);
        // Taken out again so that the next row measures the button with its drawing alone.
        button->removeChild(hit);
    }
}

TEST_F(ButtonFixture, RollOutRestoresWithoutHandlerOrSoundEvenWhenTheFingerComesBack) {
    registerButton();
    wait(200);
    press(320, 500);
    wait(5);
    EXPECT_DOUBLE_EQ(button->scaleX(), 0.9);
    moveTo(600, 1000);
    wait(2);
    EXPECT_DOUBLE_EQ(button->scaleX(), 1);
    // Coming back doesn't revive the press: the roll-out has ended it, so this release counts for
    // nothing.
    moveTo(320, 500);
    release(320, 500);
    wait(5);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(soundsPlayed(), 0u);
}

TEST_F(ButtonFixture, HandlerRunsBeforeTheSoundAndTheSoundIsReadAfterTheHandler) {
    struct Row {
        const char* name;
        std::function<void(ButtonFixture&)> setup;
        std::vector<std::string> played;
    };
    const std::vector<Row> rows = {
        {"never changed: silent", [](ButtonFixture&) {}, {}},
        {"changed after registration", [](ButtonFixture& f) { f.buttons().changeSoundEfect(f.button, "SE_button_ng"); },
         {"SE_button_ng"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        sound->clearRecord();
        buttons().changeSoundEfect(button, "SE_button_ok");  // before the registration: no effect
        // Starts at a number no row expects, so a handler that never ran fails the check for 0.
        std::size_t playedDuringHandler = 99;
        buttons().addEventListenerDownUp(button, [&](rt::MouseEvent&) { playedDuringHandler = soundsPlayed(); }, 0.9);
        r.setup(*this);
        tapAt(now(), 200);
        EXPECT_EQ(playedDuringHandler, 0u);
        EXPECT_EQ(sound->playedNames(), r.played);
        main->myClickManager->removeEventListenerAll(button);
    }
    // A handler that changes its own button's sound changes this very release's sound.
    sound->clearRecord();
    // The sound is looked up only after the handler returns, so the name set in here is the one
    // this release plays.
    buttons().addEventListenerDownUp(button, [this](rt::MouseEvent&) { buttons().changeSoundEfect(button, "SE_lvup"); });
    tapAt(now(), 200);
    EXPECT_EQ(sound->playedNames(), std::vector<std::string>{"SE_lvup"});
}

TEST_F(ButtonFixture, TutorialStopsKeepButtonsFromShrinkingExceptTheMotherButtonUnderTheUpgradeStop) {
    struct Row {
        bool stop, kyouka;
        const char* name;
        bool shrinks;
    };
    // For an ordinary button either stop prevents shrinking. For main_button_mother the kyouka
    // flag decides and wins over the plain stop: with both set it shrinks, with stop alone it
    // doesn't.
    const std::vector<Row> rows = {
        {false, false, "btn", true},
        {true, false, "btn", false},
        {false, true, "btn", false},
        {false, true, "main_button_mother", true},
        {true, true, "main_button_mother", true},
        {true, false, "main_button_mother", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.name) + (r.stop ? " stop" : "") + (r.kyouka ? " kyouka" : ""));
        handled = 0;
        sound->clearRecord();
        button->setName(r.name);
        setTutoStop(r.stop, r.kyouka);
        registerButton();
        wait(200);
        press(320, 500);
        wait(2);
        EXPECT_DOUBLE_EQ(button->scaleX(), r.shrinks ? 0.9 : 1);
        release(320, 500);
        wait(2);
        EXPECT_EQ(handled, 1) << "the handler and the sound run all the same";
        EXPECT_EQ(soundsPlayed(), 1u);
        main->myClickManager->removeEventListenerAll(button);
    }
}

TEST_F(ButtonFixture, ScaleOneKeepsTheSizeAndTheGuard) {
    registerButton(1);
    tapAt(now(), 200);
    // The first tap ended 12 ms after its press, so this press comes 62 ms after the accepted one
    // and is refused even though nothing shrinks at scale 1.
    tapAt(now(), 50);
    EXPECT_EQ(handled, 1);
    EXPECT_DOUBLE_EQ(button->scaleX(), 1);
}

TEST_F(ButtonFixture, RegisteringAgainAddsAHitAreaOnTopResetsTheSoundAndRestartsTheGuard) {
    auto first = registerButton(0.9, "SE_button_ok");
    wait(500);
    button->setScale(1.5);
    // Adds 10 where the first handler adds 1, so the total tells which one ran: 10 means the new
    // one alone, 11 would mean both.
    auto second = buttons().addEventListenerDownUp(button, [this](rt::MouseEvent&) { handled += 10; }, 0.9);
    EXPECT_EQ(button->getChildIndex(second), button->numChildren() - 1);
    // Registering puts the entry back to this name, which stands for no sound being chosen: the
    // "never changed" row above plays nothing.
    EXPECT_EQ(buttons().soundOf(button), "SE_button");
    // More than 500 ms have passed since the first registration, so only the second one can refuse
    // this press.
    tapAt(now(), 50);
    EXPECT_EQ(handled, 0) << "the guard restarted at the second registration";
    tapAt(now(), 200);
    EXPECT_EQ(handled, 10) << "the top hit area takes the press";
    EXPECT_DOUBLE_EQ(button->scaleX(), 1.5) << "the standard scale was read anew";
}

TEST_F(ButtonFixture, ThrowingHandlerLeavesTheButtonRestoredAndSilent) {
    LogCapture logs;
    buttons().addEventListenerDownUp(button, [](rt::MouseEvent&) { throw std::runtime_error("boom"); }, 0.9);
    buttons().changeSoundEfect(button, "SE_button_ok");
    tapAt(now(), 200);
    // The scale is restored even though the handler throws, but the sound, which comes after the
    // handler, is skipped. The error ends up in the log and doesn't reach the test.
    EXPECT_DOUBLE_EQ(button->scaleX(), 1);
    EXPECT_EQ(soundsPlayed(), 0u);
    EXPECT_GE(logs.find("boom"), 0);
}

TEST_F(ButtonFixture, EntriesDoNotKeepAButtonAlive) {
    registerButton();
    std::weak_ptr<rt::MovieClip> weak = button;
    main->myClickManager->removeEventListenerAll(main);
    // The display list and then the fixture's own pointer let go of the button, so an entry that
    // owned it would keep weak from expiring.
    main->removeChild(button);
    button.reset();
    EXPECT_TRUE(weak.expired());
    // The count falls without a call to unregister the button, so entries of dead buttons are not
    // counted.
    EXPECT_EQ(buttons().buttonCount(), 0u);
}

}  // namespace
}  // namespace mofu::test
