/*
 * Gives a test its own folder laid out as an install folder, so that data files can be copied in,
 * overwritten or deleted while those in the source tree stay as they are.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace mofu::test {

// A temporary install folder with a textfile/ directory, removed at the end of the test.
class InstallFolder {
public:
    explicit InstallFolder(bool copyShipped = false) {
        namespace fs = std::filesystem;
        fs::create_directories(dir_ / "textfile");
        if (copyShipped)
            for (const auto& e : fs::directory_iterator(fs::path(MOFU_SOURCE_DIR) / "textfile"))
                if (e.is_regular_file()) fs::copy_file(e.path(), dir_ / "textfile" / e.path().filename());
    }

    void write(const std::string& name, const std::string& text) const {
        // Opening truncates, so a write replaces the whole file; binary mode keeps line ends and a
        // byte-order mark as given.
        std::ofstream(dir_ / "textfile" / name, std::ios::binary) << text;
    }
    void remove(const std::string& name) const { std::filesystem::remove(dir_ / "textfile" / name); }
    std::string path() const { return dir_.path().string(); }

private:
    TempFolder dir_{"mofu-state"};
};

}  // namespace mofu::test
