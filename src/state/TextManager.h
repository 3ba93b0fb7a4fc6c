#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/TextLoader.h"

namespace mofu {

// One loader per data file, by file name.
class TextManager {
public:
    explicit TextManager(std::string installFolder) : installFolder_(std::move(installFolder)) {}

    void addFile(const std::string& fileName);
    // The file's text; the empty text (and a warning) for a name that was never added.
    const std::string& getLoadText(const std::string& fileName) const;
    void clearAllText();

    // Names, in the order added, whose file could not be read.
    std::vector<std::string> failedFiles() const;
    const std::string& installFolder() const { return installFolder_; }

private:
    std::string installFolder_;
    std::map<std::string, std::unique_ptr<TextLoader>> loaders_;
    std::vector<std::string> order_;
};

}  // namespace mofu
