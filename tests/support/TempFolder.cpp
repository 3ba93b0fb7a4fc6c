/*
 * Makes a uniquely named folder on construction and deletes it on destruction.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace mofu::test {

TempFolder::TempFolder(const std::string& prefix, const std::filesystem::path& parent) {
    const auto base = parent.empty() ? std::filesystem::temp_directory_path() : parent;
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real name only afterwards;
    // `parent` must already exist.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for " + prefix);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace mofu::test
