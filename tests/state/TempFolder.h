/*
 * Gives a test its own folder under the system's temporary directory and writes, removes or copies
 * files in its textfile/ subfolder, so that tests do not touch the shipped files.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>


namespace mofu::test {

// A temporary install folder with a textfile/ directory, removed at the end of the test.
class TempFolder {
public:
    explicit TempFolder(bool copyShipped = false) {
        namespace fs = std::filesystem;
        // The process id keeps parallel test runs apart and the counter keeps folders within one
        // run apart.
        dir_ = fs::temp_directory_path() / ("mofu_state_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        fs::create_directories(dir_ / "textfile");
        if (copyShipped)
            for (const auto& e : fs::directory_iterator(fs::path(MOFU_SOURCE_DIR) / "textfile"))
                if (e.is_regular_file()) fs::copy_file(e.path(), dir_ / "textfile" / e.path().filename());
    }
    ~TempFolder() { std::filesystem::remove_all(dir_); }
    // A copy would share the path, and the first destructor would delete the folder under the
    // other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / "textfile" / name, std::ios::binary) << text;
    }
    void remove(const std::string& name) const { std::filesystem::remove(dir_ / "textfile" / name); }
    std::string path() const { return dir_.string(); }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dir_;
};

}  // namespace mofu::test
