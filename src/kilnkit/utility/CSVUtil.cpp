#include "kilnkit/utility/CSVUtil.h"

namespace mofu {

namespace {

class Reader {
public:
    Reader(std::string text, char delimiter) : text_(std::move(text)), delim_(delimiter) {}

    bool done() const { return pos_ >= text_.size(); }

    CSVUtil::Row readRow() {
        CSVUtil::Row row;
        while (!done()) {
            if (text_[pos_] == '\n') {
                ++pos_;
                break;
            }
            row.push_back(text_[pos_] == '"' ? quoted() : plain());
            if (!done() && text_[pos_] == ' ') ++pos_;
        }
        return row;
    }

private:
    bool doubledQuote() const { return pos_ + 1 < text_.size() && text_[pos_] == '"' && text_[pos_ + 1] == '"'; }

    std::string plain() {
        std::string col;
        while (!done()) {
            const char c = text_[pos_];
            if (doubledQuote()) {
                col += '"';
                pos_ += 2;
            } else if (c == delim_) {
                ++pos_;
                break;
            } else if (c == '\n') {
                break;
            } else {
                col += c;
                ++pos_;
            }
        }
        return col;
    }

    std::string quoted() {
        std::string col;
        ++pos_;
        while (!done()) {
            if (doubledQuote()) {
                col += '"';
                pos_ += 2;
            } else if (text_[pos_] == '"') {
                ++pos_;
                if (!done() && text_[pos_] == ' ') ++pos_;
                if (!done() && text_[pos_] == delim_) ++pos_;
                break;
            } else {
                col += text_[pos_++];
            }
        }
        return col;
    }

    std::string text_;
    char delim_;
    size_t pos_ = 0;
};

std::string normalizeBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

CSVUtil::Rows CSVUtil::csvToArray(std::string_view text, int headerLines) {
    return separatedValToArray(text, CSV_DELIMITER, headerLines);
}

CSVUtil::Rows CSVUtil::tsvToArray(std::string_view text, int headerLines) {
    return separatedValToArray(text, TSV_DELIMITER, headerLines);
}

CSVUtil::Rows CSVUtil::separatedValToArray(std::string_view text, char delimiter, int headerLines) {
    Reader reader(normalizeBreaks(text), delimiter);
    Rows rows;
    while (!reader.done()) {
        Row row = reader.readRow();
        if (headerLines > 0) {
            --headerLines;
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace mofu
