/*
 * Gives the tests a store whose contents can be inspected and damaged without a database. Values
 * move from write() into the map, from there through encode() into the rows at a flush, and back
 * through decode() at a restart. Whatever was written after the last successful flush is lost by
 * restart(), as it would be when a process is killed.
 */
#pragma once

#include <cmath>
#include <map>
#include <string>

#include "kilnkit/utility/NumberText.h"
#include "state/ProSaveStore.h"

namespace mofu::test {

// The save store's map and flush, kept in memory. `rows()` is what the last flush left on "disk", in the
// store's text forms; `restart()` reads them back the way a new process would (scalars as texts, "true"
// and "false" as Booleans, int vectors as int vectors, a stored NaN as nothing).
class MemorySaveStore : public ProSaveStore {
public:
    struct Row {
        std::string value, type;
        bool operator==(const Row&) const = default;
    };

    ProSaveValue read(const std::string& key) const override {
        auto it = data_.find(key);
        return it == data_.end() ? ProSaveValue{} : it->second;
    }
    void write(const std::string& key, ProSaveValue value) override { data_[key] = std::move(value); }
    void setBeforeFlush(std::function<void()> hook) override { beforeFlush_ = std::move(hook); }
    bool flush() override {
        ++flushCount;
        // The hook runs before the copy, so values it writes go out with this same flush. It also
        // runs when the flush then fails: the map is up to date while the rows keep their old
        // contents.
        if (beforeFlush_) beforeFlush_();
        if (!writable) return false;
        for (const auto& [key, value] : data_) {
            Row row;
            if (!encode(value, row)) {
                // A value that has become unset or NaN removes the row an earlier flush left.
                rows_.erase(key);
                continue;
            }
            rows_[key] = row;
        }
        return true;
    }

    void restart() {
        data_.clear();
        for (const auto& [key, row] : rows_) data_[key] = decode(row);
    }

    const std::map<std::string, Row>& rows() const { return rows_; }
    std::map<std::string, ProSaveValue>& data() { return data_; }
    bool writable = true;
    int flushCount = 0;

private:
    static bool encode(const ProSaveValue& v, Row& out) {
        if (std::holds_alternative<std::monostate>(v)) return false;
        if (const bool* b = std::get_if<bool>(&v)) {
            out = {*b ? "true" : "false", "P"};
        } else if (const double* d = std::get_if<double>(&v)) {
            if (std::isnan(*d)) return false;
            out = {numberToString(*d), "P"};
        } else if (const std::string* s = std::get_if<std::string>(&v)) {
            out = {*s, "P"};
        } else {
            std::string text;
            // Each element ends with a newline, so {1, 2} becomes "1\n2\n" and an empty vector an
            // empty text. decode() cuts at these newlines.
            for (int32_t e : std::get<SaveIntVector>(v)) text += std::to_string(e) + "\n";
            out = {text, "VI"};
        }
        return true;
    }
    static ProSaveValue decode(const Row& row) {
        if (row.type == "VI") {
            SaveIntVector out;
            size_t start = 0;
            for (size_t i = 0; i < row.value.size(); ++i)
                if (row.value[i] == '\n') {
                    out.push_back(static_cast<int32_t>(std::stol(row.value.substr(start, i - start))));
                    start = i + 1;
                }
            return out;
        }
        // Texts and Booleans share the type "P", so a stored text "true" also comes back as a
        // Boolean.
        if (row.value == "true") return true;
        if (row.value == "false") return false;
        return row.value;
    }

    std::map<std::string, ProSaveValue> data_;
    std::map<std::string, Row> rows_;
    std::function<void()> beforeFlush_;
};

}  // namespace mofu::test
