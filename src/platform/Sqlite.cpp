/*
 * Wraps the SQLite C API in objects that own their handles and report failures as SqlResult values
 * with a primary and an extended code. A connection prepares statements and keeps weak references
 * to them, so that close() can finalize those still alive before it closes the database; such a
 * statement then answers with a misuse error or an empty result. A transaction object begins in
 * its constructor and rolls back in its destructor unless it was committed. Connections open
 * without SQLite's own mutex, so a connection and its statements must not be used by two threads
 * at once.
 */
#include "platform/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace plat {

// NULL and the empty string both come out empty; SqlRow::text() keeps them apart.
std::string sqlValueText(const SqlValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            char buffer[64];
            // Gives the shortest digits that read back as the same double, whatever the locale:
            // 0.1 becomes "0.1". No terminator is written, hence the end pointer.
            auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
            return std::string(buffer, r.ptr);
        }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

std::string SqlResult::describe(int code) { return sqlite3_errstr(code); }

// Ignores case, and the first match wins when two columns share a name. The pointer leads into
// this row and lasts only as long as its values do.
const SqlValue* SqlRow::get(std::string_view name) const {
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (names[i].size() == name.size() &&
            std::equal(names[i].begin(), names[i].end(), name.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                   std::tolower(static_cast<unsigned char>(b)); })) {
            return &values[i];
        }
    }
    return nullptr;
}

std::optional<std::string> SqlRow::text(std::string_view name) const {
    const SqlValue* v = get(name);
    // A missing column and a NULL look the same to the caller.
    if (!v || std::holds_alternative<std::monostate>(*v)) return std::nullopt;
    return sqlValueText(*v);
}

// ---------------------------------------------------------------------------------------------------

SqliteStatement::SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, std::string sql)
    : db_(db), stmt_(stmt), sql_(std::move(sql)) {}

SqliteStatement::~SqliteStatement() { finalize(); }

// Runs from the destructor and from SqliteConnection::close(). Clearing both pointers makes a
// second call harmless and keeps a statement that outlives its connection from touching the closed
// handle.
void SqliteStatement::finalize() {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    db_ = nullptr;
}

SqlResult SqliteStatement::fail(int code) {
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 517 & 0xff = 5,
    // SQLITE_BUSY.
    last_.code = code & 0xff;
    last_.extended = code;
    last_.message = db_ ? sqlite3_errmsg(db_) : SqlResult::describe(code);
    return last_;
}

// Parameters count from 1. A statement that has returned a row must be reset before it is bound
// again, or SQLite answers with a misuse error.
SqlResult SqliteStatement::bind(int index, const SqlValue& value) {
    if (!stmt_) return fail(SQLITE_MISUSE);
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (auto* i = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(stmt_, index, *i);
    } else if (auto* d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(stmt_, index, *d);
    } else {
        const auto& s = std::get<std::string>(value);
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the value may go away after the
        // call.
        rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) return fail(rc);
    return {};
}

SqlResult SqliteStatement::bind(std::string_view name, const SqlValue& value) {
    if (!stmt_) return fail(SQLITE_MISUSE);
    std::string n(name);
    // The name includes its prefix, as in ":id". Index 0 means that the statement has no such
    // parameter.
    int index = sqlite3_bind_parameter_index(stmt_, n.c_str());
    if (index == 0) return fail(SQLITE_RANGE);
    return bind(index, value);
}

SqlResult SqliteStatement::bindTextInPlace(int index, std::string_view text) {
    if (!stmt_) return fail(SQLITE_MISUSE);
    // SQLITE_STATIC means no copy: the caller must keep the bytes alive and unchanged until the
    // parameter is bound anew or cleared, or the statement is finalized.
    const int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) return fail(rc);
    return {};
}

void SqliteStatement::clearBindings() {
    if (stmt_) sqlite3_clear_bindings(stmt_);
}

// Makes the statement ready to run again with its bindings kept; clearBindings() is what sets them
// to NULL.
void SqliteStatement::reset() {
    if (stmt_) sqlite3_reset(stmt_);
}

