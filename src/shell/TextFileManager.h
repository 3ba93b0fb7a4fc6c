#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/SystemBaseClass.h"

namespace mofu {

// Loads one packaged text file from the install folder; the content arrives between frames.
class TextFileLoader : public SystemBaseClass {
public:
    using Completion = std::function<void(const std::string& fileName, const std::string& text)>;

    TextFileLoader(std::string fileName, Completion completionCallback = nullptr, std::string dir = "textfile/",
                   bool convertLineBreaks = false, bool enableDebugLog = false);
    void dispose() override;

    std::string fileName;
    std::optional<std::string> text;
    bool isLoaded = false;
    Completion additionalCompletionHandler;

private:
    void arrived();

    std::string dir_;
    bool convertLineBreaks_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Loads a batch of text files, reports progress after each arrival and hands every text over, in
// request order, when the last one has arrived.
class TextFileManager : public SystemBaseClass {
public:
    using Texts = std::vector<std::pair<std::string, std::string>>;
    using Progress = std::function<void(int total, int loaded)>;
    using Completion = std::function<void(const Texts& texts)>;

    explicit TextFileManager(std::string dir = "textfile/", bool convertLineBreaks = false, bool enableDebugLog = false);

    void setProgressCallback(Progress callback) { progressHandler = std::move(callback); }
    void setCompletionCallback(Completion callback) { completionHandler = std::move(callback); }
    void load(const std::vector<std::string>& fileNames);
    void dispose() override;

    std::string dir;
    bool convertLineBreaks;
    bool enableDebugLog;
    Progress progressHandler;
    Completion completionHandler;
    bool isLoading = false;
    std::vector<std::pair<std::string, std::shared_ptr<TextFileLoader>>> files;

private:
    void fileLoaded(const std::string& fileName);
};

}  // namespace mofu
