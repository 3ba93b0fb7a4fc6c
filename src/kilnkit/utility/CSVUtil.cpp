#include "kilnkit/utility/CSVUtil.h"

#include <algorithm>

namespace mofu {

namespace {

// Walks the text once; each cell is cut out as a span and copied once, apart from doubled quotes.
class Reader {
public:
    Reader(std::string_view text, char delimiter) : text_(text), delim_(delimiter) {}

    bool done() const { return pos_ >= text_.size(); }

    CSVUtil::Row readRow(size_t expectedCells, size_t maxCells) {
        CSVUtil::Row row;
        row.reserve(std::min(expectedCells, maxCells));
        while (!done()) {
            if (text_[pos_] == '\n') {
                ++pos_;
                break;
            }
            std::string cell = text_[pos_] == '"' ? quoted() : plain();
            if (row.size() < maxCells) row.push_back(std::move(cell));
            if (!done() && text_[pos_] == ' ') ++pos_;
        }
        return row;
    }

private:
    bool doubledQuote() const { return pos_ + 1 < text_.size() && text_[pos_] == '"' && text_[pos_ + 1] == '"'; }

    std::string plain() {
        std::string col;
        while (!done()) {
            size_t stop = pos_;
            while (stop < text_.size() && text_[stop] != delim_ && text_[stop] != '\n' && text_[stop] != '"') ++stop;
            col.append(text_.substr(pos_, stop - pos_));
            pos_ = stop;
            if (done()) break;
            const char c = text_[pos_];
            if (c == '"') {
                col += '"';
                pos_ += doubledQuote() ? 2 : 1;  // two quotes give one; a single one stands as it is
            } else {
                if (c == delim_) ++pos_;  // an LF ends the cell and is left for the row
                break;
            }
        }
        return col;
    }

    std::string quoted() {
        std::string col;
        ++pos_;
        while (!done()) {
            const size_t stop = std::min(text_.find('"', pos_), text_.size());
            col.append(text_.substr(pos_, stop - pos_));
            pos_ = stop;
            if (done()) break;
            if (doubledQuote()) {
                col += '"';
                pos_ += 2;
            } else {
                ++pos_;
                if (!done() && text_[pos_] == ' ') ++pos_;
                if (!done() && text_[pos_] == delim_) ++pos_;
                break;
            }
        }
        return col;
    }

    std::string_view text_;
    char delim_;
    size_t pos_ = 0;
};

// CR LF, then any CR left, to LF. Text without a CR needs no copy.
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

CSVUtil::Rows CSVUtil::tsvToArray(std::string_view text, int headerLines, const Limits& limits) {
    return separatedValToArray(text, TSV_DELIMITER, headerLines, limits);
}

CSVUtil::Rows CSVUtil::separatedValToArray(std::string_view text, char delimiter, int headerLines,
                                           const Limits& limits) {
    std::string normalized;
    if (text.find('\r') != std::string_view::npos) {
        normalized = normalizeBreaks(text);
        text = normalized;
    }
    Reader reader(text, delimiter);
    Rows rows;
    size_t cells = 0;
    while (!reader.done() && rows.size() < limits.maxRows) {
        Row row = reader.readRow(cells, limits.maxCells);
        cells = row.size();
        if (headerLines > 0) {
            --headerLines;
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace mofu
