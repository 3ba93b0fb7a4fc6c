/*
 * Starts one TextFileLoader per requested name and recounts the finished ones whenever one
 * reports. Until the last arrives, just the progress callback runs; then the texts are gathered
 * and progress and completion run in turn. The loaders stay in files until the next load or
 * dispose.
 */
#include "shell/TextFileManager.h"

namespace mofu {

TextFileManager::TextFileManager(std::string dir, bool convertLineBreaks, bool enableDebugLog,
                                 std::shared_ptr<plat::Files> files)
    : SystemBaseClass("TextFileManager", enableDebugLog),
      dir(std::move(dir)),
      convertLineBreaks(convertLineBreaks),
      enableDebugLog(enableDebugLog),
      files_(std::move(files)) {}

TextFileManager::~TextFileManager() { dispose(); }

void TextFileManager::load(const std::vector<std::string>& fileNames) {
    logDebug("startLoadingFiles() @ ファイルの読み込みを開始。");
    if (isDisposed) return;
    // A second load during a batch is refused and leaves the running batch as it is.
    if (isLoading) {
        logWarning("startLoadingFiles() @ 既に読み込み処理が実行中です。");
        return;
    }
    isLoading = true;
    files.clear();
    for (const auto& name : fileNames) {
        auto loader = std::make_shared<TextFileLoader>(
            name,
            rt::bindWeak(lifetime_, [this](const std::string& fileName, const std::string&) { fileLoadedCallback(fileName); }),
            dir, convertLineBreaks, enableDebugLog, files_);
        files.emplace_back(name, std::move(loader));
    }
}

void TextFileManager::fileLoadedCallback(const std::string& fileName) {
    const int total = static_cast<int>(files.size());
    // A loader sets isLoaded before it calls back, so the one reporting is included: the second
    // arrival of three gives progress (3, 2).
    int loaded = 0;
    for (const auto& [name, loader] : files)
        if (loader && loader->isLoaded) ++loaded;
    logDebug("fileLoadedCallback() @ 読み込み完了。fileName: " + fileName + ", loaded: " + std::to_string(loaded) +
             "/" + std::to_string(total));
    if (loaded < total) {
        if (auto progress = progressHandler) progress(total, loaded);
        return;
    }
    // Cleared before the callbacks, so that one of them can start the next batch with load. The
    // texts are copied out first because load empties files.
    isLoading = false;
    Texts texts;
    for (const auto& [name, loader] : files) texts.emplace_back(name, loader->text.value_or(""));
    // The callbacks run from copies, and nothing of this object is touched once one may have disposed it.
    const rt::OwnerHandle alive = lifetime_;
    auto done = completionHandler;
    if (auto progress = progressHandler) progress(total, total);
    // A progress callback that disposes the manager thereby cancels the completion call.
    if (alive.expired()) return;
    if (done) done(texts);
}

void TextFileManager::dispose() {
    if (isDisposed) return;
    SystemBaseClass::dispose();
    // files is public and its loaders are shared, so each is disposed here rather than just
    // released.
    for (auto& [name, loader] : files)
        if (loader) loader->dispose();
    files.clear();
    progressHandler = nullptr;
    completionHandler = nullptr;
    lifetime_.end();
}

}  // namespace mofu
