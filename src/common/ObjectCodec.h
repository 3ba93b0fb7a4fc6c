#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/SaveValue.h"

namespace mofu {

// Raw bytes, kept apart from save values (a picture's PNG bytes, for example).
using Bytes = std::vector<std::uint8_t>;
// One serialised object: any save value, or a byte array.
using FileValue = std::variant<SaveValue, Bytes>;

// Damaged or truncated serialised data.
class ObjectCodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A binary object serialisation: each object is a kind byte and its content (little-endian numbers,
// lengths before texts and lists), so objects can follow one another in one stream. Only this code
// reads what it writes.
class ObjectCodec {
public:
    static void write(std::string& out, const FileValue& value);
    static std::string encode(const FileValue& value);

    // Reads objects one after another from a byte text; throws ObjectCodecError on damaged data.
    class Reader {
    public:
        explicit Reader(std::string_view bytes) : data_(bytes) {}
        bool atEnd() const { return pos_ >= data_.size(); }
        FileValue next();

    private:
        std::uint8_t byte();
        std::uint32_t count(std::size_t minBytesEach);
        double number();
        std::string text();
        SaveValue value(int depth);
        template <class V>
        V vector(int depth);

        std::string_view data_;
        std::size_t pos_ = 0;
    };

    // A deep copy through the serialisation.
    static SaveValue clone(const SaveValue& value);
};

}  // namespace mofu