SqliteStatement::Step SqliteStatement::step() {
    if (!stmt_) {
        fail(SQLITE_MISUSE);
        return Step::Error;
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    // The error is recorded before the reset, while the connection still describes this failure.
    // The reset then lets the statement be used again.
    fail(rc);
    sqlite3_reset(stmt_);
    return Step::Error;
}

// Appends to rows without clearing it, so rows read before an error stay there; with a null
// pointer they are dropped. Success is reported as DONE, not OK, and leaves the statement reset
// for another run.
SqlResult SqliteStatement::run(std::vector<SqlRow>* rows) {
    for (;;) {
        Step s = step();
        if (s == Step::Row) {
            if (rows) rows->push_back(row());
            continue;
        }
        if (s == Step::Error) return last_;
        reset();
        return {sqlite_code::DONE, sqlite_code::DONE, {}};
    }
}

int SqliteStatement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

std::string SqliteStatement::columnName(int index) const {
    const char* n = stmt_ ? sqlite3_column_name(stmt_, index) : nullptr;
    return n ? n : "";
}

SqlValue SqliteStatement::column(int index) const {
    if (!stmt_) return {};
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_NULL: return std::monostate{};
        case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, index));
        case SQLITE_FLOAT: return sqlite3_column_double(stmt_, index);
        case SQLITE_TEXT: {
            // As UTF-8 whatever the file's own encoding (a UTF-16 database stores its texts so).
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
            // Asked for after the text, because a conversion to UTF-8 can change the byte count.
            // Using the count instead of the terminator keeps embedded NULs.
            int n = sqlite3_column_bytes(stmt_, index);
            return std::string(p ? p : "", p ? static_cast<std::size_t>(n) : 0);
        }
        // A blob is returned as a string as well, so the caller cannot tell it from text by the
        // type.
        default: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, index));
            int n = sqlite3_column_bytes(stmt_, index);
            return std::string(p ? p : "", p ? static_cast<std::size_t>(n) : 0);
        }
    }
}

// Copies names and values, so the row stays valid after the next step() or finalize().
SqlRow SqliteStatement::row() const {
    SqlRow r;
    int n = columnCount();
    r.names.reserve(n);
    r.values.reserve(n);
    for (int i = 0; i < n; ++i) {
        r.names.push_back(columnName(i));
        r.values.push_back(column(i));
    }
    return r;
}

// ---------------------------------------------------------------------------------------------------

SqliteConnection::SqliteConnection(sqlite3* db, std::string path, OpenMode mode)
    : db_(db), path_(std::move(path)), mode_(mode) {}

