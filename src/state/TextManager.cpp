/*
 * Reads each data file as it is registered and hands out its text by name, with a map to find the
 * loader and a separate list to report failures in the order of registration.
 */
#include "state/TextManager.h"

#include <algorithm>

#include "kilnkit/core/Log.h"

namespace mofu {

void TextManager::addFile(const std::string& fileName) {
    // Adding a name again replaces its loader, so references to the old text end there; its place
    // in order_ stays.
    loaders_[fileName] = std::make_unique<TextLoader>(fileName, installFolder_);
    if (std::find(order_.begin(), order_.end(), fileName) == order_.end()) order_.push_back(fileName);
}

const std::string& TextManager::getLoadText(const std::string& fileName) const {
    static const std::string empty;
    auto it = loaders_.find(fileName);
    if (it == loaders_.end()) {
        Log::logWarning("TextManager", "getLoadText() @ 登録されていないファイル: " + fileName);
        return empty;
    }
    return it->second->getText();
}

void TextManager::clearAllText() {
    for (auto& [name, loader] : loaders_) loader->clearText();
}

std::vector<std::string> TextManager::failedFiles() const {
    std::vector<std::string> out;
    for (const auto& name : order_)
        if (loaders_.at(name)->failed()) out.push_back(name);
    return out;
}

}  // namespace mofu
