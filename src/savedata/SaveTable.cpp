/*
 * Loads a whole save table under size caps and upserts rows into one in a single transaction.
 * Reading first rules out computed columns, then steps through the rows and tests each cell's size
 * and the running totals before a row is kept. A read that fails or is refused returns no rows:
 * sql carries the database's error, refused the reason found in the content. Table names are
 * joined into most statements as plain text, so callers must pass a valid identifier.
 */
#include "savedata/SaveTable.h"

#include <algorithm>
#include <cctype>

namespace mofu {

namespace {

std::optional<std::string> textOf(const plat::SqlValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
    return plat::sqlValueText(v);
}

std::int64_t sizeOf(const plat::SqlValue& v) {
    if (const auto* n = std::get_if<std::int64_t>(&v)) return *n;
    // A NULL cell has a NULL length, which counts as 0 bytes here.
    return 0;
}

// Separators the decoder splits at: a bound on the elements a list value becomes.
std::size_t separators(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\t'; }));
}

}  // namespace

std::string SaveTable::createSql(const std::string& table) {
    return "CREATE TABLE IF NOT EXISTS " + table + " (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC))";
}

SaveTable::Read SaveTable::read(plat::SqliteConnection& connection, const std::string& table) {
    Read out;
    // A column computed on reading could make each read as large as it likes.
    std::vector<plat::SqlRow> columns;
    // table_xinfo lists generated columns as well and marks them with a non-zero hidden field, so
    // an ordinary table gives no rows here.
    out.sql = connection.query("SELECT name FROM pragma_table_xinfo(?) WHERE hidden != 0", {table}, &columns);
    if (!out.sql.ok()) return out;
    for (const auto& c : columns) {
        std::string name = c.text("name").value_or("");
        // SQLite ignores case in column names, so a computed column called VALUE must be caught
        // too.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (name == "key" || name == "value" || name == "type") {
            out.refused = "the column " + name + " is computed";
            return out;
        }
    }
    // Oversized cells come back as NULL with their size beside them, so they are never copied out.
    const std::string sql =
        "SELECT CASE WHEN length(CAST(key AS BLOB)) <= ?1 THEN key END, length(CAST(key AS BLOB)),"
        " CASE WHEN length(CAST(type AS BLOB)) <= ?2 THEN type END, length(CAST(type AS BLOB)),"
        " CASE WHEN length(CAST(value AS BLOB)) <= ?3 THEN value END, length(CAST(value AS BLOB))"
        " FROM " + table + " LIMIT ?4";
    // The casts to BLOB make length count bytes; on text it would count characters, and only up to
    // the first NUL.
    auto stmt = connection.prepare(sql, &out.sql);
    if (!stmt) return out;
    // One row beyond the cap is requested: a table of exactly MAX_ROWS rows ends with Done, and a
    // larger one runs into the row check in the loop.
    const plat::SqlValue params[] = {static_cast<std::int64_t>(MAX_KEY_BYTES), static_cast<std::int64_t>(MAX_TYPE_BYTES),
                                     static_cast<std::int64_t>(MAX_VALUE_BYTES), static_cast<std::int64_t>(MAX_ROWS + 1)};
    for (int i = 0; i < 4; ++i) {
        out.sql = stmt->bind(i + 1, params[i]);
        if (!out.sql.ok()) return out;
    }
    std::size_t total = 0;
    std::size_t elements = 0;
    auto refuse = [&out](std::string why) {
        out.refused = std::move(why);
        out.rows.clear();
        return out;
    };
    for (;;) {
        const auto step = stmt->step();
        if (step == plat::SqliteStatement::Step::Error) {
            out.sql = stmt->lastResult();
            out.rows.clear();
            return out;
        }
        if (step == plat::SqliteStatement::Step::Done) break;
        if (out.rows.size() == MAX_ROWS) return refuse("more than " + std::to_string(MAX_ROWS) + " rows");

        const auto key = textOf(stmt->column(0));
        // The size is tested before the key, because an oversized key also arrives as NULL and its
        // row would otherwise be skipped silently. Past this test, a missing key really is NULL.
        if (sizeOf(stmt->column(1)) > static_cast<std::int64_t>(MAX_KEY_BYTES)) return refuse("a key is too long");
        if (!key) continue;
        if (sizeOf(stmt->column(3)) > static_cast<std::int64_t>(MAX_TYPE_BYTES))
            return refuse("the type of " + *key + " is too long");
        const auto valueSize = sizeOf(stmt->column(5));
        if (valueSize > static_cast<std::int64_t>(MAX_VALUE_BYTES))
            return refuse("the value of " + *key + " holds " + std::to_string(valueSize) + " bytes");
        total += static_cast<std::size_t>(valueSize);
        if (total > MAX_TOTAL_BYTES) return refuse("the values hold more than " + std::to_string(MAX_TOTAL_BYTES) + " bytes");

        SaveRow row{*key, textOf(stmt->column(4)), textOf(stmt->column(2)).value_or("")};
        // A "P" text is never split, so its line breaks and TABs do not count as elements.
        if (row.type != "P" && row.value) {
            const std::size_t n = separators(*row.value);
            if (n > MAX_ELEMENTS)
                return refuse("the value of " + *key + " holds more than " + std::to_string(MAX_ELEMENTS) + " elements");
            elements += n;
            if (elements > MAX_TOTAL_ELEMENTS)
                return refuse("the values hold more than " + std::to_string(MAX_TOTAL_ELEMENTS) + " elements");
        }
        out.rows.push_back(std::move(row));
    }
    stmt->reset();
    out.sql = {};
    return out;
}

plat::SqlResult SaveTable::write(plat::SqliteConnection& connection, const std::string& table,
                                 const std::vector<SaveRow>& rows) {
    // The table is created before the transaction begins, so it is not part of what the commit
    // below covers.
    auto r = connection.exec(createSql(table));
    if (!r.ok()) return r;
    plat::SqliteTransaction transaction(connection);
    if (!transaction.began().ok()) return transaction.began();
    // If two rows share a key, the later one wins, as it overwrites both value and type.
    auto insert = connection.prepare("INSERT INTO " + table + " (key, value, type) VALUES (?, ?, ?)"
                                     " ON CONFLICT(key) DO UPDATE SET value = excluded.value, type = excluded.type",
                                     &r);
    if (!insert) return r;
    for (const auto& row : rows) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        insert->reset();
        insert->clearBindings();
        r = insert->bind(1, row.key);
        // A missing value is stored as NULL and not as an empty text, and read keeps the two
        // apart.
        if (r.ok()) r = insert->bind(2, row.value ? plat::SqlValue(*row.value) : plat::SqlValue());
        if (r.ok()) r = insert->bind(3, row.type);
        if (r.ok()) r = insert->run();
        if (!r.ok()) return r;
    }
    return transaction.commit();
}

}  // namespace mofu
