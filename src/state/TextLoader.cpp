#include "state/TextLoader.h"

#include <algorithm>
#include <fstream>

#include "kilnkit/core/Log.h"

namespace mofu {

namespace {

// Line ends to LF in place, as three replacements one after another would: every CR LF, then every LF CR,
// then every lone CR. So CR LF CR is one line end, and CR LF CR LF two.
void toLF(std::string& text) {
    // Only a CR makes a difference; most files have none, and the scan for one is far cheaper than the copy.
    if (text.find('\r') == std::string::npos) return;
    const size_t n = text.size();
    size_t out = 0;
    for (size_t i = 0; i < n;) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            // An LF, made or found, takes a following CR with it unless that CR starts a CR LF of its own.
            if (c == '\n' || text[i - 1] == '\n')
                if (i < n && text[i] == '\r' && !(i + 1 < n && text[i + 1] == '\n')) ++i;
            text[out++] = '\n';
        } else {
            text[out++] = c;
            ++i;
        }
    }
    text.resize(out);
}

bool ideographicBlankAt(const std::string& s, size_t pos) {
    return pos + 3 <= s.size() && static_cast<unsigned char>(s[pos]) == 0xE3 &&
           static_cast<unsigned char>(s[pos + 1]) == 0x80 && static_cast<unsigned char>(s[pos + 2]) == 0x80;
}

}  // namespace

std::string TextLoader::prepare(std::string text) {
    toLF(text);
    size_t b = 0;
    while (b < text.size()) {
        if (text[b] == ' ' || text[b] == '\n') {
            ++b;
        } else if (ideographicBlankAt(text, b)) {
            b += 3;
        } else {
            break;
        }
    }
    size_t e = text.size();
    while (e > b) {
        if (text[e - 1] == ' ' || text[e - 1] == '\n') {
            --e;
        } else if (e >= b + 3 && ideographicBlankAt(text, e - 3)) {
            e -= 3;
        } else {
            break;
        }
    }
    text.resize(e);
    text.erase(0, b);
    return text;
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
    std::string raw;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > MAX_BYTES) {
        failed_ = true;
        Log::logError("TextLoader", "TextLoader() @ データファイルが大きすぎます: " + path_ + " (" + std::to_string(size) +
                                        " > " + std::to_string(MAX_BYTES) + " bytes)");
        return;
    }
    if (size > 0) {
        raw.resize(static_cast<size_t>(size));
        in.read(raw.data(), size);
    }
    if (size < 0 || in.bad() || in.gcount() != std::max<std::streamoff>(size, 0)) {
        failed_ = true;
        Log::logError("TextLoader", "TextLoader() @ データファイルを読めません: " + path_);
        return;
    }
    text_ = prepare(std::move(raw));
    loadedFlg_ = 1;
}

}  // namespace mofu
