/*
 * Serialises save values and byte arrays to a flat byte string and reads them back. Writing
 * recurses through the value, putting a kind byte and then the content; the Reader walks the same
 * layout with a single position that only moves forward. The two sides have no shared description
 * of the format, so a change of a width, an order or a kind on one side needs the same change on
 * the other. Lengths read from the data are checked against what is left before anything is built
 * from them.
 */
#include "common/ObjectCodec.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace mofu {
namespace {

// Stands where a save value has its kind byte, and next() tests for it first, so a SaveKind must
// not take this value.
constexpr std::uint8_t kBytesTag = 0x20;
// Deeper nesting than any save holds is taken as damage rather than followed.
constexpr int kMaxDepth = 64;

// Lowest byte first whatever the machine's own order: 0x0102 goes out as 02 01 00 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The bit pattern is stored rather than a decimal form, so fractions, infinities and negative zero
// come back exactly.
void putF64(std::string& out, double d) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// The length counts bytes, not characters, and there is no terminator, so a text may hold zero
// bytes.
void putText(std::string& out, const std::string& s) {
    putU32(out, static_cast<std::uint32_t>(s.size()));
    out += s;
}

// Elements of a typed vector carry no kind byte, because the vector's own kind already fixes their
// type. The last branch takes inner vectors and recurses, giving each its own length.
template <class T>
void putElement(std::string& out, const T& e) {
    if constexpr (std::is_same_v<T, std::int32_t>) putU32(out, static_cast<std::uint32_t>(e));
    else if constexpr (std::is_same_v<T, std::uint32_t>) putU32(out, e);
    else if constexpr (std::is_same_v<T, double>) putF64(out, e);
    else if constexpr (std::is_same_v<T, bool>) out.push_back(e ? 1 : 0);
    else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        // The leading byte keeps null apart from an empty text: null is 00, an empty text is 01 00
        // 00 00 00.
        out.push_back(e ? 1 : 0);
        if (e) putText(out, *e);
    } else {
        putU32(out, static_cast<std::uint32_t>(e.size()));
        // The cast fixes T to the declared element type, whatever the container hands out when
        // iterated, so the right branch is chosen.
        for (const auto& inner : e) putElement(out, static_cast<typename T::value_type>(inner));
    }
}

void putValue(std::string& out, const SaveValue& v) {
    out.push_back(static_cast<char>(v.kind()));
    std::visit(
        [&](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, Undefined> || std::is_same_v<X, std::nullptr_t>) {
            } else if constexpr (std::is_same_v<X, double>) {
                putF64(out, x);
            } else if constexpr (std::is_same_v<X, std::string>) {
                putText(out, x);
            } else if constexpr (std::is_same_v<X, bool>) {
                out.push_back(x ? 1 : 0);
            } else if constexpr (std::is_same_v<X, std::shared_ptr<SaveList>>) {
                // List items may differ in kind, so each is written as a complete value with its
                // own kind byte.
                putU32(out, static_cast<std::uint32_t>(x->size()));
                for (const auto& item : *x) putValue(out, item);
            } else {
                putElement(out, *x);
            }
        },
        v.storage());
}

}  // namespace

// Appends without clearing out, which lets a caller put several objects into one string for
// Reader::next() to take one by one.
void ObjectCodec::write(std::string& out, const FileValue& value) {
    if (const auto* bytes = std::get_if<Bytes>(&value)) {
        out.push_back(static_cast<char>(kBytesTag));
        putU32(out, static_cast<std::uint32_t>(bytes->size()));
        out.append(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        return;
    }
    putValue(out, std::get<SaveValue>(value));
}

std::string ObjectCodec::encode(const FileValue& value) {
    std::string out;
    write(out, value);
    return out;
}

// The encoded text needs a name of its own, since the Reader only keeps a view of it. A value
// nested deeper than the Reader accepts makes this throw ObjectCodecError.
SaveValue ObjectCodec::clone(const SaveValue& value) {
    const std::string bytes = encode(value);
    Reader r(bytes);
    return std::get<SaveValue>(r.next());
}

std::uint8_t ObjectCodec::Reader::byte() {
    if (pos_ >= data_.size()) throw ObjectCodecError("the data ends inside an object");
    return static_cast<std::uint8_t>(data_[pos_++]);
}

// The position is already past the four length bytes when the rest is measured. Dividing instead
// of multiplying avoids overflow: with 10 bytes left and 4 per element, 2 passes and 3 throws. A
// minimum of 0 skips the check, for plain 32-bit numbers.
std::uint32_t ObjectCodec::Reader::count(std::size_t minBytesEach) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
    // A count the rest of the data cannot hold is damage, not a reason to allocate.
    if (minBytesEach > 0 && v > (data_.size() - pos_) / minBytesEach)
        throw ObjectCodecError("a length runs past the end of the data");
    return v;
}

