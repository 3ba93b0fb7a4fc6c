#include "shell/TextFileManager.h"

#include "kilnkit/utility/Str.h"
#include "platform/Files.h"
#include "runtime/Runtime.h"
#include "shell/Main.h"
#include "state/InstallFolder.h"

namespace mofu {

TextFileLoader::TextFileLoader(std::string name, Completion completionCallback, std::string dir, bool convertLineBreaks,
                               bool enableDebugLog)
    : SystemBaseClass("TextFileLoader", enableDebugLog),
      fileName(std::move(name)),
      additionalCompletionHandler(std::move(completionCallback)),
      dir_(std::move(dir)),
      convertLineBreaks_(convertLineBreaks) {
    if (rt::Runtime::current()) rt::callLater(0, alive_, [this] { arrived(); });
}

void TextFileLoader::arrived() {
    if (isDisposed) return;
    logDebug("completeListener()");
    Main* m = Main::getInstance();
    std::string folder = m && m->platform().files ? m->platform().files->installFolder() : installFolder();
    const std::string path = plat::Files::join(folder, dir_ + fileName);
    std::optional<std::string> content;
    if (m && m->platform().files) content = m->platform().files->readAll(path);
    if (!content) {
        // The file never arrives, so its batch never completes; say so rather than wait silently.
        logWarning("completeListener() @ ファイルを読めません: " + path);
        return;
    }
    text = convertLineBreaks_ ? Str::trimLineBreaks(Str::normalizeCRLF(*content)) : *content;
    isLoaded = true;
    if (!additionalCompletionHandler) return;
    // The handler may end this loader's owner; only locals are used from here on.
    auto call = std::move(additionalCompletionHandler);
    additionalCompletionHandler = nullptr;
    const std::string name = fileName;
    const std::string content_ = *text;
    call(name, content_);
}

void TextFileLoader::dispose() {
    if (isDisposed) return;
    fileName.clear();
    text.reset();
    additionalCompletionHandler = nullptr;
    alive_.reset();
    SystemBaseClass::dispose();
}

TextFileManager::TextFileManager(std::string dir, bool convertLineBreaks, bool enableDebugLog)
    : SystemBaseClass("TextFileManager", enableDebugLog),
      dir(std::move(dir)),
      convertLineBreaks(convertLineBreaks),
      enableDebugLog(enableDebugLog) {}

void TextFileManager::load(const std::vector<std::string>& fileNames) {
    logDebug("startLoadingFiles() @ ファイルの読み込みを開始。");
    if (isLoading) {
        logWarning("startLoadingFiles() @ 既に読み込み処理が実行中です。");
        return;
    }
    isLoading = true;
    files.clear();
    for (const auto& name : fileNames) {
        auto loader = std::make_shared<TextFileLoader>(
            name, [this](const std::string& fileName, const std::string&) { fileLoaded(fileName); }, dir,
            convertLineBreaks, enableDebugLog);
        files.emplace_back(name, std::move(loader));
    }
}

void TextFileManager::fileLoaded(const std::string& fileName) {
    const int total = static_cast<int>(files.size());
    int loaded = 0;
    for (const auto& [name, loader] : files)
        if (loader && loader->isLoaded) ++loaded;
    logDebug("fileLoadedCallback() @ 読み込み完了。fileName: " + fileName + ", loaded: " + std::to_string(loaded) + "/" +
             std::to_string(total));
    if (loaded < total) {
        if (progressHandler) progressHandler(total, loaded);
        return;
    }
    isLoading = false;
    if (progressHandler) progressHandler(total, total);
    if (completionHandler) {
        Texts texts;
        for (const auto& [name, loader] : files) texts.emplace_back(name, loader && loader->text ? *loader->text : "");
        // The handler may dispose and drop this manager: keep the loaders and use only locals.
        auto keep = files;
        auto call = completionHandler;
        call(texts);
    }
}

void TextFileManager::dispose() {
    if (isDisposed) return;
    for (auto& [name, loader] : files)
        if (loader) loader->dispose();
    files.clear();
    progressHandler = nullptr;
    completionHandler = nullptr;
    SystemBaseClass::dispose();
}

}  // namespace mofu
