#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/SystemBaseClass.h"
#include "shell/TextFileLoader.h"
#include "runtime/Owner.h"

namespace mofu {

// Loads a batch of packaged text files at once, reports progress as each arrives and hands every text
// over, in request order, when the last one has arrived.
//
//   auto m = std::make_shared<TextFileManager>();
//   m->setProgressCallback([](int total, int loaded) { ... });
//   m->setCompletionCallback([](const TextFileManager::Texts& texts) { ... });
//   m->load({"sample.txt", "sampleData.txt", "sampleData.csv"});
class TextFileManager : public SystemBaseClass {
public:
    using Texts = std::vector<std::pair<std::string, std::string>>;
    using Progress = std::function<void(int total, int loaded)>;
    using Completion = std::function<void(const Texts& texts)>;

    explicit TextFileManager(std::string dir = "textfile/", bool convertLineBreaks = false, bool enableDebugLog = false,
                             std::shared_ptr<plat::Files> files = nullptr);
    ~TextFileManager() override;

    void setProgressCallback(Progress callback) { progressHandler = std::move(callback); }
    void setCompletionCallback(Completion callback) { completionHandler = std::move(callback); }
    void load(const std::vector<std::string>& fileNames);
    void dispose() override;

    std::string dir;
    bool convertLineBreaks = false;
    bool enableDebugLog = false;
    Progress progressHandler;
    Completion completionHandler;
    // From the start of a batch until its last file has arrived.
    bool isLoading = false;
    // One pair [file name, loader] per requested name, in request order.
    std::vector<std::pair<std::string, std::shared_ptr<TextFileLoader>>> files;

private:
    void fileLoadedCallback(const std::string& fileName);

    std::shared_ptr<plat::Files> files_;

    rt::Lifetime lifetime_;
};

}  // namespace mofu
