/*
 * Reads one text file and delivers it to completeListener, either through a reader set with
 * setReader or from the files service by way of callLater. The delivery is bound weakly to
 * lifetime_, which dispose ends. requested_ lets one delivery through, and isLoaded turns true
 * when that delivery carried bytes.
 */
#include "shell/TextFileLoader.h"

#include "kilnkit/utility/Str.h"
#include "platform/Files.h"
#include "runtime/Runtime.h"
#include "kilnkit/core/ResetStatics.h"

namespace mofu {

namespace {

// How reads are made; a test holds them back to deliver them at moments of its choosing.
TextFileLoader::Reader& reader() {
    static TextFileLoader::Reader r;
    return r;
}

}  // namespace

void TextFileLoader::setReader(Reader r) { reader() = std::move(r); }
void TextFileLoader::reset() { reader() = nullptr; }

TextFileLoader::TextFileLoader(std::string name, Completion completionCallback, std::string dir,
                               bool convertLineBreaks, bool enableDebugLog, std::shared_ptr<plat::Files> files)
    : SystemBaseClass("TextFileLoader", enableDebugLog),
      fileName(std::move(name)),
      additionalCompletionHandler(std::move(completionCallback)),
      convertLineBreaks_(convertLineBreaks) {
    auto deliver = rt::bindWeak(lifetime_, [this](std::optional<std::string> bytes) { completeListener(std::move(bytes)); });
    requested_ = true;
    // Without a files service the path is just dir plus name, such as "textfile/sample.txt"; a
    // reader that is set still receives it.
    const std::string path = files ? files->installPath(dir + fileName) : dir + fileName;
    if (auto& read = reader()) {
        read(path, std::move(deliver));
        return;
    }
    // Arrival is an event of its own, never inside the constructor.
    std::optional<std::string> bytes = files ? files->readAll(path) : std::nullopt;
    // The bytes are already read at this point. Delivering them later lets TextFileManager put the
    // loader in its list before the callback counts it.
    rt::callLater(0, lifetime_, [deliver, bytes = std::move(bytes)]() mutable { deliver(std::move(bytes)); });
}

TextFileLoader::~TextFileLoader() = default;

void TextFileLoader::completeListener(std::optional<std::string> bytes) {
    if (isDisposed || !requested_) return;
    logDebug("completeListener()");
    requested_ = false;
    // An unreadable file ends here: text stays null, isLoaded stays false and the callback is not
    // called.
    if (!bytes) {
        logWarning("completeListener() @ ファイルを読み込めません: " + fileName);
        return;
    }
    std::string content = std::move(*bytes);
    if (convertLineBreaks_) content = Str::trimLineBreaks(Str::normalizeCRLF(content));
    text = content;
    isLoaded = true;
    // Moved out and cleared before the call, so the callback can dispose the loader without
    // destroying the function that is running.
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
    lifetime_.end();
}

namespace {
const StaticReset kReset([] { TextFileLoader::reset(); });
}  // namespace

}  // namespace mofu
