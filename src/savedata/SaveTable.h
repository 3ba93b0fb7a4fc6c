#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Sqlite.h"

namespace mofu {

// One row of the save table as stored: the value column's text (nullopt for NULL) and its type code.
struct SaveRow {
    std::string key;
    std::optional<std::string> value;
    std::string type;
};

// The save table's own schema, and a reading of its rows that a damaged or hostile file cannot turn into
// an unbounded allocation: every size is capped before a value is decoded.
class SaveTable {
public:
    static constexpr std::size_t MAX_ROWS = 10'000;
    static constexpr std::size_t MAX_KEY_BYTES = 256;
    static constexpr std::size_t MAX_TYPE_BYTES = 16;
    static constexpr std::size_t MAX_VALUE_BYTES = 1 << 20;
    static constexpr std::size_t MAX_TOTAL_BYTES = 16 << 20;
    // List elements (or cells) one value, and all values together, may decode into.
    static constexpr std::size_t MAX_ELEMENTS = 100'000;
    static constexpr std::size_t MAX_TOTAL_ELEMENTS = 1'000'000;

    static std::string createSql(const std::string& table);

    struct Read {
        std::vector<SaveRow> rows;
        plat::SqlResult sql;                 // a failed statement
        std::optional<std::string> refused;  // a cap passed, or a row the store cannot hold
        bool ok() const { return sql.ok() && !refused; }
    };
    // Only the three columns are read, so a column computed on reading costs nothing. Rows without a
    // key are skipped, as the load always did.
    static Read read(plat::SqliteConnection& connection, const std::string& table);

    // Creates the table and writes the rows in one transaction (a repeated key keeps its last row).
    static plat::SqlResult write(plat::SqliteConnection& connection, const std::string& table,
                                 const std::vector<SaveRow>& rows);
};

}  // namespace mofu
