#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/SystemBaseClass.h"

namespace plat {
class Files;
}
#include "runtime/Owner.h"

namespace mofu {

// One packaged text file (UTF-8) read from the install folder of `files`. The read starts in the
// constructor; the content arrives later, as a runtime event between frames, and is handed to the
// callback once. A file that cannot be read (or no files service) never arrives (a warning says which).
class TextFileLoader : public SystemBaseClass {
public:
    using Completion = std::function<void(const std::string& fileName, const std::string& text)>;
    // Reads a file and hands over its bytes (none: unreadable) through `deliver`, at any later moment.
    using Reader = std::function<void(const std::string& path, std::function<void(std::optional<std::string>)> deliver)>;

    explicit TextFileLoader(std::string fileName, Completion completionCallback = nullptr, std::string dir = "textfile/",
                            bool convertLineBreaks = false, bool enableDebugLog = false,
                            std::shared_ptr<plat::Files> files = nullptr);
    ~TextFileLoader() override;

    void dispose() override;

    std::string fileName;
    // Null until the content has arrived.
    std::optional<std::string> text;
    bool isLoaded = false;
    Completion additionalCompletionHandler;

    // How files are read: a read of the whole file delivered on the next runtime turn unless set.
    static void setReader(Reader reader);
    // Back to the defaults (a test's fresh start).
    static void reset();

private:
    void completeListener(std::optional<std::string> bytes);

    bool convertLineBreaks_ = false;
    bool requested_ = false;  // the read in flight (the loader of the platform)
    rt::Lifetime lifetime_;
};

}  // namespace mofu
