#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kilnkit/utility/Base64.h"
#include "kilnkit/utility/UrlCoding.h"
#include "platform/Sqlite.h"

// Received saves built to cost a naive transfer time and memory. The tests download them to see them
// refused; the hostile-input tool downloads the same to measure what they cost.
namespace mofu::test::hostile {

// A sound save of the transfer's table and codes, made `padding` bytes larger by empty pages; built
// at `scratch`, which it leaves behind.
inline std::string paddedSave(const std::string& scratch, std::size_t padding, const std::string& savekey = "ABCDEFGH") {
    std::filesystem::remove(scratch);
    {
        auto c = plat::SqliteConnection::open(scratch, plat::OpenMode::Create);
        if (!c) return {};
        c->exec("CREATE TABLE etc_data_mofu (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC));");
        c->query("INSERT INTO etc_data_mofu VALUES ('savekey', ?, 'P'), ('rand_id', '1234', 'P'), ('money', '777', 'P')",
                 {savekey});
        c->exec("CREATE TABLE pad (x); INSERT INTO pad VALUES (zeroblob(" + std::to_string(padding) +
                ")); DROP TABLE pad;");
    }
    std::ifstream in(scratch, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The download's reply carrying a database file.
inline std::string saveGetReply(const std::string& database, const std::string& savekey = "ABCDEFGH") {
    return "res_stat=ok&savekey=" + savekey + "&rand_id=1234&jsonStr=" +
           UrlCoding::formEncodeComponent(Base64::encode(database));
}

}  // namespace mofu::test::hostile
