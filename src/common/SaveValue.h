#pragma once

#include <cstdint>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace mofu {

// The "never stored" value: what a missing key reads as.
struct Undefined {
    friend bool operator==(Undefined, Undefined) { return true; }
};
inline constexpr Undefined undefined{};

class SaveValue;

// A plain list: any values, lists and vectors included.
using SaveList = std::vector<SaveValue>;
// The typed vectors. A String vector may hold null (an empty optional).
using IntVector = std::vector<std::int32_t>;
using UIntVector = std::vector<std::uint32_t>;
using NumberVector = std::vector<double>;
using StringVector = std::vector<std::optional<std::string>>;
using BoolVector = std::vector<bool>;
using IntVector2 = std::vector<IntVector>;
using UIntVector2 = std::vector<UIntVector>;
using NumberVector2 = std::vector<NumberVector>;
using StringVector2 = std::vector<StringVector>;
using BoolVector2 = std::vector<BoolVector>;

enum class SaveKind : std::uint8_t {
    Undefined,
    Null,
    Number,
    Text,
    Boolean,
    List,
    IntVector,
    UIntVector,
    NumberVector,
    StringVector,
    BoolVector,
    IntVector2,
    UIntVector2,
    NumberVector2,
    StringVector2,
    BoolVector2,
};

template <class C>
inline constexpr bool isSaveContainer =
    std::is_same_v<C, SaveList> || std::is_same_v<C, IntVector> || std::is_same_v<C, UIntVector> ||
    std::is_same_v<C, NumberVector> || std::is_same_v<C, StringVector> || std::is_same_v<C, BoolVector> ||
    std::is_same_v<C, IntVector2> || std::is_same_v<C, UIntVector2> || std::is_same_v<C, NumberVector2> ||
    std::is_same_v<C, StringVector2> || std::is_same_v<C, BoolVector2>;

template <class C>
inline constexpr bool isSaveVector2 = std::is_same_v<C, IntVector2> || std::is_same_v<C, UIntVector2> ||
                                      std::is_same_v<C, NumberVector2> || std::is_same_v<C, StringVector2> ||
                                      std::is_same_v<C, BoolVector2>;

// The type code of a list-like kind: "A" for a plain list, "VI" .. "VVB" for the vectors, "" otherwise.
std::string_view kindCode(SaveKind kind);

// The texts of a container's elements joined by ",", as the runtime prints a list. By index, so that a
// BoolVector hands over plain Booleans.
template <class C, class F>
std::string joinElements(const C& c, F&& elementText) {
    std::string out;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (i) out += ',';
        out += elementText(c[i]);
    }
    return out;
}

// One value of the save map. Scalars are held by value; lists and vectors by shared reference, as the
// original runtime did: a container put into the map stays that very object, so a caller that keeps
// the pointer and changes an element in place has the change in the map (and at the next flush).
//
//   data["money"] = 1500.0;                       // number
//   data["playerName"] = "ぴよ";                  // text
//   data["op"] = true;                            // Boolean
//   data["stale"] = nullptr;                      // null: the row goes at the next flush
//   auto stats = std::make_shared<IntVector>(43); // shared with the map from here on
//   data["getNiwatoriStats"] = stats;
//   data["grid"] = IntVector2{{1, 2}, {}};         // a new vector of vectors, owned by the map
//   auto back = data.get("getNiwatoriStats").as<IntVector>();  // nullptr when it is not one
//   data["names"] = SaveValue::list({"a", 1, true});
//   int n = data.get("ini").toInt();              // a missing key reads 0, "5" reads 5
class SaveValue {
public:
    using Storage = std::variant<Undefined, std::nullptr_t, double, std::string, bool, std::shared_ptr<SaveList>,
                                 std::shared_ptr<IntVector>, std::shared_ptr<UIntVector>,
                                 std::shared_ptr<NumberVector>, std::shared_ptr<StringVector>,
                                 std::shared_ptr<BoolVector>, std::shared_ptr<IntVector2>,
                                 std::shared_ptr<UIntVector2>, std::shared_ptr<NumberVector2>,
                                 std::shared_ptr<StringVector2>, std::shared_ptr<BoolVector2>>;