SqliteConnection::~SqliteConnection() { close(); }

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string& path, OpenMode mode, SqlResult* error) {
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
        case OpenMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
        case OpenMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
        case OpenMode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // SQLite usually hands out a handle even when opening fails; it holds the error text, so it is
    // read first and then closed. Closing a null handle does nothing.
    if (rc != SQLITE_OK) {
        if (error) {
            error->code = rc & 0xff;
            error->extended = db ? sqlite3_extended_errcode(db) : rc;
            error->message = db ? sqlite3_errmsg(db) : SqlResult::describe(rc);
        }
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    auto c = std::unique_ptr<SqliteConnection>(new SqliteConnection(db, path, mode));
    // A locked database is retried for up to two seconds before a call reports busy.
    c->setBusyTimeout(2000);
    if (error) *error = {};
    return c;
}

void SqliteConnection::close() {
    if (!db_) return;
    // Must come before sqlite3_close(), which refuses to close a connection that still has
    // unfinalized statements.
    for (auto& w : statements_) {
        if (auto s = w.lock()) s->finalize();
    }
    statements_.clear();
    // Anything a statement left open goes back; a close never half-commits.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

SqlResult SqliteConnection::result(int code) const {
    SqlResult r;
    r.code = code & 0xff;
    r.extended = code;
    // sqlite3_errmsg() describes the latest call on the connection, so result() has to be called
    // before another one is made.
    if (code != SQLITE_OK) r.message = db_ ? sqlite3_errmsg(db_) : SqlResult::describe(code);
    return r;
}

SqlResult SqliteConnection::exec(std::string_view sql) {
    if (!db_) return result(SQLITE_MISUSE);
    std::string text(sql);
    // Runs each statement in the text in turn, stops at the first error and discards any rows. The
    // copy supplies the terminator that SQLite expects.
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
    return result(rc == SQLITE_OK ? rc : sqlite3_extended_errcode(db_));
}

std::shared_ptr<SqliteStatement> SqliteConnection::prepare(std::string_view sql, SqlResult* error) {
    if (!db_) {
        if (error) *error = result(SQLITE_MISUSE);
        return nullptr;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    // Blank or comment-only SQL compiles without error to a null statement; it is reported as
    // misuse so that the caller gets either a statement or an error.
    if (rc != SQLITE_OK || !stmt) {
        if (error) *error = result(rc != SQLITE_OK ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // Drops the entries of destroyed statements, so the list does not grow with each query.
    std::erase_if(statements_, [](const std::weak_ptr<SqliteStatement>& w) { return w.expired(); });
    auto s = std::shared_ptr<SqliteStatement>(new SqliteStatement(db_, stmt, std::string(sql)));
    statements_.push_back(s);
    if (error) *error = {};
    return s;
}

SqlResult SqliteConnection::query(std::string_view sql, const std::vector<SqlValue>& params,
                                  std::vector<SqlRow>* rows) {
    SqlResult err;
    auto stmt = prepare(sql, &err);
    if (!stmt) return err;
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite counts from 1, so params[0] goes to parameter 1. A surplus value fails with a
        // range error; a parameter without a value stays NULL.
        auto r = stmt->bind(static_cast<int>(i) + 1, params[i]);
        if (!r.ok()) return r;
    }
    return stmt->run(rows);
}

// The immediate form takes the write lock now, so a competing writer shows up here and not at the
// first write.
SqlResult SqliteConnection::begin(bool immediate) { return exec(immediate ? "BEGIN IMMEDIATE" : "BEGIN"); }
SqlResult SqliteConnection::commit() { return exec("COMMIT"); }
SqlResult SqliteConnection::rollback() {
    // SQLite can end a transaction by itself after some errors, and ROLLBACK without one would
    // fail, so this counts as success.
    if (!db_ || sqlite3_get_autocommit(db_)) return {};
    return exec("ROLLBACK");
}
bool SqliteConnection::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }
int SqliteConnection::changes() const { return db_ ? sqlite3_changes(db_) : 0; }
SqlResult SqliteConnection::lastError() const {
    return db_ ? result(sqlite3_extended_errcode(db_)) : result(SQLITE_MISUSE);
}

std::vector<std::string> SqliteConnection::check(const char* pragma) {
    std::vector<SqlRow> rows;
    auto r = query(pragma, {}, &rows);
    if (!r.ok()) return {r.message.empty() ? SqlResult::describe(r.extended) : r.message};
    std::vector<std::string> out;
    for (auto& row : rows) out.push_back(row.values.empty() ? "" : sqlValueText(row.values[0]));
    return out;
}

std::vector<std::string> SqliteConnection::integrityCheck() { return check("PRAGMA integrity_check"); }
std::vector<std::string> SqliteConnection::quickCheck() { return check("PRAGMA quick_check"); }

bool SqliteConnection::isIntact(bool quick) {
    auto rows = quick ? quickCheck() : integrityCheck();
    // A healthy database yields exactly one row, "ok"; problems come as one row each.
    return rows.size() == 1 && rows[0] == "ok";
}

void SqliteConnection::setBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

// For this connection, bars SQL that could corrupt the file on purpose, stops the schema from
// calling functions not marked harmless, and turns off triggers and views. Queries on a view then
// fail.
void SqliteConnection::setDefensive() {
    if (!db_) return;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

SqlResult SqliteConnection::backup(SqliteConnection& source, SqliteConnection& dest) {
    if (!source.db_ || !dest.db_) return source.result(SQLITE_MISUSE);
    sqlite3_backup* b = sqlite3_backup_init(dest.db_, "main", source.db_, "main");
    if (!b) return dest.result(sqlite3_extended_errcode(dest.db_));
    // -1 copies all remaining pages in one step, replacing what dest held.
    int rc = sqlite3_backup_step(b, -1);
    // Runs before either code is checked, because the backup object must be released on failure
    // too.
    int fin = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) return dest.result(rc);
    if (fin != SQLITE_OK) return dest.result(fin);
    return {};
}

// ---------------------------------------------------------------------------------------------------

SqliteTransaction::SqliteTransaction(SqliteConnection& connection, bool immediate) : connection_(connection) {
    began_ = connection_.begin(immediate);
    // A failed begin, such as one inside a transaction already running, leaves open_ false, so the
    // destructor does not roll back the outer transaction.
    open_ = began_.ok();
}

SqliteTransaction::~SqliteTransaction() {
    if (open_) connection_.rollback();
}

SqlResult SqliteTransaction::commit() {
    if (!open_) return {sqlite_code::MISUSE, sqlite_code::MISUSE, "no transaction"};
    auto r = connection_.commit();
    // After a failed commit, for example on a busy database, the transaction stays open: the
    // caller can try again, or the destructor rolls it back.
    if (r.ok()) {
        open_ = false;
    }
    return r;
}

SqlResult SqliteTransaction::rollback() {
    if (!open_) return {};
    // Cleared first, so the destructor does not roll back a second time even if this attempt
    // fails.
    open_ = false;
    return connection_.rollback();
}

}  // namespace plat
