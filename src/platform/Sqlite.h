#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Only Sqlite.cpp sees the engine's header; these are its opaque handles.
struct sqlite3;
struct sqlite3_stmt;

namespace plat {

// The engine's primary result codes that callers tell apart.
namespace sqlite_code {
inline constexpr int OK = 0;
inline constexpr int ERROR = 1;
inline constexpr int INTERNAL = 2;
inline constexpr int BUSY = 5;
inline constexpr int LOCKED = 6;
inline constexpr int NOMEM = 7;
inline constexpr int READONLY = 8;
inline constexpr int IOERR = 10;
inline constexpr int CORRUPT = 11;
inline constexpr int FULL = 13;
inline constexpr int CANTOPEN = 14;
inline constexpr int CONSTRAINT = 19;
inline constexpr int MISUSE = 21;
inline constexpr int NOTADB = 26;
inline constexpr int ROW = 100;
inline constexpr int DONE = 101;
}  // namespace sqlite_code

// A value crossing the engine boundary: NULL, integer, real or text (blobs are read as their bytes).
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

std::string sqlValueText(const SqlValue& value);  // "" for NULL

// The outcome of one engine call.
struct SqlResult {
    int code = sqlite_code::OK;  // primary code
    int extended = sqlite_code::OK;
    std::string message;  // the connection's message, or the code's description

    bool ok() const { return code == sqlite_code::OK || code == sqlite_code::ROW || code == sqlite_code::DONE; }
    static std::string describe(int code);  // the engine's text for a code
};

// One row of a result, columns by name and by index.
struct SqlRow {
    std::vector<std::string> names;
    std::vector<SqlValue> values;

    const SqlValue* get(std::string_view name) const;
    // The column as text; nullopt when it is NULL or missing.
    std::optional<std::string> text(std::string_view name) const;
};

enum class OpenMode { ReadOnly, ReadWrite, Create };

class SqliteConnection;

// A prepared statement. It stays bound to its connection; closing the connection finalises it, after
// which every call fails with MISUSE.
class SqliteStatement {
public:
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    const std::string& sql() const { return sql_; }

    // Positional parameters count from 1; named ones are spelt with their prefix (":key").
    SqlResult bind(int index, const SqlValue& value);
    SqlResult bind(std::string_view name, const SqlValue& value);
    // Text bound where it lies, without a copy: it must stay as it is until the statement has run and its
    // bindings are cleared.
    SqlResult bindTextInPlace(int index, std::string_view text);
    void clearBindings();
    void reset();

    enum class Step { Row, Done, Error };
    Step step();
    // Steps to the end and resets; the rows are collected when `rows` is given.
    SqlResult run(std::vector<SqlRow>* rows = nullptr);

    int columnCount() const;
    std::string columnName(int index) const;
    SqlValue column(int index) const;
    SqlRow row() const;

    // The result of the last failed step, bind or run.
    const SqlResult& lastResult() const { return last_; }

private:
    friend class SqliteConnection;
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, std::string sql);
    void finalize();
    SqlResult fail(int code);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
    SqlResult last_;
};

// One connection to a database file. Closing (or destroying) it finalises every statement it prepared.
class SqliteConnection {
public:
    // Opens a file; nullptr on failure with the reason in `error`. The engine reads nothing yet, so a
    // file that is no database shows at the first statement (see `quickCheck`).
    static std::unique_ptr<SqliteConnection> open(const std::string& path, OpenMode mode,
                                                  SqlResult* error = nullptr);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    OpenMode mode() const { return mode_; }
    void close();

    // Runs one or more statements that return no rows.
    SqlResult exec(std::string_view sql);
    std::shared_ptr<SqliteStatement> prepare(std::string_view sql, SqlResult* error = nullptr);
    // Prepares, binds positional parameters, runs and collects the rows.
    SqlResult query(std::string_view sql, const std::vector<SqlValue>& params = {},
                    std::vector<SqlRow>* rows = nullptr);

    SqlResult begin(bool immediate = true);
    SqlResult commit();
    SqlResult rollback();
    bool inTransaction() const;
    int changes() const;
    SqlResult lastError() const;

    // "ok" as the only row means the file is sound; any failure to run counts as not sound.
    std::vector<std::string> integrityCheck();
    std::vector<std::string> quickCheck();
    bool isIntact(bool quick = false);

    void setBusyTimeout(int milliseconds);
    // The engine's defensive settings for files from outside: no schema tricks, no writable schema.
    void setDefensive();

    // Copies the whole database of `source` into `dest` with the engine's online backup.
    static SqlResult backup(SqliteConnection& source, SqliteConnection& dest);

private:
    SqliteConnection(sqlite3* db, std::string path, OpenMode mode);
    SqlResult result(int code) const;
    std::vector<std::string> check(const char* pragma);

    sqlite3* db_ = nullptr;
    std::string path_;
    OpenMode mode_;
    std::vector<std::weak_ptr<SqliteStatement>> statements_;
};

// Begins on construction and rolls back on destruction unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection, bool immediate = true);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    const SqlResult& began() const { return began_; }
    SqlResult commit();
    SqlResult rollback();

private:
    SqliteConnection& connection_;
    SqlResult began_;
    bool open_ = false;
};

}  // namespace plat
