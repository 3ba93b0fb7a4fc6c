#include "state/TextLoader.h"

#include <fstream>
#include <sstream>

#include "kilnkit/core/Log.h"

namespace mofu {

namespace {

std::string toLF(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n' && i + 1 < text.size() && text[i + 1] == '\r') {
            out += '\n';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Length of a trimmable mark at `pos` going forward: blank, CR, LF (1) or U+3000 (3), else 0.
size_t markAt(const std::string& s, size_t pos) {
    const char c = s[pos];
    if (c == ' ' || c == '\r' || c == '\n') return 1;
    if (pos + 2 < s.size() && static_cast<unsigned char>(c) == 0xE3 && static_cast<unsigned char>(s[pos + 1]) == 0x80 &&
        static_cast<unsigned char>(s[pos + 2]) == 0x80)
        return 3;
    return 0;
}

}  // namespace

std::string TextLoader::prepare(std::string text) {
    text = toLF(text);
    size_t b = 0;
    while (b < text.size()) {
        const size_t n = markAt(text, b);
        if (n == 0) break;
        b += n;
    }
    size_t e = text.size();
    while (e > b) {
        const char c = text[e - 1];
        if (c == ' ' || c == '\r' || c == '\n') {
            --e;
        } else if (e >= b + 3 && static_cast<unsigned char>(text[e - 3]) == 0xE3 &&
                   static_cast<unsigned char>(text[e - 2]) == 0x80 && static_cast<unsigned char>(c) == 0x80) {
            e -= 3;
        } else {
            break;
        }
    }
    return text.substr(b, e - b);
}

TextLoader::TextLoader(std::string fileName, const std::string& installFolder) : fileName_(std::move(fileName)) {
    path_ = installFolder;
    if (!path_.empty() && path_.back() != '/') path_ += '/';
    path_ += FOLDER;
    path_ += fileName_;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        failed_ = true;
        Log::logError("TextLoader", "TextLoader() @ データファイルを開けません: " + path_);
        return;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) {
        failed_ = true;
        Log::logError("TextLoader", "TextLoader() @ データファイルを読めません: " + path_);
        return;
    }
    text_ = prepare(buf.str());
    loadedFlg_ = 1;
}

}  // namespace mofu
