/*
 * Checks the SQLite wrapper against real database files: open modes, bound parameters,
 * transactions, statements that outlive their connection, backup and integrity checks. The tests
 * start from create(), which makes a small key and value table, and read it back through all().
 * Failures arrive as results with codes, not as exceptions.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Sqlite.h"
#include "platform/headless/HeadlessFiles.h"

namespace plat {
namespace {

// path is built from files, so files must stay declared first.
struct SqliteFixture : ::testing::Test {
    HeadlessFiles files;
    std::string path = files.storagePath("t.db");

    // Throws where an ASSERT would be expected, because ASSERT works only in functions that return
    // void. The throw also ends the test before a null connection is used.
    std::unique_ptr<SqliteConnection> create() {
        auto c = SqliteConnection::open(path, OpenMode::Create);
        if (!c) throw std::runtime_error("the database could not be created");
        EXPECT_TRUE(c->exec("CREATE TABLE IF NOT EXISTS t (key TEXT PRIMARY KEY, value TEXT)").ok());
        return c;
    }
    // Sorted by key, so that tests can address rows by a fixed index.
    std::vector<SqlRow> all(SqliteConnection& c) {
        std::vector<SqlRow> rows;
        EXPECT_TRUE(c.query("SELECT key, value FROM t ORDER BY key", {}, &rows).ok());
        return rows;
    }
};

TEST_F(SqliteFixture, OpenModes) {
    SqlResult err;
    EXPECT_FALSE(SqliteConnection::open(path, OpenMode::ReadOnly, &err));
    EXPECT_EQ(err.code, sqlite_code::CANTOPEN);
    // ReadWrite does not create a missing file either; Create alone does.
    EXPECT_FALSE(SqliteConnection::open(path, OpenMode::ReadWrite, &err));
    auto c = create();
    c->close();
    EXPECT_FALSE(c->isOpen());

    auto ro = SqliteConnection::open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(ro);
    auto r = ro->exec("INSERT INTO t VALUES ('a', 'b')");
    EXPECT_EQ(r.code, sqlite_code::READONLY);
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(SqliteConnection::open(path, OpenMode::ReadWrite));
}

TEST_F(SqliteFixture, NamedAndPositionalParametersAndRows) {
    auto c = create();
    auto ins = c->prepare("INSERT INTO t (key, value) VALUES (:key, :value)");
    ASSERT_TRUE(ins);
    for (auto [k, v] : {std::pair{"a", "1"}, std::pair{"b", "x'y"}}) {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the second
        // round depends on this. Clearing the bindings keeps a value from leaking from one row
        // into the next.
        ins->reset();
        ins->clearBindings();
        EXPECT_TRUE(ins->bind(":key", std::string(k)).ok());
        EXPECT_TRUE(ins->bind(":value", std::string(v)).ok());
        EXPECT_EQ(ins->step(), SqliteStatement::Step::Done);
    }
    EXPECT_FALSE(ins->bind(":nope", std::string("1")).ok());
    std::vector<SqlRow> rows;
    // The quote in x'y would end an SQL literal if the value were pasted into the text; as a
    // parameter it is plain data.
    ASSERT_TRUE(c->query("SELECT * FROM t WHERE key = ? OR value = ?", {std::string("a"), std::string("x'y")}, &rows).ok());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].text("KEY"), "b");  // names ignore case
    EXPECT_EQ(rows[1].text("value"), "x'y");
    EXPECT_FALSE(rows[0].text("missing"));

    // Numbers bound into a TEXT column come back as the engine's text; NULL reads as nullopt.
    c->query("INSERT INTO t VALUES ('n', ?)", {std::int64_t{5}});
    c->query("INSERT INTO t VALUES ('z', ?)", {std::monostate{}});
    rows = all(*c);
    // The keys sort as a, b, n, z, so index 2 is the number and index 3 the NULL.
    EXPECT_EQ(rows[2].text("value"), "5");
    EXPECT_FALSE(rows[3].text("value"));
}

TEST_F(SqliteFixture, FailedStatementReportsCodesAndTransactionRollsBack) {
    auto c = create();
    c->exec("INSERT INTO t VALUES ('a', '1')");
    {
        SqliteTransaction tx(*c);
        ASSERT_TRUE(tx.began().ok());
        EXPECT_TRUE(c->inTransaction());
        c->exec("UPDATE t SET value = '2'");
        // By SQLite's default a constraint failure undoes just the failing statement and leaves
        // the transaction open, so the UPDATE to '2' is still pending. Reading '1' afterwards
        // therefore proves the rollback.
        auto r = c->exec("INSERT INTO t VALUES ('a', '3')");
        EXPECT_EQ(r.code, sqlite_code::CONSTRAINT);
        EXPECT_NE(r.extended, r.code);  // extended codes are on
        // no commit: the guard rolls back
    }
    EXPECT_FALSE(c->inTransaction());
    ASSERT_EQ(all(*c).size(), 1u);
    EXPECT_EQ(all(*c)[0].text("value"), "1");
    {
        SqliteTransaction tx(*c);
        c->exec("UPDATE t SET value = '4'");
        // After a commit the guard's destructor must leave the change in place, hence '4' below.
        EXPECT_TRUE(tx.commit().ok());
    }
    ASSERT_EQ(all(*c).size(), 1u);
    EXPECT_EQ(all(*c)[0].text("value"), "4");
    SqlResult err;
    EXPECT_FALSE(c->prepare("SELEC nonsense", &err));
    EXPECT_EQ(err.code, sqlite_code::ERROR);
}

TEST_F(SqliteFixture, ClosingFinalisesStatements) {
    auto c = create();
    auto stmt = c->prepare("SELECT * FROM t");
    ASSERT_TRUE(stmt && stmt->valid());
    // The statement object survives its connection, but its handle does not: it turns invalid, and
    // a later step gives an error instead of touching freed memory.
    c.reset();  // the connection goes first
    EXPECT_FALSE(stmt->valid());
    EXPECT_EQ(stmt->step(), SqliteStatement::Step::Error);
    EXPECT_EQ(stmt->lastResult().code, sqlite_code::MISUSE);
}

TEST_F(SqliteFixture, OnlineBackupAndIntegrityCheck) {
    auto c = create();
    c->exec("INSERT INTO t VALUES ('a', '1'), ('b', '2')");
    auto copy = SqliteConnection::open(files.storagePath("copy.db"), OpenMode::Create);
    // The source comes first, then the target, which needs no table of its own beforehand.
    ASSERT_TRUE(SqliteConnection::backup(*c, *copy).ok());
    EXPECT_EQ(all(*copy).size(), 2u);
    EXPECT_TRUE(copy->isIntact());
    EXPECT_EQ(copy->integrityCheck(), std::vector<std::string>{"ok"});

    // A file of garbage opens (the engine reads lazily) and fails every check.
    files.writeAtomic(files.storagePath("junk.db"), std::string(8192, 'x'));
    auto junk = SqliteConnection::open(files.storagePath("junk.db"), OpenMode::ReadWrite);
    ASSERT_TRUE(junk);
    EXPECT_FALSE(junk->isIntact(true));
    // The file lacks the SQLite header, which is noticed at the first read and not at open.
    EXPECT_EQ(junk->lastError().code, sqlite_code::NOTADB);
}

}  // namespace
}  // namespace plat