double ObjectCodec::Reader::number() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return std::bit_cast<double>(bits);
}

std::string ObjectCodec::Reader::text() {
    const std::uint32_t n = count(1);
    // count(1) has proved that n bytes remain, so neither the copy nor the advance can pass the
    // end.
    std::string s(data_.substr(pos_, n));
    pos_ += n;
    return s;
}

// The branches must match those of putElement. The count() argument is the smallest size one
// element can have in the data.
template <class V>
V ObjectCodec::Reader::vector(int depth) {
    using T = typename V::value_type;
    V out;
    if constexpr (std::is_same_v<T, std::int32_t>) {
        const auto n = count(4);
        // count(0) reads the element itself here, not a length; -1 was written as FF FF FF FF and
        // the cast restores it.
        for (std::uint32_t i = 0; i < n; ++i) out.push_back(static_cast<std::int32_t>(count(0)));
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        const auto n = count(4);
        for (std::uint32_t i = 0; i < n; ++i) out.push_back(count(0));
    } else if constexpr (std::is_same_v<T, double>) {
        const auto n = count(8);
        for (std::uint32_t i = 0; i < n; ++i) out.push_back(number());
    } else if constexpr (std::is_same_v<T, bool>) {
        const auto n = count(1);
        for (std::uint32_t i = 0; i < n; ++i) out.push_back(byte() != 0);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        // A null element takes just its presence byte, so one byte is the minimum.
        const auto n = count(1);
        for (std::uint32_t i = 0; i < n; ++i) {
            if (byte()) out.emplace_back(text());
            else out.emplace_back(std::nullopt);
        }
    } else {
        if (depth > kMaxDepth) throw ObjectCodecError("the data nests too deeply");
        const auto n = count(4);
        for (std::uint32_t i = 0; i < n; ++i) out.push_back(vector<T>(depth + 1));
    }
    return out;
}

SaveValue ObjectCodec::Reader::value(int depth) {
    // Depth starts at 0, so 64 is still read and 65 throws before the recursion can exhaust the
    // stack.
    if (depth > kMaxDepth) throw ObjectCodecError("the data nests too deeply");
    const auto kind = static_cast<SaveKind>(byte());
    switch (kind) {
        case SaveKind::Undefined: return SaveValue();
        case SaveKind::Null: return SaveValue::null();
        case SaveKind::Number: return SaveValue(number());
        case SaveKind::Text: return SaveValue(text());
        case SaveKind::Boolean: return SaveValue(byte() != 0);
        case SaveKind::List: {
            SaveList items;
            // Even an undefined item takes its kind byte, hence a minimum of one.
            const auto n = count(1);
            for (std::uint32_t i = 0; i < n; ++i) items.push_back(value(depth + 1));
            return SaveValue::list(std::move(items));
        }
        case SaveKind::IntVector: return SaveValue::make(vector<IntVector>(depth));
        case SaveKind::UIntVector: return SaveValue::make(vector<UIntVector>(depth));
        case SaveKind::NumberVector: return SaveValue::make(vector<NumberVector>(depth));
        case SaveKind::StringVector: return SaveValue::make(vector<StringVector>(depth));
        case SaveKind::BoolVector: return SaveValue::make(vector<BoolVector>(depth));
        case SaveKind::IntVector2: return SaveValue::make(vector<IntVector2>(depth));
        case SaveKind::UIntVector2: return SaveValue::make(vector<UIntVector2>(depth));
        case SaveKind::NumberVector2: return SaveValue::make(vector<NumberVector2>(depth));
        case SaveKind::StringVector2: return SaveValue::make(vector<StringVector2>(depth));
        case SaveKind::BoolVector2: return SaveValue::make(vector<BoolVector2>(depth));
    }
    throw ObjectCodecError("unknown object kind " + std::to_string(static_cast<int>(kind)));
}

FileValue ObjectCodec::Reader::next() {
    if (atEnd()) throw ObjectCodecError("no object left in the data");
    // Only looks at the byte without moving on, because value() must read the same byte as its
    // kind.
    if (static_cast<std::uint8_t>(data_[pos_]) == kBytesTag) {
        ++pos_;
        const auto n = count(1);
        Bytes b(data_.begin() + static_cast<std::ptrdiff_t>(pos_), data_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
        return b;
    }
    return value(0);
}

}  // namespace mofu