    SaveValue() = default;
    SaveValue(Undefined) {}
    SaveValue(std::nullptr_t) : v_(nullptr) {}
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    SaveValue(T number) : v_(static_cast<double>(number)) {}
    SaveValue(bool b) : v_(b) {}
    SaveValue(const char* text) : v_(std::string(text ? text : "")) {}
    SaveValue(std::string text) : v_(std::move(text)) {}
    SaveValue(std::string_view text) : v_(std::string(text)) {}
    // A null pointer is the null value.
    template <class C>
        requires isSaveContainer<C>
    SaveValue(std::shared_ptr<C> container) {
        if (container) v_ = std::move(container);
        else v_ = nullptr;
    }

    // A container given by value becomes a new shared one: data["stats"] = IntVector(43, 0);
    template <class C>
        requires isSaveContainer<C>
    SaveValue(C content) : v_(std::make_shared<C>(std::move(content))) {}

    static SaveValue null() { return SaveValue(nullptr); }
    // A new plain list: SaveValue::list({1, "a", SaveValue::list({})}).
    static SaveValue list(std::initializer_list<SaveValue> items = {});
    static SaveValue list(SaveList items);
    // A new container of any kind: SaveValue::make<IntVector>({1, 2, 3}).
    template <class C>
        requires isSaveContainer<C>
    static SaveValue make(C content = {}) {
        return SaveValue(std::make_shared<C>(std::move(content)));
    }

    SaveKind kind() const { return static_cast<SaveKind>(v_.index()); }
    bool isUndefined() const { return kind() == SaveKind::Undefined; }
    bool isNull() const { return kind() == SaveKind::Null; }
    bool isUnset() const { return isUndefined() || isNull(); }
    bool isNumber() const { return kind() == SaveKind::Number; }
    bool isText() const { return kind() == SaveKind::Text; }
    bool isBoolean() const { return kind() == SaveKind::Boolean; }
    bool isScalar() const { return isNumber() || isText() || isBoolean(); }
    bool isList() const { return kind() == SaveKind::List; }
    bool isVector() const { return kind() > SaveKind::List; }
    bool isTwoLevelVector() const { return kind() >= SaveKind::IntVector2; }
    // A plain list or one of the ten vectors.
    bool isListLike() const { return kind() >= SaveKind::List; }
    bool isNaN() const;

    // The raw scalars: NaN, "" and false when the value is of another kind.
    double number() const;
    const std::string& text() const;
    bool boolean() const;
    // The container when the value is of exactly that kind, else nullptr.
    template <class C>
        requires isSaveContainer<C>
    std::shared_ptr<C> as() const {
        if (auto* p = std::get_if<std::shared_ptr<C>>(&v_)) return *p;
        return nullptr;
    }
    // Elements of a list-like value (0 for anything else).
    std::size_t length() const;

    // The original runtime's conversions, which every reader of a restored value relies on.
    double toNumber() const;        // undefined NaN, null 0, texts read as numbers, true 1
    std::int32_t toInt() const;     // toNumber cut and wrapped to 32 bits; NaN gives 0
    std::uint32_t toUInt() const;   // the same modulo 2^32
    bool toBoolean() const;         // 0, NaN, "", null, undefined are false
    std::string toString() const;   // "undefined", "null", numbers in their shortest form, lists joined by ","

    // A copy that shares no container with this one.
    SaveValue clone() const;
    // Becomes a clone of `from`, written into this value's own text or container when it is of the same kind
    // and held nowhere else, so that no allocation is needed.
    void assignClone(const SaveValue& from);

    // Same kind and same content, containers compared element by element; NaN equals NaN here.
    friend bool operator==(const SaveValue& a, const SaveValue& b);
    // The loose scalar equality of the phone runtime: 5 equals "5" and " 5", true equals 1 and "1",
    // NaN equals nothing, null equals undefined. Containers are equal only when they are the same object.
    static bool looselyEqual(const SaveValue& a, const SaveValue& b);

