#pragma once

#include <string>

namespace mofu {

// One packaged data file read as UTF-8 text. The read happens in the constructor, so the text is there
// before anything can ask for it; a file that cannot be read leaves the text empty and `failed()` true.
class TextLoader {
public:
    static constexpr const char* FOLDER = "textfile/";
    // A larger file is refused unread: the authored ones are a few tens of KB.
    static constexpr long long MAX_BYTES = 4LL << 20;

    TextLoader(std::string fileName, const std::string& installFolder);

    const std::string& getText() const { return text_; }
    void clearText() { text_.clear(); }

    const std::string& fileName() const { return fileName_; }
    const std::string& path() const { return path_; }
    int loadedFlg() const { return loadedFlg_; }
    bool failed() const { return failed_; }

    // Line ends to LF, then blanks, ideographic blanks, CR and LF trimmed from both ends of the text.
    static std::string prepare(std::string text);

private:
    std::string fileName_;
    std::string path_;
    std::string text_;
    int loadedFlg_ = 0;
    bool failed_ = false;
};

}  // namespace mofu
