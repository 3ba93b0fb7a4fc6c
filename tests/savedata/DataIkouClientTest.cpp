/*
 * Drives the store's upload, cancel and download of a save against a loopback HTTPS server and
 * checks callback results, requests sent and database rows on disk. TransferFixture opens a store
 * with a known save; a test scripts the server's answers, starts an operation, then pumps the
 * runtime and the HTTP client until the callback has run. Received databases are built with real
 * SQLite connections by Build functions, which the parameter tables for failed downloads and for
 * unusual databases reuse. A refused download must leave the live file byte for byte as it was and
 * the store writable, while an installed one blocks further flushes until a restart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kilnkit/utility/Base64.h"
#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/UrlCoding.h"
#include "savedata/DataIkouClient.h"
#include "savedata/SaveTable.h"
#include "savedata/StoreFixture.h"
#include "savedata/Pump.h"
#include "support/HostileSaves.h"

namespace mofu::test {
namespace {

using namespace std::chrono_literals;
using Build = std::function<void(plat::SqliteConnection&)>;

// The double spaces matter if this is compared with an installed file: SQLite keeps the text of a
// CREATE TABLE as written, and HostileSaves expects this same spacing in sqlite_master.
constexpr const char* kTable =
    "CREATE TABLE etc_data_mofu (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC));";

// A database file as another device would send it, built by `build` on a fresh connection.
std::string makeDatabase(const plat::HeadlessFiles& files, const Build& build) {
    // The counter gives each call its own path, so a second database in one test does not open the
    // first one's file and fail on CREATE TABLE.
    static int n = 0;
    const std::string path = files.root() + "/made" + std::to_string(++n) + ".db";
    {
        // The inner scope ends the connection before the file is read back, so the bytes returned
        // are those of a closed database.
        auto c = plat::SqliteConnection::open(path, plat::OpenMode::Create);
        if (!c) throw std::runtime_error("the database could not be created");
        build(*c);
    }
    // A failed read gives an empty string instead of an error. HostileSaves guards against that by
    // asserting on the size.
    return files.readAll(path).value_or("");
}

// The default savekey is the code that download() asks for, so sender() alone builds a save that
// passes the checks. extraSql runs last and can therefore alter or delete the rows inserted before
// it.
Build sender(const std::string& extraSql = "", const std::string& savekey = "ABCDEFGH") {
    // The strings are captured by value because the parameter tables keep the Build long after
    // sender() has returned. A failing ASSERT leaves just this lambda; makeDatabase still goes on
    // and returns whatever was written.
    return [=](plat::SqliteConnection& c) {
        ASSERT_TRUE(c.exec(kTable).ok());
        ASSERT_TRUE(c.query("INSERT INTO etc_data_mofu VALUES ('savekey', ?, 'P'), ('rand_id', '1234', 'P'),"
                            " ('money', '777', 'P'), ('bk_user_id', 'sendersendersend', 'P')",
                            {savekey})
                        .ok());
        if (!extraSql.empty()) {
            ASSERT_TRUE(c.exec(extraSql).ok()) << extraSql;
        }
    };
}

// Base64 text can hold '+', '/' and '=', and a form decoder would turn a bare '+' into a space, so
// the text is form-encoded on top. The savekey here is the reply's field and is independent of the
// savekey row inside the database.
std::string getReply(const std::string& database, const std::string& savekey = "ABCDEFGH") {
    return "res_stat=ok&savekey=" + savekey + "&rand_id=1234&jsonStr=" +
           UrlCoding::formEncodeComponent(Base64::encode(database));
}

// Members are initialised in the order they are declared, so server has to stay above curl, which
// is built from it.
struct TransferFixture : StoreFixture {
    rt::Runtime runtime;
    LoopbackServer server{LoopbackServer::Scheme::Https};
    std::shared_ptr<plat::CurlHttpClient> curl = trustingClient(server);
    std::shared_ptr<MySqlLite> so;

    // The base SetUp runs first and the client's environment is set before a store exists. The
    // flush puts money = 5 on disk, the value that the failure tests look for afterwards to show
    // that the old save survived.
    void SetUp() override {
        StoreFixture::SetUp();
        DataIkouClient::setEnvironment({curl, server.host()});
        desktop = true;
        so = open();
        so->data["money"] = 5;
        so->data["bk_user_id"] = "meMEmeMEmeMEmeME";
        ASSERT_TRUE(so->flush());
    }
    // The log is printed only when the test failed. The store is released before the environment
    // is reset and before the base fixture tears down, so it does not outlive what it was opened
    // with.
    void TearDown() override {
        if (HasFailure()) for (const auto& l : logs.lines()) std::cerr << l << "\n";
        so.reset();
        DataIkouClient::resetEnvironment();
        Random::reset();
        StoreFixture::TearDown();
    }

    // Returns false when done() does not come true in time, so callers wrap it in ASSERT_TRUE or
    // EXPECT_TRUE.
    bool pump(const std::function<bool()>& done) { return pumpUntil(runtime, *curl, done); }
    // A little more of the loop, for anything that should not happen.
    void settle() {
        // This runs on the real clock, for about 60 ms in waits of up to 5 ms. Without it a second
        // call of a callback would go unnoticed, since pump() stops as soon as the first one
        // arrives.
        const auto end = std::chrono::steady_clock::now() + 60ms;
        while (std::chrono::steady_clock::now() < end) {
            curl->waitForActivity(5ms);
            runtime.pump();
        }
    }
    // Lets the game clock pass the request time-out once `requests` requests have reached the server.
    void timeOutAfter(std::size_t requests) {
        // The wait comes first so that the time-out hits the intended request: with 2, save_get
        // has been answered and save_check has reached the server before the clock jumps.
        // Advancing the runtime's clock spares the test the real waiting time.
        ASSERT_TRUE(pump([&] { return server.requestCount() >= requests; }));
        runtime.advance(MyHTTP::TIMEOUT_MS);
    }

    // Returns every result the callback received, so comparing with {0} or {1} checks the outcome
    // and also that it was reported exactly once. If the callback never runs, the list is empty
    // and that comparison fails too.
    std::vector<int> download(std::optional<std::size_t> timeoutAt = std::nullopt) {
        std::vector<int> calls;
        so->getSaveData("ABCDEFGH", "1234", [&](int ok) { calls.push_back(ok); });
        if (timeoutAt) timeOutAfter(*timeoutAt);
        EXPECT_TRUE(pump([&] { return !calls.empty(); }));
        settle();
        return calls;
    }

    // After an install torikomiSaikidou is set and flush() returns false, so a store that wrongly
    // believes it has imported something fails here. The value is read back from the file, not
    // from memory.
    void expectStoreWritable() {
        EXPECT_FALSE(so->torikomiSaikidou);
        so->data["after"] = "written";
        EXPECT_TRUE(so->flush());
        EXPECT_EQ(rows()["after"].value, "written");
    }
};

// ---- upload

TEST_F(TransferFixture, UploadSendsTheBackupTakenAfterTheIssuedCodes) {
    // The two replies carry different codes on purpose: the callback must get those of save_json,
    // while the store keeps those of get_savekey. With equal codes a mix-up would not show.
    server.answer("/ikou_ver2/get_savekey.php", LoopbackReply::text("res_stat=ok&savekey=AAAABBBB&rand_id=1111"));
    server.answer("/ikou_ver2/save_json.php", LoopbackReply::text("res_stat=ok&savekey=CCCCDDDD&rand_id=2222"));
    std::vector<std::tuple<int, std::string, std::string>> calls;
    so->sendSaveData([&](int ok, const std::string& k, const std::string& r) { calls.emplace_back(ok, k, r); });
    ASSERT_TRUE(pump([&] { return !calls.empty(); }));
    settle();

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_tuple(1, std::string("CCCCDDDD"), std::string("2222")));
    EXPECT_EQ(so->data.get("savekey").toString(), "AAAABBBB");
    EXPECT_EQ(so->data.get("rand_id").toString(), "1111");
    EXPECT_EQ(rows()["savekey"].value, "AAAABBBB");

    const auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].path, "/ikou_ver2/get_savekey.php");
    // rfind with position 0 tests for a prefix; what follows "xram=" is left unchecked.
    EXPECT_EQ(reqs[0].rawQuery.rfind("?xram=", 0), 0u) << reqs[0].target;
    EXPECT_EQ(reqs[0].form, (Pairs{{"app_id", "252"}, {"bk_user_id", "meMEmeMEmeMEmeME"}}));
    EXPECT_EQ(reqs[1].path, "/ikou_ver2/save_json.php");
    EXPECT_EQ(reqs[1].rawQuery.rfind("?xram=", 0), 0u);
    ASSERT_EQ(reqs[1].form.size(), 4u);
    EXPECT_EQ(reqs[1].form[0].first, "jsonStr");
    // jsonStr is compared separately because it holds a whole database. The remaining fields must
    // match in value and in order, and they carry the codes issued by the first request.
    EXPECT_EQ((Pairs{reqs[1].form.begin() + 1, reqs[1].form.end()}),
              (Pairs{{"savekey", "AAAABBBB"}, {"rand_id", "1111"}, {"app_id", "252"}}));

    // The uploaded file is a sound save whose "savekey" row holds the issued code.
    auto bytes = Base64::decode(reqs[1].form[0].second);
    ASSERT_TRUE(bytes);
    const std::string path = files->root() + "/uploaded.db";
    ASSERT_TRUE(files->writeAtomic(path, std::string(bytes->begin(), bytes->end())));
    EXPECT_EQ(DataIkouClient::checkReceived(path, "etc_data_mofu", "AAAABBBB"), std::nullopt);
    EXPECT_EQ(rowsOf(path)["money"].value, "5");
}

TEST_F(TransferFixture, UploadMakesAUserIdOnceAndFailsCleanly) {
    // An empty id makes the upload create one, and the old savekey shows that stale codes are
    // cleared from the file when the new request fails.
    so->data["bk_user_id"] = "";
    so->data["savekey"] = "OLDOLDOL";
    ASSERT_TRUE(so->flush());
    // The body is a perfectly good reply, so the status 500 alone has to turn the upload into a
    // failure.
    server.answer("/ikou_ver2/get_savekey.php", LoopbackReply::text("res_stat=ok&savekey=AAAABBBB&rand_id=1111", 500));
    std::vector<std::tuple<int, std::string, std::string>> calls;
    so->sendSaveData([&](int ok, const std::string& k, const std::string& r) { calls.emplace_back(ok, k, r); });
    ASSERT_TRUE(pump([&] { return !calls.empty(); }));
    settle();

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_tuple(0, std::string(), std::string()));
    EXPECT_EQ(rows()["savekey"].value, "");
    EXPECT_EQ(rows()["rand_id"].value, "");
    // The id is read from disk, which shows that it was saved even though the upload failed. It
    // has 16 letters and equals the one that was sent.
    const std::string id = rows()["bk_user_id"].value.value_or("");
    ASSERT_EQ(id.size(), 16u);
    for (char c : id) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << id;
    EXPECT_EQ(server.requests().at(0).formValue("bk_user_id"), id);
    // One request means that save_json was not tried after get_savekey failed.
    EXPECT_EQ(server.requestCount(), 1u);

    // A second upload sends the same id.
    calls.clear();
    so->sendSaveData([&](int ok, const std::string& k, const std::string& r) { calls.emplace_back(ok, k, r); });
    ASSERT_TRUE(pump([&] { return !calls.empty(); }));
    // Requests are not cleared between the two uploads, so index 1 is the first request of the
    // second upload.
    EXPECT_EQ(server.requests().at(1).formValue("bk_user_id"), id);
}

TEST_F(TransferFixture, UploadWithBrokenSaveJsonReplyReportsFailureAndKeepsTheIssuedCodes) {
    // Only the second step breaks here. The issued codes are already stored by then and must stay
    // in the file, unlike in the test above, where no codes were accepted.
    server.answer("/ikou_ver2/get_savekey.php", LoopbackReply::text("res_stat=ok&savekey=AAAABBBB&rand_id=1111"));
    server.answer("/ikou_ver2/save_json.php", LoopbackReply::garbage());
    std::vector<int> calls;
    so->sendSaveData([&](int ok, const std::string&, const std::string&) { calls.push_back(ok); });
    ASSERT_TRUE(pump([&] { return !calls.empty(); }));
    settle();
    EXPECT_EQ(calls, std::vector<int>{0});
    EXPECT_EQ(rows()["savekey"].value, "AAAABBBB");
}

// ---- cancel

TEST_F(TransferFixture, CancelSendsTheCodesAndReportsOnceEvenWhenTheCallbackThrows) {
    server.answer("/ikou_ver2/save_can.php", LoopbackReply::text("res_stat=ok"));
    std::vector<int> calls;
    // The result is recorded before the throw, so a store that reacted to the exception by calling
    // back again would leave two entries. The exception must end up in the log and not escape
    // through the pump.
    so->sendSaveCan("AAAABBBB", "1111", [&](int ok) {
        calls.push_back(ok);
        throw std::runtime_error("popup gone");
    });
    ASSERT_TRUE(pump([&] { return !calls.empty(); }));
    settle();
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_GE(logs.find("popup gone"), 0);
    const auto req = server.requests().at(0);
    EXPECT_EQ(req.path, "/ikou_ver2/save_can.php");
    EXPECT_EQ(req.rawQuery.rfind("?xram=", 0), 0u);
    EXPECT_EQ(req.form, (Pairs{{"savekey", "AAAABBBB"}, {"rand_id", "1111"}, {"app_id", "252"}}));

    server.answer("/ikou_ver2/save_can.php", LoopbackReply::text("res_stat=ng"));
    calls.clear();
    so->sendSaveCan("AAAABBBB", "1111", [&](int ok) { calls.push_back(ok); });
    ASSERT_TRUE(pump([&] { return !calls.empty(); }));
    settle();
    EXPECT_EQ(calls, std::vector<int>{0});
}

// ---- download

TEST_F(TransferFixture, UploadThenDownloadOnAnotherDeviceInstallsTheSave) {
    server.answer("/ikou_ver2/get_savekey.php", LoopbackReply::text("res_stat=ok&savekey=AAAABBBB&rand_id=1111"));
    server.answer("/ikou_ver2/save_json.php", LoopbackReply::text("res_stat=ok&savekey=AAAABBBB&rand_id=1111"));
    so->data["money"] = 123456;
    ASSERT_TRUE(so->flush());
    // -1 stands for "not called yet", which lets the pump tell a reported failure (0) from no
    // report at all.
    int sent = -1;
    so->sendSaveData([&](int ok, const std::string&, const std::string&) { sent = ok; });
    ASSERT_TRUE(pump([&] { return sent >= 0; }));
    ASSERT_EQ(sent, 1);
    const std::string jsonStr = server.requests().at(1).formValue("jsonStr").value_or("");

    // The receiving device, on its own folder.
    so.reset();
    files = std::make_shared<plat::HeadlessFiles>();
    so = open();
    so->data["money"] = 1;
    ASSERT_TRUE(so->flush());
    // Clearing the list lets the download's requests be checked from index 0.
    server.clearRequests();
    // formValue returned the decoded text, so it has to be form-encoded again before it goes into
    // a reply.
    server.answer("/ikou_ver2/save_get.php",
                  LoopbackReply::text("res_stat=ok&savekey=AAAABBBB&rand_id=1111&jsonStr=" +
                                      UrlCoding::formEncodeComponent(jsonStr)));
    server.answer("/ikou_ver2/save_check.php", LoopbackReply::text("res_stat=ok"));
    // The finishing request is not awaited.
    server.answer("/ikou_ver2/save_comp.php", LoopbackReply::text("res_stat=ok").after(2s));

    std::vector<int> calls;
    so->getSaveData("AAAABBBB", "1111", [&](int ok) { calls.push_back(ok); });
    ASSERT_TRUE(pump([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<int>{1});
    // From here the file on disk is newer than the data in memory. flush() must refuse, otherwise
    // money = 2 would overwrite the received 123456.
    EXPECT_TRUE(so->torikomiSaikidou);
    so->data["money"] = 2;
    EXPECT_FALSE(so->flush());
    EXPECT_EQ(rows()["money"].value, "123456");
    EXPECT_FALSE(files->exists(files->storagePath("mofuDB.dbtmp")));

    // save_comp is counted when it arrives, so this does not wait for its delayed answer.
    ASSERT_TRUE(pump([&] { return server.requestCount() >= 3; }));
    const auto reqs = server.requests();
    EXPECT_EQ(reqs[0].path, "/ikou_ver2/save_get.php");
    // This path's query starts with "xram=" directly, whereas the other paths have one more
    // question mark in front. The difference is part of what the test pins down.
    EXPECT_EQ(reqs[0].rawQuery.rfind("xram=", 0), 0u) << reqs[0].target;
    EXPECT_EQ(reqs[0].form, (Pairs{{"savekey", "AAAABBBB"}, {"rand_id", "1111"}, {"app_id", "252"}}));
    EXPECT_EQ(reqs[1].path, "/ikou_ver2/save_check.php");
    EXPECT_EQ(reqs[1].rawQuery.rfind("?xram=", 0), 0u);
    // The check request sends back the same jsonStr that save_get delivered.
    EXPECT_EQ(reqs[1].form,
              (Pairs{{"jsonStr", jsonStr}, {"savekey", "AAAABBBB"}, {"rand_id", "1111"}, {"app_id", "252"}}));
    EXPECT_EQ(reqs[2].path, "/ikou_ver2/save_comp.php");
    EXPECT_EQ(reqs[2].rawQuery.rfind("?xram=", 0), 0u);
    EXPECT_EQ(reqs[2].form, (Pairs{{"savekey", "AAAABBBB"}, {"rand_id", "1111"}, {"app_id", "252"}}));
    settle();
    EXPECT_EQ(calls.size(), 1u);

    // The next start runs on the received save.
    so.reset();
    so = restart();
    EXPECT_EQ(so->data.get("money").toInt(), 123456);
    // The receiving store never set an id in this test, so this value can only have come with the
    // received save.
    EXPECT_EQ(so->data.get("bk_user_id").toString(), "meMEmeMEmeMEmeME");
}

struct FailedDownload {
    // Leaving out the last argument means that no time-out is forced and the game clock is not
    // advanced by the test.
    FailedDownload(const char* n, std::function<void(TransferFixture&)> s,
                   std::optional<std::size_t> t = std::nullopt)
        : name(n), script(std::move(s)), timeoutAt(t) {}
    const char* name;
    std::function<void(TransferFixture&)> script;
    // Time out once this many requests have reached the server.
    std::optional<std::size_t> timeoutAt;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// raw bytes.
void PrintTo(const FailedDownload& f, std::ostream* os) { *os << f.name; }

struct DownloadFailures : TransferFixture, ::testing::WithParamInterface<FailedDownload> {};

// Also answers save_check with ok, so a case that passes just a database is refused for that
// database and not for a missing answer. Cases that need another answer must set it after this
// call. save_comp gets none, since a failed download must not request it.
void serveDatabase(TransferFixture& t, const Build& build, const std::string& savekey = "ABCDEFGH") {
    t.server.answer("/ikou_ver2/save_get.php", LoopbackReply::text(getReply(makeDatabase(*t.files, build), savekey)));
    t.server.answer("/ikou_ver2/save_check.php", LoopbackReply::text("res_stat=ok"));
}

const FailedDownload kFailures[] = {
    {"GarbageReply", [](TransferFixture& t) { t.server.answer("/ikou_ver2/save_get.php", LoopbackReply::garbage()); }},
    {"ClosedConnection",
     [](TransferFixture& t) { t.server.answer("/ikou_ver2/save_get.php", LoopbackReply::closeConnection()); }},
    {"TimeOut",
     [](TransferFixture& t) {
         t.server.answer("/ikou_ver2/save_get.php", LoopbackReply::text(getReply("x")).after(3s));
     },
     1},
    {"Http500",
     [](TransferFixture& t) {
         // Save and check are both good, which leaves the status 500 as the one reason to refuse.
         t.server.answer("/ikou_ver2/save_get.php",
                         LoopbackReply::text(getReply(makeDatabase(*t.files, sender())), 500));
         t.server.answer("/ikou_ver2/save_check.php", LoopbackReply::text("res_stat=ok"));
     }},
    {"RefusedCodes",
     [](TransferFixture& t) { t.server.answer("/ikou_ver2/save_get.php", LoopbackReply::text("res_stat=ng")); }},
    {"HtmlPage",
     [](TransferFixture& t) {
         // "res_stat=ok" does occur in the text, but inside markup; searching the body for it
         // would wrongly accept the page.
         t.server.answer("/ikou_ver2/save_get.php", LoopbackReply::text("<html><body>res_stat=ok</body></html>"));
     }},
    {"NotBase64",
     [](TransferFixture& t) {
         // %40%40%40 decodes to "@@@", and '@' is not in the Base64 alphabet.
         t.server.answer("/ikou_ver2/save_get.php",
                         LoopbackReply::text("res_stat=ok&savekey=ABCDEFGH&rand_id=1234&jsonStr=%40%40%40"));
     }},
    {"GarbageBytes",
     [](TransferFixture& t) {
         std::string junk;
         // The formula gives the same bytes on every run, starting with 13 and 252 (7919 + 13 =
         // 7932, low byte 252), so the data lacks SQLite's file header.
         for (int i = 0; i < 8192; ++i) junk += static_cast<char>((i * 7919 + 13) & 0xff);
         t.server.answer("/ikou_ver2/save_get.php", LoopbackReply::text(getReply(junk)));
     }},
    {"Truncated",
     [](TransferFixture& t) {
         // The 40 padding rows of 800 hex digits each add about 32,000 characters, so the file
         // spans many pages. Cutting it in half keeps a valid header while pages it refers to are
         // gone.
         const std::string db = makeDatabase(
             *t.files, sender("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                              "INSERT INTO etc_data_mofu SELECT 'pad' || i, hex(randomblob(400)), 'P' FROM n;"));
         t.server.answer("/ikou_ver2/save_get.php", LoopbackReply::text(getReply(db.substr(0, db.size() / 2))));
     }},
    {"ExtraTable", [](TransferFixture& t) { serveDatabase(t, sender("CREATE TABLE spy (x TEXT);")); }},
    {"Trigger",
     [](TransferFixture& t) {
         serveDatabase(t, sender("CREATE TRIGGER t AFTER UPDATE ON etc_data_mofu BEGIN "
                                 "DELETE FROM etc_data_mofu; END;"));
     }},
    {"View", [](TransferFixture& t) { serveDatabase(t, sender("CREATE VIEW v AS SELECT * FROM etc_data_mofu;")); }},
    {"ExtraIndex",
     [](TransferFixture& t) { serveDatabase(t, sender("CREATE INDEX i ON etc_data_mofu (value);")); }},
    {"OtherColumns",
     [](TransferFixture& t) {
         // The savekey row is correct here, so the fourth column is what has to cause the refusal.
         serveDatabase(t, [](plat::SqliteConnection& c) {
             ASSERT_TRUE(c.exec("CREATE TABLE etc_data_mofu (key TEXT PRIMARY KEY, value TEXT, type TEXT, x TEXT);"
                                "INSERT INTO etc_data_mofu VALUES ('savekey', 'ABCDEFGH', 'P', '');")
                             .ok());
         });
     }},
    {"NoSavekeyRow",
     [](TransferFixture& t) {
         serveDatabase(t, sender("DELETE FROM etc_data_mofu WHERE key = 'savekey';"));
     }},
    {"OtherSavekey", [](TransferFixture& t) { serveDatabase(t, sender("", "ZZZZZZZZ")); }},
    {"CheckRefused",
     [](TransferFixture& t) {
         serveDatabase(t, sender());
         t.server.answer("/ikou_ver2/save_check.php", LoopbackReply::text("res_stat=ng"));
     }},
    {"CheckHttp500",
     [](TransferFixture& t) {
         serveDatabase(t, sender());
         t.server.answer("/ikou_ver2/save_check.php", LoopbackReply::text("res_stat=ok", 500));
     }},
    {"CheckTimeOut",
     [](TransferFixture& t) {
         serveDatabase(t, sender());
         t.server.answer("/ikou_ver2/save_check.php", LoopbackReply::text("res_stat=ok").after(3s));
     },
     2},
    {"InstallCopyFails",
     [](TransferFixture& t) {
         // Everything up to the install succeeds, so the failing file copy is what must be
         // reported as 0 and leave the old save in place.
         serveDatabase(t, sender());
         t.files->failNextCopies(1);
     }},
};

TEST_P(DownloadFailures, LeaveTheLiveSaveAsItWasAndTheStoreWritable) {
    const FailedDownload& f = GetParam();
    f.script(*this);
    // The whole file is kept for comparison, so a change in any byte counts, not just one in the
    // rows.
    const auto before = files->readAll(live());
    ASSERT_TRUE(before);

    EXPECT_EQ(download(f.timeoutAt), std::vector<int>{0});
    EXPECT_EQ(files->readAll(live()), before) << "the live file changed";
    EXPECT_FALSE(files->exists(files->storagePath("mofuDB.dbtmp")));
    EXPECT_FALSE(files->exists(files->storagePath("mofuDB.dbtmp-received")));
    EXPECT_FALSE(files->exists(live() + ".rollback"));
    EXPECT_GE(logs.find("getSaveData() @"), 0);
    // save_comp tells the server that the transfer is finished, which must not happen when nothing
    // was installed.
    for (const auto& r : server.requests()) EXPECT_NE(r.path, "/ikou_ver2/save_comp.php");
    expectStoreWritable();
    EXPECT_EQ(rows()["money"].value, "5");
}

INSTANTIATE_TEST_SUITE_P(Transfer, DownloadFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- hostile received saves: each is refused with the live save intact, or installed as a fresh
// database of the game's own schema that the next start loads and saves to.

enum class Outcome { Refused, Installed };

// A Refused case needs a reason, because the test appends it to a std::string and a null pointer
// is not allowed there. Installed cases never read it. An empty patch is skipped.
struct HostileSave {
    const char* name;
    Build build;
    Outcome outcome;
    const char* reason = nullptr;                  // what a refusal names
    std::function<void(std::string&)> patch = {};  // changes the file's bytes before it is sent
};

void PrintTo(const HostileSave& h, std::ostream* os) { *os << h.name; }

// The sender's table without the game's key constraint (or with one of its own).
Build table(const std::string& create, const std::string& extraSql = "") {
    // The INSERT names its columns so that it also works for tables that have further columns,
    // such as a generated one.
    return [=](plat::SqliteConnection& c) {
        ASSERT_TRUE(c.exec(create).ok()) << create;
        ASSERT_TRUE(c.exec("INSERT INTO etc_data_mofu (key, value, type) VALUES ('savekey', 'ABCDEFGH', 'P'),"
                           " ('rand_id', '1234', 'P'), ('money', '777', 'P')")
                        .ok());
        if (!extraSql.empty()) {
            ASSERT_TRUE(c.exec(extraSql).ok()) << extraSql;
        }
    };
}

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

Build withValue(const std::string& type, std::size_t tabs) {
    return [=](plat::SqliteConnection& c) {
        sender()(c);
        // The value is the tabs plus one newline, so it is one byte longer than the tab count.
        // With MAX_VALUE_BYTES + 1 tabs that is 1048576 + 2 = 1048578 bytes, the number in the
        // expected message.
        ASSERT_TRUE(c.query("INSERT INTO etc_data_mofu VALUES ('grid', ?, ?)", {repeated('\t', tabs) + "\n", type}).ok());
    };
}

// The order matters: ReceivedFileChecksNameTheirReason uses the entry at index 3, the rewritten
// schema, so new entries belong after it.
const HostileSave kHostile[] = {
    {"WriteVersion3", sender(), Outcome::Installed, nullptr, [](std::string& b) { b[18] = 3; }},
    {"NoPrimaryKey",
     table("CREATE TABLE etc_data_mofu (key TEXT, value TEXT, type TEXT);",
           "INSERT INTO etc_data_mofu VALUES ('money', '778', 'P');"),
     Outcome::Installed},
    {"CheckConstraint",
     table("CREATE TABLE etc_data_mofu (key TEXT PRIMARY KEY, value TEXT, type TEXT,"
           " CHECK (key IN ('savekey', 'rand_id', 'money')));"),
     Outcome::Installed},
    {"SchemaRewrittenOverAnotherTable",
     [](plat::SqliteConnection& c) {
         // Pointing etc_data_mofu at the root page of the five-column table and deleting that
         // table's schema row leaves the original pages owned by nothing. The savekey row still
         // reads correctly, so it takes the integrity check to notice.
         sender()(c);
         ASSERT_TRUE(c.exec("CREATE TABLE other (a, b, c, d, e);"
                            "INSERT INTO other VALUES ('savekey', 'ABCDEFGH', 'P', 1, 2);"
                            "PRAGMA writable_schema = ON;"
                            "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE"
                            " name = 'other') WHERE name = 'etc_data_mofu';"
                            "DELETE FROM sqlite_master WHERE name = 'other';"
                            "PRAGMA writable_schema = OFF;")
                         .ok());
     },
     Outcome::Refused, "integrity check failed"},
    {"GeneratedColumn",
     table("CREATE TABLE etc_data_mofu (key TEXT PRIMARY KEY, value TEXT, type TEXT,"
           " pad BLOB GENERATED ALWAYS AS (zeroblob(900000000)) VIRTUAL);",
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
           " INSERT INTO etc_data_mofu (key, value, type) SELECT 'k' || i, 'v', 'P' FROM n;"),
     Outcome::Refused, "the column pad is computed"},
    {"GeneratedValue",
     [](plat::SqliteConnection& c) {
         // A virtual column stores nothing, so the file stays tiny while reading value would
         // produce 900,000,000 bytes for each row.
         ASSERT_TRUE(c.exec("CREATE TABLE etc_data_mofu (key TEXT PRIMARY KEY, type TEXT,"
                            " value BLOB GENERATED ALWAYS AS (zeroblob(900000000)) VIRTUAL);"
                            "INSERT INTO etc_data_mofu (key, type) VALUES ('savekey', 'P'), ('money', 'P');")
                         .ok());
     },
     Outcome::Refused, "the column value is computed"},
    {"ValuePastTheSizeCap", withValue("VVI", SaveTable::MAX_VALUE_BYTES + 1), Outcome::Refused,
     "the value of grid holds 1048578 bytes"},
    {"ValuePastTheElementCap", withValue("VVI", SaveTable::MAX_ELEMENTS + 1), Outcome::Refused,
     "the value of grid holds more than 100000 elements"},
    {"ListPastTheElementCap", withValue("AA", SaveTable::MAX_ELEMENTS + 1), Outcome::Refused,
     "the value of grid holds more than 100000 elements"},
    {"ListsPastTheTotalElementCap",
     [](plat::SqliteConnection& c) {
         sender()(c);
         const std::size_t each = SaveTable::MAX_ELEMENTS;
         // With caps of 100000 per value and 1000000 in total, i runs from 0 to 10. Those 11 rows
         // of 99,999 tabs each stay within the cap for one value, but together exceed the total.
         for (std::size_t i = 0; i <= SaveTable::MAX_TOTAL_ELEMENTS / each; ++i)
             ASSERT_TRUE(c.query("INSERT INTO etc_data_mofu VALUES (?, ?, 'AA')",
                                 {"grid" + std::to_string(i), repeated('\t', each - 1) + "\n"})
                             .ok());
     },
     Outcome::Refused, "the values hold more than 1000000 elements"},
    {"TooManyRows",
     sender("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i <= 10000)"
            " INSERT INTO etc_data_mofu SELECT 'pad' || i, '', 'P' FROM n;"),
     Outcome::Refused, "more than 10000 rows"},
    {"Utf16",
     [](plat::SqliteConnection& c) {
         // SQLite accepts an encoding only before the database has content, so this must come
         // before sender() creates the table.
         ASSERT_TRUE(c.exec("PRAGMA encoding = 'UTF-16le';").ok());
         sender()(c);
     },
     Outcome::Installed},
};

struct HostileSaves : TransferFixture, ::testing::WithParamInterface<HostileSave> {};

TEST_P(HostileSaves, AreRefusedOrInstalledAsAFreshSoundDatabase) {
    const HostileSave& h = GetParam();
    std::string db = makeDatabase(*files, h.build);
    // An SQLite header takes 100 bytes. This catches a failed build and also keeps the patch's
    // write to byte 18 in bounds.
    ASSERT_GT(db.size(), 100u);
    if (h.patch) h.patch(db);
    server.answer("/ikou_ver2/save_get.php", LoopbackReply::text(getReply(db)));
    server.answer("/ikou_ver2/save_check.php", LoopbackReply::text("res_stat=ok"));
    server.answer("/ikou_ver2/save_comp.php", LoopbackReply::text("res_stat=ok"));
    const auto before = files->readAll(live());
    ASSERT_TRUE(before);

    const auto calls = download();
    // Both temporary files must be gone whether the save was refused or installed.
    EXPECT_FALSE(files->exists(files->storagePath("mofuDB.dbtmp")));
    EXPECT_FALSE(files->exists(files->storagePath("mofuDB.dbtmp-received")));
    if (h.outcome == Outcome::Refused) {
        EXPECT_EQ(calls, std::vector<int>{0});
        EXPECT_GE(logs.find(std::string("getSaveData() @ the received database is refused: ") + h.reason), 0);
        EXPECT_EQ(files->readAll(live()), before) << "the live file changed";
        expectStoreWritable();
        EXPECT_EQ(rows()["money"].value, "5");
        return;
    }

    ASSERT_EQ(calls, std::vector<int>{1});
    // The installed file is the game's own: header, schema, no constraint or column of the sender's.
    const auto installed = files->readAll(live()).value_or("");
    ASSERT_GT(installed.size(), 100u);
    // Bytes 18 and 19 are the header's write and read versions, where 1 means the rollback
    // journal. In the WriteVersion3 case the sender's byte 18 is 3, so copying the received file
    // over would fail here.
    EXPECT_EQ(installed[18], 1);
    EXPECT_EQ(installed[19], 1);
    {
        auto c = plat::SqliteConnection::open(live(), plat::OpenMode::ReadOnly);
        ASSERT_TRUE(c);
        std::vector<plat::SqlRow> schema;
        // The index SQLite makes by itself for the primary key has a NULL sql entry. Filtering it
        // out leaves the table as the single expected row.
        ASSERT_TRUE(c->query("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL", {}, &schema).ok());
        ASSERT_EQ(schema.size(), 1u);
        EXPECT_EQ(schema[0].text("sql"), "CREATE TABLE etc_data_mofu (key  TEXT NOT NULL, value  TEXT, type  TEXT,"
                                         " PRIMARY KEY (key ASC))");
        std::vector<plat::SqlRow> encoding;
        ASSERT_TRUE(c->query("PRAGMA encoding", {}, &encoding).ok());
        EXPECT_EQ(encoding.at(0).text("encoding"), "UTF-8");
    }

    // The next start runs on it and saves to it.
    so.reset();
    so = restart();
    EXPECT_TRUE(presenter->shown.empty());
    // NoPrimaryKey sends money twice, as 777 and 778. At least 777 accepts either row without
    // fixing which of them wins.
    EXPECT_GE(so->data.get("money").toInt(), 777);
    EXPECT_EQ(so->data.get("savekey").toString(), "ABCDEFGH");
    so->data["money"] = 9;
    // The CheckConstraint sender allows just three keys. Saving a new one works only if that
    // constraint did not come along with the data.
    so->data["brandNewKey"] = "x";
    ASSERT_TRUE(so->flush());
    EXPECT_EQ(rows()["money"].value, "9");
    EXPECT_EQ(rows()["brandNewKey"].value, "x");
}

INSTANTIATE_TEST_SUITE_P(Transfer, HostileSaves, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// A sound save made large with empty pages: a reply past its cap is cut off by the HTTP client before it
// is all held, a smaller one decoding past the file's cap is refused before it is written.
TEST_F(TransferFixture, SavesPastTheSizeCapsAreRefusedBeforeTheyCostAnything) {
    // Base64 turns 3 bytes into 4 characters, so three quarters of MAX_REPLY_BYTES already fills
    // the reply and the extra 256 KiB pushes it over. The second case has 8388608 + 262144 =
    // 8650752 bytes of padding, about 11.5 million characters encoded, which has to fit the reply
    // cap so that the file cap is the one that refuses it.
    struct Case {
        const char* name;
        std::size_t padding;
        const char* reason;
    };
    const Case cases[] = {
        {"reply", DataIkouClient::MAX_REPLY_BYTES / 4 * 3 + (256u << 10), "save_get refused (as_stat 9)"},
        {"file", DataIkouClient::MAX_RECEIVED_FILE_BYTES + (256u << 10), "the received database is refused: larger than 8388608 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string db = hostile::paddedSave(files->root() + "/padded.db", c.padding);
        server.answer("/ikou_ver2/save_get.php", LoopbackReply::text(hostile::saveGetReply(db)));
        server.answer("/ikou_ver2/save_check.php", LoopbackReply::text("res_stat=ok"));
        // Read again in every round, because expectStoreWritable() changes the live file at the
        // end of the previous one.
        const auto before = files->readAll(live());
        // Clearing the log keeps a line from the first case from satisfying the search in the
        // second.
        logs.clear();
        EXPECT_EQ(download(), std::vector<int>{0});
        EXPECT_GE(logs.find(std::string("getSaveData() @ ") + c.reason), 0);
        EXPECT_EQ(files->readAll(live()), before);
        expectStoreWritable();
    }
}

TEST_F(TransferFixture, ReceivedFileChecksNameTheirReason) {
    // A null reason means that the file must be accepted.
    struct Case {
        Build build;
        const char* reason;
    };
    const Case cases[] = {
        {sender(), nullptr},
        {sender("CREATE TABLE spy (x);"), "unexpected table \"spy\""},
        {sender("CREATE TRIGGER tr AFTER INSERT ON etc_data_mofu BEGIN SELECT 1; END;"), "unexpected trigger \"tr\""},
        {sender("", "OTHER"), "savekey row holds another code"},
        {[](plat::SqliteConnection& c) { ASSERT_TRUE(c.exec("CREATE TABLE other (key, value, type);").ok()); },
         "unexpected table \"other\""},
    };
    for (const auto& c : cases) {
        const std::string path = files->root() + "/check.db";
        ASSERT_TRUE(files->writeAtomic(path, makeDatabase(*files, c.build)));
        // Calls the check directly, without server or store, so the exact wording can be compared.
        auto why = DataIkouClient::checkReceived(path, "etc_data_mofu", "ABCDEFGH");
        if (!c.reason) {
            EXPECT_EQ(why, std::nullopt);
        } else {
            EXPECT_EQ(why.value_or("(accepted)"), c.reason);
        }
    }
    // A failed integrity check names every line the engine gave.
    const std::string path = files->root() + "/check.db";
    // Reuses the rewritten schema from the table above, picked by its position.
    ASSERT_TRUE(files->writeAtomic(path, makeDatabase(*files, kHostile[3].build)));
    const auto why = DataIkouClient::checkReceived(path, "etc_data_mofu", "ABCDEFGH").value_or("");
    EXPECT_EQ(why.rfind("integrity check failed: *** in database main ***; ", 0), 0u) << why;
    // The prefix is 50 characters long, so more than 60 means that text from at least one further
    // line follows it.
    EXPECT_GT(why.size(), 60u) << why;
}

TEST_F(TransferFixture, AnOperationWhileAnotherRequestRunsIsRefusedWithoutTouchingTheCodes) {
    so->data["savekey"] = "KEEPKEEP";
    so->data["rand_id"] = "9999";
    ASSERT_TRUE(so->flush());
    // The delay keeps the download running while the upload and the cancel are started below.
    server.answer("/ikou_ver2/save_get.php", LoopbackReply::text("res_stat=ng").after(300ms));
    std::vector<int> downloads;
    so->getSaveData("ABCDEFGH", "1234", [&](int ok) { downloads.push_back(ok); });

    std::vector<int> uploads;
    so->sendSaveData([&](int ok, const std::string&, const std::string&) { uploads.push_back(ok); });
    std::vector<int> cancels;
    so->sendSaveCan("KEEPKEEP", "9999", [&](int ok) { cancels.push_back(ok); });
    // Checked without pumping: both refusals have to be reported during the call itself.
    EXPECT_EQ(uploads, std::vector<int>{0});
    EXPECT_EQ(cancels, std::vector<int>{0});
    // An accepted upload clears or replaces the stored codes, so a refused one has to stop before
    // that step.
    EXPECT_EQ(rows()["savekey"].value, "KEEPKEEP");
    EXPECT_EQ(rows()["rand_id"].value, "9999");

    ASSERT_TRUE(pump([&] { return !downloads.empty(); }));
    settle();
    EXPECT_EQ(downloads, std::vector<int>{0});
    // The single request is the download's own, so neither refused operation reached the server.
    EXPECT_EQ(server.requestCount(), 1u);
}

}  // namespace
}  // namespace mofu::test