    // A short typed form for logs and test failures, e.g. VI[1,2] or "5".
    std::string describe() const;

    const Storage& storage() const { return v_; }
    Storage& storage() { return v_; }

private:
    Storage v_;
};

void PrintTo(const SaveValue& value, std::ostream* os);

// The save map: text keys to values, in the order the keys were first set (the phone runtime's object order,
// which the flush, the JSON export and the loaded row order follow).
class SaveMap {
public:
    using Entry = std::pair<const std::string, SaveValue>;
    using iterator = std::list<Entry>::iterator;
    using const_iterator = std::list<Entry>::const_iterator;

    SaveMap() = default;
    SaveMap(std::initializer_list<std::pair<std::string, SaveValue>> entries);
    SaveMap(const SaveMap& other);
    SaveMap(SaveMap&& other) noexcept;
    SaveMap& operator=(const SaveMap& other);
    SaveMap& operator=(SaveMap&& other) noexcept;

    // The value of a key, undefined when absent. Reading never adds a key.
    SaveValue get(std::string_view key) const;
    const SaveValue* find(std::string_view key) const;
    SaveValue* find(std::string_view key);
    bool has(std::string_view key) const { return find(key) != nullptr; }
    // For writing: adds the key (undefined) when absent. Read with get().
    SaveValue& operator[](std::string_view key);
    void set(std::string_view key, SaveValue value) { (*this)[key] = std::move(value); }
    // Takes the key out of the map; its row stays in the table (set it to null to delete the row).
    bool erase(std::string_view key);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear();
    std::vector<std::string> keys() const;

    // Iterating for writing may change any value: the next flush looks at all of them.
    iterator begin() {
        allTouched_ = true;
        return entries_.begin();
    }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Every value cloned.
    SaveMap clone() const;

    // What a flush must look at since markSettled(): entries reached for writing, every container (its
    // elements change in place through shared pointers) and every unset value (its row is deleted at each
    // flush; NaN too). By the entries' order in the map, rising, each once; nullopt when every entry must be
    // looked at.
    using Candidates = std::vector<std::pair<std::uint64_t, iterator>>;
    std::optional<Candidates> unsettled() const;
    // Keys reached for writing since markSettled(), whatever their value.
    std::vector<std::string_view> touchedKeys() const;
    // The order of an entry in the map (for merging candidates), when the key is there.
    std::optional<std::pair<std::uint64_t, iterator>> slot(std::string_view key);
    bool allTouched() const { return allTouched_; }
    // Changes whenever an entry may have left the map (erase, clear, assignment), so that an iterator kept
    // from before is trusted only while it holds. Unique across maps: a new map never shares one.
    std::uint64_t generation() const { return generation_; }
    void markSettled();
    // The value set and settled at once, as set() and then markSettled() leave this key (the store's kept
    // copy after a flush: nothing of it waits for the next one).
    void setSettled(std::string_view key, SaveValue value);
    // The same for an entry given by slot(), with no second look-up.
    void setSettled(std::pair<std::uint64_t, iterator> slot, SaveValue value);
    // The same with a clone of `from` (SaveValue::assignClone).
    void setSettledClone(std::pair<std::uint64_t, iterator> slot, const SaveValue& from);
    friend bool operator==(const SaveMap& a, const SaveMap& b);

private:
    struct Slot {
        iterator it;
        std::uint64_t order;
    };
    void reindex();
    void touch(const Slot& slot) { if (!allTouched_) touched_.emplace(slot.order, slot.it); }
    void settle(std::uint64_t order, iterator it);
    static std::uint64_t freshGeneration();

    using Marks = std::map<std::uint64_t, iterator>;
    std::list<Entry> entries_;
    std::unordered_map<std::string_view, Slot> index_;
    std::uint64_t nextOrder_ = 0;
    bool allTouched_ = true;
    std::uint64_t generation_ = freshGeneration();
    Marks touched_;
    Marks standing_;
};

}  // namespace mofu
