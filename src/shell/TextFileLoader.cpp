#include "shell/TextFileLoader.h"

#include <fstream>
#include <sstream>

#include "kilnkit/utility/Str.h"
#include "platform/Files.h"
#include "runtime/Runtime.h"
#include "state/InstallFolder.h"

namespace mofu {

namespace {

struct LoaderStatics {
    std::optional<std::string> folder;
    TextFileLoader::Reader reader;
};

LoaderStatics& statics() {
    static LoaderStatics s;
    return s;
}

std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

}  // namespace

void TextFileLoader::setInstallFolder(std::string folder) { statics().folder = std::move(folder); }
std::string TextFileLoader::installFolder() { return statics().folder.value_or(mofu::installFolder()); }
void TextFileLoader::setReader(Reader reader) { statics().reader = std::move(reader); }
void TextFileLoader::reset() { statics() = {}; }

TextFileLoader::TextFileLoader(std::string name, Completion completionCallback, std::string dir,
                               bool convertLineBreaks, bool enableDebugLog)
    : SystemBaseClass("TextFileLoader", enableDebugLog),
      fileName(std::move(name)),
      additionalCompletionHandler(std::move(completionCallback)),
      convertLineBreaks_(convertLineBreaks) {
    const std::string path = plat::Files::join(installFolder(), dir + fileName);
    std::weak_ptr<int> alive = alive_;
    auto deliver = [this, alive](std::optional<std::string> bytes) {
        if (!alive.expired()) completeListener(std::move(bytes));
    };
    requested_ = true;
    if (auto& reader = statics().reader) {
        reader(path, std::move(deliver));
        return;
    }
    // Arrival is an event of its own, never inside the constructor.
    auto bytes = readWhole(path);
    rt::callLater(0, alive_, [deliver, bytes = std::move(bytes)]() mutable { deliver(std::move(bytes)); });
}

TextFileLoader::~TextFileLoader() = default;

void TextFileLoader::completeListener(std::optional<std::string> bytes) {
    if (isDisposed || !requested_) return;
    logDebug("completeListener()");
    requested_ = false;
    if (!bytes) {
        logWarning("completeListener() @ ファイルを読み込めません: " + fileName);
        return;
    }
    std::string content = std::move(*bytes);
    if (convertLineBreaks_) content = Str::trimLineBreaks(Str::normalizeCRLF(content));
    text = content;
    isLoaded = true;
    Completion done = std::move(additionalCompletionHandler);
    additionalCompletionHandler = nullptr;
    if (done) done(fileName, content);
}

void TextFileLoader::dispose() {
    if (isDisposed) return;
    SystemBaseClass::dispose();
    fileName.clear();
    text.reset();
    requested_ = false;
    additionalCompletionHandler = nullptr;
    alive_.reset();
}

}  // namespace mofu
