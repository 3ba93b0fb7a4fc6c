/*
 * Drives the DataIkouPop popup by tapping named objects in a headless stage and checks which
 * panels show, what the store's data holds and which transfers were started. In the first fixture
 * a fake store keeps each transfer callback, so a request stays open until the test answers it,
 * with 1 for success and 0 for failure. The second fixture puts the real store and client behind
 * the same popup and scripts the HTTP replies. The popup is reached through static functions, so
 * each fixture installs a host in SetUp and must reset it in TearDown. Handlers run a step after
 * their click, which is why taps are followed by h.step().
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/MemoryClipboard.h"
#include "platform/headless/RecordingHttpClient.h"
#include "runtime/KeyboardInput.h"
#include "common/BaseSharedObject.h"
#include "savedata/DataIkouClient.h"
#include "savedata/DataIkouPop.h"
#include "savedata/StoreFixture.h"
#include "support/Harness.h"

namespace mofu::test {
namespace {

// The tests find panels, buttons and captions by path in the loaded library, so both fixtures need
// this option.
Harness::Options withLibrary() {
    Harness::Options o;
    o.loadLibrary = true;
    return o;
}

// A store that keeps the transfer callbacks for the test to answer.
struct FakeStore : BaseSharedObject {
    // Counts the calls whether or not they succeed, so a test can compare it before and after one
    // action.
    int flushes = 0;
    // Callback arguments are the result, then the savekey and the rand_id. Nothing here calls
    // them, so a request is pending until the test does.
    std::vector<std::function<void(int, const std::string&, const std::string&)>> uploads;
    // Each entry holds the key and rand_id as the popup passed them, then the callback to answer
    // with 1 or 0.
    std::vector<std::tuple<std::string, std::string, std::function<void(int)>>> cancels;
    std::vector<std::tuple<std::string, std::string, std::function<void(int)>>> downloads;

    bool flush() override {
        ++flushes;
        // A store waiting for a restart refuses to flush; otherwise the flush succeeds.
        return !torikomiSaikidou;
    }
    void sendSaveData(std::function<void(int, const std::string&, const std::string&)> f) override {
        uploads.push_back(std::move(f));
    }
    void sendSaveCan(const std::string& k, const std::string& r, std::function<void(int)> f) override {
        cancels.emplace_back(k, r, std::move(f));
    }
    void getSaveData(const std::string& k, const std::string& r, std::function<void(int)> f) override {
        downloads.emplace_back(k, r, std::move(f));
    }
};

// Popup on a FakeStore with a host that counts tap registrations. The harness is declared first,
// so it is built before the display objects and destroyed after them.
struct PopFixture : ::testing::Test {
    Harness h{withLibrary()};
    std::shared_ptr<rt::MovieClip> main = std::make_shared<rt::MovieClip>();
    std::shared_ptr<BaseSharedObject> so = std::make_shared<FakeStore>();
    std::shared_ptr<plat::MemoryClipboard> clipboard = std::make_shared<plat::MemoryClipboard>();
    int registrations = 0;

    // The cast is unchecked and holds as long as so keeps the FakeStore it was created with.
    FakeStore& fake() { return static_cast<FakeStore&>(*so); }

    void SetUp() override {
        h.stage().addChild(main);
        DataIkouPop::Host host;
        host.parent = main;
        host.displayWidth = [] { return 640; };
        host.displayHeight = [] { return 1200; };
        host.store = [this] { return so; };
        host.clipboard = clipboard;
        // Counts the registrations, then taps as the click manager does (1 ms after the click).
        host.addTap = [this](const std::shared_ptr<rt::DisplayObject>& object, std::function<void()> handler) {
            ++registrations;
            // The listener is registered with the fixture as its owner, which is the key dropAll
            // uses to remove it again. The handler is deferred by 1 ms, so a click without a
            // following step has no effect yet.
            object->addEventListener(rt::MouseEvent::CLICK,
                                     [handler](rt::Event&) { rt::callLater(1, {}, handler); }, this);
        };
        host.removeTaps = [this](const std::shared_ptr<rt::DisplayObject>& layout) { dropAll(*layout); };
        // Stands for a host that cannot open the contact page; the cancelling test expects the
        // popup to catch and log this.
        host.openContact = [] { throw std::runtime_error("問い合わせを使うには ServerAccessManager が必要。"); };
        DataIkouPop::setHost(host);
    }
    // The host's lambdas capture this fixture, so the static popup has to let go of them before
    // the fixture is destroyed.
    void TearDown() override { DataIkouPop::reset(); }

    // Removes the fixture's listeners from the object and, depth first, from everything below it,
    // since addTap hangs them on single buttons rather than on the layout.
    void dropAll(rt::DisplayObject& object) {
        object.removeEventListeners(this);
        if (auto* c = object.asContainer())
            for (const auto& child : c->children()) dropAll(*child);
    }

    // Shown: the object and every ancestor up to the stage.
    bool shown(std::string_view path) const {
        auto o = h.find(path);
        if (!o) return false;
        // One hidden ancestor is enough to fail. A visible chain that ends without meeting the
        // stage falls through to the last return, so a popup taken off the stage counts as not
        // shown.
        for (const rt::DisplayObject* p = o.get(); p; p = p->parent().get()) {
            if (!p->visible()) return false;
            if (p->asStage()) return true;
        }
        return false;
    }
    // The result says whether the click was delivered, not whether the popup acted on it: taps
    // ignored during a request still return true. The step runs the deferred handler.
    bool tap(std::string_view path) {
        const bool ok = h.tap(path);
        h.step();
        return ok;
    }
    // Sets the text directly and so bypasses the keyboard's filter and length limit, which lets
    // tests enter codes that are too long or contain blanks. ASSERT_TRUE leaves just this helper,
    // not the calling test.
    void type(std::string_view path, const std::string& text) {
        auto field = h.findAs<rt::TextField>(path);
        ASSERT_TRUE(field) << path;
        field->setText(text);
    }
    // Needs an existing instance, so call it after the popup has been created.
    std::shared_ptr<rt::MovieClip> layout() const { return DataIkouPop::instance()->popMc; }
};

TEST_F(PopFixture, ShowingPutsTheLayoutOnTopAndRegistersItsTapsOnce) {
    auto scene = std::make_shared<rt::Sprite>();
    DataIkouPop::show();
    // The scene now covers the popup, so the second show has to raise the layout again without
    // registering its 13 taps a second time.
    main->addChild(scene);
    DataIkouPop::show();
    EXPECT_EQ(registrations, 13);
    EXPECT_TRUE(DataIkouPop::isShown());
    EXPECT_EQ(main->getChildAt(main->numChildren() - 1), layout());
    EXPECT_TRUE(shown("top_in"));
    EXPECT_FALSE(shown("sousin_in"));
    EXPECT_FALSE(shown("tushinchu"));
    EXPECT_FALSE(shown("embeddedFonts"));
    // Captions come from the library.
    EXPECT_EQ(h.text("top_in/okuruBtn/label"), "データを送る");
    EXPECT_EQ(h.text("sousin2_in/send_ok_mc/copyBtn2/label"), "コピー");
    EXPECT_EQ(h.text("jusin_in/ng_mc3/text"), "確認コードは4文字です。");
    // Centred in the display.
    auto top = h.find("top_in");
    // Half of 640 is 320 and half of 1200 is 600. The position is cut to whole pixels: a width of
    // 501 would give 320 - 250.5 = 69.5, so x is 69.
    EXPECT_EQ(top->x(), std::trunc(320 - top->width() / 2));
    EXPECT_EQ(top->y(), std::trunc(600 - top->height() / 2));

    ASSERT_TRUE(tap("top_in/closeBtn"));
    EXPECT_FALSE(DataIkouPop::isShown());
    EXPECT_FALSE(layout()->parent());
    DataIkouPop::show();
    // 13 from the first opening plus 13 from this one; the show in between added none.
    EXPECT_EQ(registrations, 26) << "registered again after a close";
}

TEST_F(PopFixture, AWaitingUploadOpensOnTheSentPanelWithTheStoredCodes) {
    // The mark is a string here and a number in other tests; both forms have to count as a waiting
    // upload.
    so->data["dataikou"] = "1";
    so->data["savekey"] = "ABCDEFGH";
    so->data["rand_id"] = "1234";
    DataIkouPop::show();
    EXPECT_TRUE(shown("sousin2_in"));
    EXPECT_FALSE(shown("top_in"));
    EXPECT_EQ(h.text("sousin2_in/send_ok_mc/savekey_txt"), "ABCDEFGH");
    EXPECT_EQ(h.text("sousin2_in/send_ok_mc/rand_id_txt"), "1234");
    EXPECT_TRUE(shown("sousin2_in/canBtn"));
    EXPECT_FALSE(shown("sousin2_in/ng_mc"));
    EXPECT_FALSE(h.find("sousin2_in/closeBtn")) << "the sent panel cannot be closed";
}

TEST_F(PopFixture, SceneStartsShowItOnlyWhileATransferIsPending) {
    DataIkouPop::sceneStart();
    EXPECT_FALSE(DataIkouPop::instance()) << "nothing pending: not even created";
    so->data["dataikou"] = "1";
    DataIkouPop::sceneStart();
    EXPECT_TRUE(shown("sousin2_in"));
    // With the mark cleared and no restart due, a scene start takes the popup off the stage
    // instead of showing another panel.
    so->data["dataikou"] = 0;
    DataIkouPop::sceneStart();
    EXPECT_FALSE(DataIkouPop::isShown());
    EXPECT_FALSE(layout()->parent());
    // A due restart is enough to show the popup, even with dataikou at 0. The panels are not
    // chosen anew, so the sent panel from before is still the visible one.
    so->torikomiSaikidou = true;
    DataIkouPop::sceneStart();
    EXPECT_TRUE(DataIkouPop::isShown());
    EXPECT_TRUE(shown("sousin2_in")) << "the panels stay as they were";
}

TEST_F(PopFixture, SendingShowsTheCodesAndMarksTheWaitingUpload) {
    // An old key is put in so that the later check for an empty savekey proves that starting a
    // send erases it.
    so->data["savekey"] = "OLDOLDOL";
    DataIkouPop::show();
    ASSERT_TRUE(tap("top_in/okuruBtn"));
    EXPECT_TRUE(shown("sousin_in"));
    EXPECT_FALSE(shown("sousin_in/ng_mc"));
    ASSERT_TRUE(tap("sousin_in/sendBtn"));
    EXPECT_TRUE(shown("tushinchu"));
    EXPECT_TRUE(h.log().contains("[DataIkouPop] データ送信します"));
    EXPECT_EQ(so->data.get("dataikou").toInt(), 0);
    EXPECT_EQ(so->data.get("savekey").toString(), "");
    ASSERT_EQ(fake().uploads.size(), 1u);

    // A failure keeps the send panel with its notice.
    fake().uploads[0](0, "", "");
    EXPECT_FALSE(shown("tushinchu"));
    EXPECT_TRUE(shown("sousin_in/ng_mc"));
    EXPECT_EQ(so->data.get("dataikou").toInt(), 0);

    ASSERT_TRUE(tap("sousin_in/sendBtn"));
    EXPECT_FALSE(shown("sousin_in/ng_mc"));
    ASSERT_EQ(fake().uploads.size(), 2u);
    // Taken after the second send has started, so the expected increase of 1 belongs to the
    // success callback alone.
    const int flushes = fake().flushes;
    fake().uploads[1](1, "QWERTYUI", "5678");
    EXPECT_TRUE(shown("sousin2_in"));
    EXPECT_FALSE(shown("sousin_in"));
    EXPECT_FALSE(shown("tushinchu"));
    EXPECT_EQ(h.text("sousin2_in/send_ok_mc/savekey_txt"), "QWERTYUI");
    EXPECT_EQ(h.text("sousin2_in/send_ok_mc/rand_id_txt"), "5678");
    EXPECT_EQ(so->data.get("dataikou").toInt(), 1);
    EXPECT_EQ(fake().flushes, flushes + 1);
}

// While a request is open, taps on the send, close and receive buttons must do nothing; once it is
// answered, they work again.
TEST_F(PopFixture, ATapDuringARequestIsIgnored) {
    DataIkouPop::show();
    ASSERT_TRUE(tap("top_in/okuruBtn"));
    ASSERT_TRUE(tap("sousin_in/sendBtn"));
    // What the upload wrote meanwhile must survive a second tap.
    so->data["savekey"] = "ISSUEDIS";
    ASSERT_TRUE(tap("sousin_in/sendBtn"));
    ASSERT_TRUE(tap("sousin_in/closeBtn"));
    ASSERT_EQ(fake().uploads.size(), 1u);
    EXPECT_EQ(so->data.get("savekey").toString(), "ISSUEDIS");
    EXPECT_TRUE(DataIkouPop::isShown());

    fake().uploads[0](0, "", "");
    ASSERT_TRUE(tap("sousin_in/closeBtn"));
    DataIkouPop::show();
    ASSERT_TRUE(tap("top_in/torikomuBtn"));
    type("input_mc/savekey_txt", "ABCDEFGH");
    type("input_mc/rand_id_txt", "1234");
    ASSERT_TRUE(tap("jusin_in/jusinBtn"));
    ASSERT_TRUE(tap("jusin_in/jusinBtn"));
    ASSERT_TRUE(tap("input_mc/haritukeBtn"));
    EXPECT_EQ(fake().downloads.size(), 1u);

    // A scene start while the request runs leaves the panels as they are.
    DataIkouPop::show();
    EXPECT_TRUE(shown("tushinchu"));
    EXPECT_TRUE(shown("jusin_in"));
}

// Runs through pairs of entries and expects a notice for each code whose trimmed length is wrong,
// and a download when both are right.
TEST_F(PopFixture, TheReceiveCheckJudgesTrimmedCodesOfEightAndFourCharacters) {
    struct Case {
        const char* key;
        const char* rand;
        bool keyNotice;
        bool randNotice;
        const char* sentKey;  // null: nothing sent
        const char* sentRand;
    };
    // Lengths are exact and counted in characters after trimming: nine letters fail, eight spaces
    // trim to nothing and fail, and tabs and the ideographic space U+3000 are trimmed too. The
    // kana key is 24 bytes in UTF-8 but 8 characters, so it passes, as do the four full-width
    // digits.
    const Case cases[] = {
        {"", "", true, true, nullptr, nullptr},
        {"", "1234", true, false, nullptr, nullptr},
        {"ABCDEFGHI", "1234", true, false, nullptr, nullptr},
        {"ABCDEFGH", "123", false, true, nullptr, nullptr},
        {"        ", "1234", true, false, nullptr, nullptr},
        {"  ABCDEFGH \t", "\u30001234 ", false, false, "ABCDEFGH", "1234"},
        {"あいうえおかきく", "１２３４", false, false, "あいうえおかきく", "１２３４"},
    };
    DataIkouPop::show();
    ASSERT_TRUE(tap("top_in/torikomuBtn"));
    for (const auto& c : cases) {
        // Downloads pile up over the cases, so each case is judged by the change in the count.
        const std::size_t before = fake().downloads.size();
        type("input_mc/savekey_txt", c.key);
        type("input_mc/rand_id_txt", c.rand);
        ASSERT_TRUE(tap("jusin_in/jusinBtn"));
        EXPECT_EQ(shown("jusin_in/ng_mc2"), c.keyNotice) << c.key << " / " << c.rand;
        EXPECT_EQ(shown("jusin_in/ng_mc3"), c.randNotice) << c.key << " / " << c.rand;
        if (!c.sentKey) {
            EXPECT_EQ(fake().downloads.size(), before) << c.key << " / " << c.rand;
            continue;
        }
        ASSERT_EQ(fake().downloads.size(), before + 1);
        EXPECT_EQ(std::get<0>(fake().downloads.back()), c.sentKey);
        EXPECT_EQ(std::get<1>(fake().downloads.back()), c.sentRand);
        EXPECT_TRUE(shown("tushinchu"));
        // Answering with a failure also ends the request; left open, it would make the popup
        // ignore the next case's tap.
        std::get<2>(fake().downloads.back())(0);
        EXPECT_TRUE(shown("jusin_in/ng_mc"));
        EXPECT_FALSE(shown("jusin_in/ng_saikidou"));
        // Trimming applies to what is sent; the field keeps the text as entered, blanks included.
        EXPECT_EQ(h.text("input_mc/savekey_txt"), c.key) << "the entries stay for another try";
    }
}

TEST_F(PopFixture, ReceiveResults) {
    DataIkouPop::show();
    ASSERT_TRUE(tap("top_in/torikomuBtn"));
    type("input_mc/savekey_txt", "ABCDEFGH");
    type("input_mc/rand_id_txt", "1234");

    // A failure that left the store closed says that a restart is needed.
    ASSERT_TRUE(tap("jusin_in/jusinBtn"));
    // Set before the callback is answered, because the popup looks at this flag when the failure
    // arrives to decide on the restart notice.
    so->torikomiSaikidou = true;
    std::get<2>(fake().downloads.at(0))(0);
    EXPECT_TRUE(shown("jusin_in/ng_mc"));
    EXPECT_TRUE(shown("jusin_in/ng_saikidou"));
    so->torikomiSaikidou = false;

    ASSERT_TRUE(tap("jusin_in/jusinBtn"));
    EXPECT_FALSE(shown("jusin_in/ng_mc"));
    so->torikomiSaikidou = true;
    std::get<2>(fake().downloads.at(1))(1);
    EXPECT_TRUE(shown("jusin2_in"));
    EXPECT_FALSE(shown("jusin_in"));
    EXPECT_FALSE(shown("tushinchu"));

    // Every later scene start brings it back on top as it was.
    main->addChild(std::make_shared<rt::Sprite>());
    DataIkouPop::show();
    EXPECT_EQ(main->getChildAt(main->numChildren() - 1), layout());
    EXPECT_TRUE(shown("jusin2_in"));
}

TEST_F(PopFixture, CopyPasteAndTheCopiedNotice) {
    so->data["dataikou"] = 1;
    so->data["savekey"] = "STOREDKY";
    so->data["rand_id"] = "4321";
    DataIkouPop::show();
    // The field is made to differ from the store, so the clipboard check proves that copying takes
    // the stored code and not the displayed text.
    h.findAs<rt::TextField>("send_ok_mc/savekey_txt")->setText("SHOWN");
    EXPECT_FALSE(shown("send_ok_mc/copyMC"));
    ASSERT_TRUE(tap("send_ok_mc/copyBtn"));
    EXPECT_EQ(clipboard->getText(), "STOREDKY");
    EXPECT_TRUE(shown("send_ok_mc/copyMC"));
    ASSERT_TRUE(tap("send_ok_mc/copyBtn2"));
    EXPECT_EQ(clipboard->getText(), "4321");
    // Enough steps for the notice's animation to end; it must be hidden and back on frame 1, ready
    // for the next copy.
    h.step(25);
    EXPECT_FALSE(shown("send_ok_mc/copyMC")) << "hidden again after its animation";
    EXPECT_EQ(h.findAs<rt::MovieClip>("send_ok_mc/copyMC")->currentFrame(), 1);

    so->data["dataikou"] = 0;
    DataIkouPop::show();
    ASSERT_TRUE(tap("top_in/torikomuBtn"));
    type("input_mc/savekey_txt", "TYPED");
    clipboard->clear();
    ASSERT_TRUE(tap("input_mc/haritukeBtn"));
    EXPECT_EQ(h.text("input_mc/savekey_txt"), "TYPED") << "an empty clipboard leaves the field";
    clipboard->setText("PASTED12");
    ASSERT_TRUE(tap("input_mc/haritukeBtn"));
    // The paste button puts all 8 characters into the rand_id field as well. The four-character
    // cut applies to keyboard input, and the receive check judges the length later.
    ASSERT_TRUE(tap("input_mc/haritukeBtn2"));
    EXPECT_EQ(h.text("input_mc/savekey_txt"), "PASTED12");
    EXPECT_EQ(h.text("input_mc/rand_id_txt"), "PASTED12");
}

TEST_F(PopFixture, TheCodeFieldsTakeTheKeyboardUpToTheirLengthWithoutBlanks) {
    // Returns whether a focused field took the text, which is how the test sees focus being absent
    // or lost.
    auto typed = [this](const std::string& text) {
        plat::InputEvent e;
        e.kind = plat::InputKind::TextInput;
        e.text = text;
        return rt::deliverKeyboard(h.runtime(), e, clipboard.get());
    };
    plat::InputEvent paste;
    paste.kind = plat::InputKind::KeyDown;
    paste.keyCode = 86;
    paste.ctrl = true;

    DataIkouPop::show();
    ASSERT_TRUE(tap("top_in/torikomuBtn"));
    EXPECT_FALSE(typed("x")) << "no field has the focus yet";
    ASSERT_TRUE(tap("input_mc/savekey_txt"));
    // The space, the bar and U+3000 are dropped first, leaving abCDEFGHIJ, which is then cut to 8
    // characters. Cutting before filtering would give a shorter code.
    EXPECT_TRUE(typed(" ab|CD\u3000EFGHIJ"));
    EXPECT_EQ(h.text("input_mc/savekey_txt"), "abCDEFGH");
    ASSERT_TRUE(tap("input_mc/rand_id_txt"));
    // Without its blanks and line break this is 12345, cut to 1234, so a keyboard paste follows
    // the same rules as typing.
    clipboard->setText(" 12 345\n");
    EXPECT_TRUE(rt::deliverKeyboard(h.runtime(), paste, clipboard.get()));
    EXPECT_EQ(h.text("input_mc/rand_id_txt"), "1234");
    ASSERT_TRUE(tap("jusin_in/jusinBtn"));
    ASSERT_EQ(fake().downloads.size(), 1u);
    EXPECT_EQ(std::get<0>(fake().downloads[0]), "abCDEFGH");
    EXPECT_EQ(std::get<1>(fake().downloads[0]), "1234");

    // Closed, the popup's fields take no more typing.
    std::get<2>(fake().downloads[0])(0);
    ASSERT_TRUE(tap("input_mc/rand_id_txt"));
    ASSERT_TRUE(tap("jusin_in/closeBtn"));
    EXPECT_FALSE(typed("9"));
}

TEST_F(PopFixture, CancellingTheUpload) {
    so->data["dataikou"] = 1;
    so->data["savekey"] = "ABCDEFGH";
    so->data["rand_id"] = "1234";
    DataIkouPop::show();
    ASSERT_TRUE(tap("sousin2_in/canBtn"));
    ASSERT_EQ(fake().cancels.size(), 1u);
    EXPECT_EQ(std::get<0>(fake().cancels[0]), "ABCDEFGH");
    EXPECT_EQ(std::get<1>(fake().cancels[0]), "1234");
    // A failed cancel leaves the upload waiting: the mark stays 1 and the panel stays, so the same
    // button can be tried again.
    std::get<2>(fake().cancels[0])(0);
    EXPECT_TRUE(shown("sousin2_in/ng_mc"));
    EXPECT_EQ(so->data.get("dataikou").toInt(), 1);

    ASSERT_TRUE(tap("sousin2_in/canBtn"));
    // A successful cancel clears the mark and the key and returns to the send panel, ready for a
    // new upload.
    std::get<2>(fake().cancels.at(1))(1);
    EXPECT_TRUE(h.log().contains("[DataIkouPop] データ送信キャンセル"));
    EXPECT_EQ(so->data.get("dataikou").toInt(), 0);
    EXPECT_EQ(so->data.get("savekey").toString(), "");
    EXPECT_TRUE(shown("sousin_in"));
    EXPECT_TRUE(shown("sousin_in/sendBtn"));
    EXPECT_FALSE(shown("sousin_in/ng_mc"));

    // The contact button opens nothing; the error it raises is logged and goes no further.
    so->data["dataikou"] = 1;
    DataIkouPop::show();
    ASSERT_TRUE(tap("sousin2_in/contactButton"));
    EXPECT_TRUE(shown("sousin2_in"));
    EXPECT_TRUE(h.log().contains("[DataIkouPop] <WARNING> openContact() @ 問い合わせを使うには ServerAccessManager が必要。"));
}

// ---- the real store and transfer client behind the popup

struct PopOnTheStore : StoreFixture {
    Harness h{withLibrary()};
    std::shared_ptr<rt::MovieClip> main = std::make_shared<rt::MovieClip>();
    std::shared_ptr<plat::RecordingHttpClient> http = std::make_shared<plat::RecordingHttpClient>();
    std::shared_ptr<MySqlLite> store;

    void SetUp() override {
        StoreFixture::SetUp();
        desktop = true;
        DataIkouClient::setEnvironment({http, "game.example"});
        store = open();
        h.stage().addChild(main);
        DataIkouPop::Host host;
        host.parent = main;
        host.displayWidth = [] { return 640; };
        host.displayHeight = [] { return 1120; };
        // Reads the member at each call, so the popup gets whichever store the fixture holds at
        // that moment.
        host.store = [this] { return std::static_pointer_cast<BaseSharedObject>(store); };
        host.clipboard = std::make_shared<plat::MemoryClipboard>();
        DataIkouPop::setHost(host);
    }
    void TearDown() override {
        // The popup goes first because its host reads store, then the store, then the client
        // environment, and the base fixture last, the reverse of SetUp.
        DataIkouPop::reset();
        store.reset();
        DataIkouClient::resetEnvironment();
        StoreFixture::TearDown();
    }
};

TEST_F(PopOnTheStore, CodesAreShownAfterSendingAndTheMarkSurvivesARestart) {
    // Both requests of a send get the same codes back; any other address returns nullopt, so it
    // has no scripted reply.
    http->setScript([](const plat::HttpRequest& r) -> std::optional<plat::HttpResult> {
        if (r.url.find("get_savekey.php") != std::string::npos)
            return plat::HttpResult::reply(200, "res_stat=ok&savekey=AAAABBBB&rand_id=1111");
        if (r.url.find("save_json.php") != std::string::npos)
            return plat::HttpResult::reply(200, "res_stat=ok&savekey=AAAABBBB&rand_id=1111");
        return std::nullopt;
    });
    DataIkouPop::show();
    ASSERT_TRUE(h.tap("top_in/okuruBtn"));
    h.step();
    ASSERT_TRUE(h.tap("sousin_in/sendBtn"));
    // A send makes two requests, one for the key and one for the data, so it needs several steps
    // before the codes are on screen.
    h.step(3);
    EXPECT_EQ(h.text("send_ok_mc/savekey_txt"), "AAAABBBB");
    EXPECT_EQ(h.text("send_ok_mc/rand_id_txt"), "1111");
    ASSERT_EQ(http->requests().size(), 2u);
    // A find result of 0 means the address starts with this text; what follows xram= is left
    // unchecked.
    EXPECT_EQ(http->requests()[0].request.url.find("https://game.example/ikou_ver2/get_savekey.php??xram="), 0u);

    // The next process shows the sent panel straight away.
    DataIkouPop::reset();
    store.reset();
    store = restart();
    EXPECT_EQ(store->data.get("dataikou").toInt(), 1);
    EXPECT_EQ(store->data.get("savekey").toString(), "AAAABBBB");
}

}  // namespace
}  // namespace mofu::test
