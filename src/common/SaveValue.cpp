/*
 * Gives saved data its rules for conversion, copying and comparison, and keeps it in a map with
 * insertion order. Containers sit behind shared pointers, so a plain copy of a value shares its
 * container and clone() separates it. SaveMap holds its entries in a list, with an index whose
 * keys are views into the list nodes, so the two must be changed together. It also tracks which
 * entries may differ since the last markSettled(): touched_ for those reached for writing,
 * standing_ for those that must be looked at each time. Its generation is renewed when entries are
 * removed or replaced wholesale, which is when iterators held outside go stale.
 */
#include "common/SaveValue.h"

#include <atomic>
#include <cmath>
#include <ostream>

#include "kilnkit/utility/NumberText.h"

namespace mofu {

namespace {

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

// Reduces a number modulo 2^32 into the range from 0 up to 4294967295, and gives 0 for NaN and
// infinities. fmod keeps the sign of its input, hence the correction: -1.5 is cut to -1 and
// becomes 4294967295.
double toInteger32Base(double n) {
    if (!std::isfinite(n)) return 0;
    double t = std::trunc(n);
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return m;
}

// Inside a container, null texts and unset values become empty text, whereas toString() on such a
// value itself gives "null" or "undefined".
template <class T>
std::string elementToString(const T& e) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return e ? *e : std::string();
    } else if constexpr (std::is_same_v<T, bool>) {
        return e ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return numberToString(static_cast<double>(e));
    } else if constexpr (std::is_same_v<T, SaveValue>) {
        return e.isUnset() ? std::string() : e.toString();
    } else {
        // an inner vector
        return joinElements(e, [](const auto& x) { return elementToString(x); });
    }
}

// Two NaNs count as equal here, also inside number vectors and vectors of them, although == on
// doubles says otherwise. Other elements use their own ==, which for a SaveValue leads back to
// this rule.
template <class T>
bool elementEqual(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, double>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (std::is_same_v<T, NumberVector>) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!elementEqual(a[i], b[i])) return false;
        return true;
    } else {
        return a == b;
    }
}

// Unlike elementToString, this keeps null apart from empty text by quoting texts, and brackets
// show where inner vectors begin and end.
template <class T>
std::string describeElement(const T& e) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return e ? "\"" + *e + "\"" : "null";
    } else if constexpr (std::is_same_v<T, bool>) {
        return e ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return numberToString(static_cast<double>(e));
    } else if constexpr (std::is_same_v<T, SaveValue>) {
        return e.describe();
    } else {
        return "[" + joinElements(e, [](const auto& x) { return describeElement(x); }) + "]";
    }
}

}  // namespace

// Scalars have no code and give an empty text.
std::string_view kindCode(SaveKind k) {
    switch (k) {
        case SaveKind::List: return "A";
        case SaveKind::IntVector: return "VI";
        case SaveKind::UIntVector: return "VUI";
        case SaveKind::NumberVector: return "VN";
        case SaveKind::StringVector: return "VS";
        case SaveKind::BoolVector: return "VB";
        case SaveKind::IntVector2: return "VVI";
        case SaveKind::UIntVector2: return "VVUI";
        case SaveKind::NumberVector2: return "VVN";
        case SaveKind::StringVector2: return "VVS";
        case SaveKind::BoolVector2: return "VVB";
        default: return "";
    }
}

SaveValue SaveValue::list(std::initializer_list<SaveValue> items) { return make<SaveList>(SaveList(items)); }
SaveValue SaveValue::list(SaveList items) { return make<SaveList>(std::move(items)); }

bool SaveValue::isNaN() const { return isNumber() && std::isnan(std::get<double>(v_)); }

// Reads without converting: anything but a number, even a numeric text, gives NaN. toNumber() is
// the converting form.
double SaveValue::number() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    return std::nan("");
}

// The result is a reference, so the fallback has to be an object that outlives the call.
const std::string& SaveValue::text() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return emptyText();
}

bool SaveValue::boolean() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return false;
}

std::size_t SaveValue::length() const {
    return std::visit(
        [](const auto& x) -> std::size_t {
            // Only the shared containers offer x->size(), so a text has length 0 here, like the
            // other scalars.
            if constexpr (requires { x->size(); }) return x->size();
            else return 0;
        },
        v_);
}

double SaveValue::toNumber() const {
    switch (kind()) {
        case SaveKind::Undefined: return std::nan("");
        case SaveKind::Null: return 0;
        case SaveKind::Number: return std::get<double>(v_);
        case SaveKind::Text: return stringToNumber(std::get<std::string>(v_));
        case SaveKind::Boolean: return std::get<bool>(v_) ? 1 : 0;
        // Containers are converted by way of their joined text, so a list holding just the number
        // 5 becomes "5" and then 5.
        default: return stringToNumber(toString());
    }
}

std::int32_t SaveValue::toInt() const {
    double m = toInteger32Base(toNumber());
    // The upper half of the range maps to negatives: 3000000000 becomes -1294967296. This must
    // precede the cast, as converting a double that does not fit the integer type is undefined.
    if (m >= 2147483648.0) m -= 4294967296.0;
    return static_cast<std::int32_t>(m);
}

std::uint32_t SaveValue::toUInt() const { return static_cast<std::uint32_t>(toInteger32Base(toNumber())); }

// Containers are true even when empty, and so is every text that is not empty, "0" and "false"
// included.
bool SaveValue::toBoolean() const {
    switch (kind()) {
        case SaveKind::Undefined:
        case SaveKind::Null: return false;
        case SaveKind::Number: {
            double d = std::get<double>(v_);
            return d != 0 && !std::isnan(d);
        }
        case SaveKind::Text: return !std::get<std::string>(v_).empty();
        case SaveKind::Boolean: return std::get<bool>(v_);
        default: return true;
    }
}

std::string SaveValue::toString() const {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Undefined>) return "undefined";
            else if constexpr (std::is_same_v<T, std::nullptr_t>) return "null";
            else if constexpr (std::is_same_v<T, double>) return numberToString(x);
            else if constexpr (std::is_same_v<T, std::string>) return x;
            else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
            else return joinElements(*x, [](const auto& e) { return elementToString(e); });
        },
        v_);
}

// A list is cloned item by item because its items may hold containers too. A typed vector holds
// plain data, so copying the vector behind the pointer is already a deep copy.
SaveValue SaveValue::clone() const {
    return std::visit(
        [](const auto& x) -> SaveValue {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::shared_ptr<SaveList>>) {
                SaveList copy;
                copy.reserve(x->size());
                for (const auto& e : *x) copy.push_back(e.clone());
                return SaveValue::make<SaveList>(std::move(copy));
            } else if constexpr (requires { typename T::element_type; }) {
                return SaveValue(std::make_shared<typename T::element_type>(*x));
            } else {
                SaveValue v;
                v.v_ = x;
                return v;
            }
        },
        v_);
}

// Has the same result as assigning from.clone(), but reuses the present vector when it can, which
// saves an allocation when the same entry is refreshed repeatedly.
void SaveValue::assignClone(const SaveValue& from) {
    if (kind() == from.kind()) {
        const bool done = std::visit(
            [this](const auto& x) -> bool {
                using T = std::decay_t<decltype(x)>;
                auto& mine = std::get<T>(v_);
                if constexpr (std::is_same_v<T, std::shared_ptr<SaveList>>) {
                    return false;  // its elements may hold containers of their own
                } else if constexpr (requires { typename T::element_type; }) {
                    // Writing in place is allowed only to a sole owner, since other holders would
                    // see the change. The second test catches a value assigned to itself, where
                    // the count may be 1.
                    if (mine.use_count() != 1 || mine == x) return false;
                    *mine = *x;
                    return true;
                } else {
                    mine = x;
                    return true;
                }
            },
            from.v_);
        if (done) return;
    }
    *this = from.clone();
}

// Compares content strictly by kind: the number 1 differs from true, and null from undefined.
bool operator==(const SaveValue& a, const SaveValue& b) {
    if (a.kind() != b.kind()) return false;
    return std::visit(
        [&b](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            const auto& y = std::get<T>(b.v_);
            if constexpr (std::is_same_v<T, Undefined> || std::is_same_v<T, std::nullptr_t>) {
                return true;
            } else if constexpr (std::is_same_v<T, double>) {
                return elementEqual(x, y);
            } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>) {
                return x == y;
            } else {
                // These are the pointers: a shared container equals itself without a walk through
                // its elements.
                if (x == y) return true;
                const auto& xs = *x;
                const auto& ys = *y;
                // Only numbers need the NaN rule; the rest compare as the standard does (integers in one block).
                using E = typename T::element_type::value_type;
                if constexpr (!std::is_same_v<E, double> && !std::is_same_v<E, NumberVector>) return xs == ys;
                if (xs.size() != ys.size()) return false;
                for (std::size_t i = 0; i < xs.size(); ++i) {
                    const auto& l = xs[i];
                    const auto& r = ys[i];
                    if (!elementEqual(l, r)) return false;
                }
                return true;
            }
        },
        a.v_);
}

// Unset values equal only each other, so null is not equal to 0. Containers are equal only when
// both sides share the same one; equal content is not enough. Remaining mixed pairs are converted,
// so true equals 1.
bool SaveValue::looselyEqual(const SaveValue& a, const SaveValue& b) {
    if (a.isUnset() || b.isUnset()) return a.isUnset() && b.isUnset();
    if (a.isListLike() || b.isListLike()) {
        if (a.kind() != b.kind()) return false;
        return std::visit(
            [&b](const auto& x) -> bool {
                using T = std::decay_t<decltype(x)>;
                // Compares the shared pointers, not what they point to.
                if constexpr (requires { typename T::element_type; }) return x == std::get<T>(b.v_);
                else return false;
            },
            a.v_);
    }
    if (a.isText() && b.isText()) return a.text() == b.text();
    if (a.isBoolean() && b.isBoolean()) return a.boolean() == b.boolean();
    // Mixed scalars meet as numbers; NaN is equal to nothing.
    double x = a.toNumber();
    double y = b.toNumber();
    return x == y;
}

// A readable form that shows the kind as well: an integer vector holding only 7 gives VI[7], a
// list holding only the text x gives A["x"].
std::string SaveValue::describe() const {
    switch (kind()) {
        case SaveKind::Undefined: return "undefined";
        case SaveKind::Null: return "null";
        case SaveKind::Number: return numberToString(number());
        case SaveKind::Text: return "\"" + text() + "\"";
        case SaveKind::Boolean: return boolean() ? "true" : "false";
        default: break;
    }
    return std::visit(
        [this](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (requires { typename T::element_type; }) {
                return std::string(kindCode(kind())) + describeElement(*x);
            } else {
                return "";
            }
        },
        v_);
}

// GoogleTest finds this function by its name and signature and uses it to print values in failed
// assertions.
void PrintTo(const SaveValue& value, std::ostream* os) { *os << value.describe(); }

// ---------------------------------------------------------------------------------------------------

SaveMap::SaveMap(std::initializer_list<std::pair<std::string, SaveValue>> entries) {
    for (const auto& [k, v] : entries) set(k, v);
}

// The index cannot be copied along, as its views and iterators point into the other map's nodes.
// Copied values still share their containers; clone() separates those.
SaveMap::SaveMap(const SaveMap& other) : entries_(other.entries_) { reindex(); }

SaveMap::SaveMap(SaveMap&& other) noexcept { *this = std::move(other); }

SaveMap& SaveMap::operator=(const SaveMap& other) {
    if (this != &other) {
        // Build first, so that a value taken from this map (a = a-derived) stays valid until the copy.
        std::list<Entry> copy(other.entries_);
        // The old nodes now live in copy until the block ends, so reindex() can drop the old index
        // while the keys it views still exist.
        entries_.swap(copy);
        reindex();
    }
    return *this;
}

SaveMap& SaveMap::operator=(SaveMap&& other) noexcept {
    if (this != &other) {
        // A moved list keeps its nodes, so the index and the candidates stay valid.
        entries_ = std::move(other.entries_);
        index_ = std::move(other.index_);
        touched_ = std::move(other.touched_);
        standing_ = std::move(other.standing_);
        allTouched_ = other.allTouched_;
        nextOrder_ = other.nextOrder_;
        // Other entries live here now, so a generation noted earlier must no longer match.
        generation_ = freshGeneration();
        // Brings the source's index, candidates and flags back to a consistent empty map. Without
        // the self check above, this would empty the map being assigned.
        other.clear();
    }
    return *this;
}

// The counter is shared by all maps, so no two calls give the same number and a generation from
// one map cannot match another's. Relaxed order is enough, because only uniqueness matters.
std::uint64_t SaveMap::freshGeneration() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Rebuilds everything derived from entries_. The candidate lists hold iterators to former nodes
// and are dropped; allTouched_ then makes the next look cover the whole map. Order numbers run on
// rather than restart, and still rise in list order.
void SaveMap::reindex() {
    generation_ = freshGeneration();
    index_.clear();
    touched_.clear();
    standing_.clear();
    allTouched_ = true;
    index_.reserve(entries_.size());
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        index_.emplace(std::string_view(it->first), Slot{it, nextOrder_++});
}

// A missing key and a stored undefined look alike here; find() tells them apart. Nothing is added.
SaveValue SaveMap::get(std::string_view key) const {
    if (const SaveValue* v = find(key)) return *v;
    return {};
}

const SaveValue* SaveMap::find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second.it->second;
}

// The caller can write through the returned pointer, so the entry is passed to touch() even if it
// is only read. Use the const form for plain reading.
SaveValue* SaveMap::find(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    touch(it->second);
    return &it->second.it->second;
}

// A missing key is appended with an undefined value, so even a mere read through this operator can
// grow the map.
SaveValue& SaveMap::operator[](std::string_view key) {
    if (SaveValue* v = find(key)) return *v;
    entries_.emplace_back(std::string(key), SaveValue());
    auto it = std::prev(entries_.end());
    Slot slot{it, nextOrder_++};
    // The view must be of the node's own key, because the argument's text may be gone after the
    // call. List nodes do not move, so it stays valid as entries are added.
    index_.emplace(std::string_view(it->first), slot);
    touch(slot);
    return it->second;
}

bool SaveMap::erase(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    // The slot is copied out because erasing the index entry destroys it. The list node goes last,
    // since the index key is a view into it; the key argument may be one too and is not used after
    // that.
    Slot slot = it->second;
    generation_ = freshGeneration();
    index_.erase(it);
    touched_.erase(slot.order);
    standing_.erase(slot.order);
    entries_.erase(slot.it);
    return true;
}

// The index goes before the entries its keys point into. nextOrder_ is left alone, so order
// numbers are not used again.
void SaveMap::clear() {
    generation_ = freshGeneration();
    index_.clear();
    entries_.clear();
    touched_.clear();
    standing_.clear();
    allTouched_ = true;
}

// No result means that the whole map has to be looked at, which differs from an empty list, where
// nothing can have changed.
std::optional<SaveMap::Candidates> SaveMap::unsettled() const {
    if (allTouched_) return std::nullopt;
    // Both lists rise by order: one merge, each entry once.
    Candidates out;
    out.reserve(standing_.size() + touched_.size());
    auto a = standing_.begin(), b = touched_.begin();
    while (a != standing_.end() || b != touched_.end()) {
        // The smaller order goes first, and on a tie the standing entry is skipped in favour of
        // the touched one. Standing 2, 5 and touched 5, 7 give 2, 5, 7.
        if (b == touched_.end() || (a != standing_.end() && a->first < b->first)) {
            out.emplace_back(*a++);
        } else {
            if (a != standing_.end() && a->first == b->first) ++a;
            out.emplace_back(*b++);
        }
    }
    return out;
}

// The views point into the map's nodes and end with their entries. Only touched_ is listed;
// whether the whole map counts as touched shows in unsettled().
std::vector<std::string_view> SaveMap::touchedKeys() const {
    std::vector<std::string_view> out;
    out.reserve(touched_.size());
    for (const auto& [order, it] : touched_) out.emplace_back(it->first);
    return out;
}

// Lets a caller keep the place of an entry and write to it later without another lookup. The
// iterator is void once the entry is erased or the map reassigned, which a changed generation
// reveals.
std::optional<std::pair<std::uint64_t, SaveMap::iterator>> SaveMap::slot(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    return std::pair{it->second.order, it->second.it};
}

// A container can be changed through another holder of its pointer without the map noticing, so it
// stays a candidate after settling. Unset values and NaN are kept as well; other values leave the
// list.
void SaveMap::settle(std::uint64_t order, iterator it) {
    if (it->second.isListLike() || it->second.isUnset() || it->second.isNaN()) standing_.emplace(order, it);
    else standing_.erase(order);
}

// Stores a value without marking the entry as touched. A touch recorded earlier is not taken back
// by this; markSettled() does that.
void SaveMap::setSettled(std::string_view key, SaveValue value) {
    auto found = index_.find(key);
    if (found == index_.end() || allTouched_) {
        // A new key, or a map the next markSettled looks at whole.
        set(key, std::move(value));
        return;
    }
    setSettled({found->second.order, found->second.it}, std::move(value));
}

void SaveMap::setSettled(std::pair<std::uint64_t, iterator> slot, SaveValue value) {
    slot.second->second = std::move(value);
    // With allTouched_ set, markSettled() rebuilds standing_ from the whole index, so there is
    // nothing to keep up here.
    if (!allTouched_) settle(slot.first, slot.second);
}

// Copies into the entry through assignClone, so no container is shared with from and the entry's
// vector may be reused.
void SaveMap::setSettledClone(std::pair<std::uint64_t, iterator> slot, const SaveValue& from) {
    slot.second->second.assignClone(from);
    if (!allTouched_) settle(slot.first, slot.second);
}

// Makes the present content the settled state. Normally only touched entries are sorted again,
// which keeps the cost to what changed; afterwards unsettled() gives just the standing ones.
void SaveMap::markSettled() {
    if (allTouched_) {
        standing_.clear();
        for (const auto& [key, slot] : index_) settle(slot.order, slot.it);
    } else {
        for (const auto& [order, it] : touched_) settle(order, it);
    }
    touched_.clear();
    allTouched_ = false;
}

std::vector<std::string> SaveMap::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

// Entries are added in list order, so the copy keeps the sequence while owning its containers.
SaveMap SaveMap::clone() const {
    SaveMap out;
    for (const auto& [k, v] : entries_) out.set(k, v.clone());
    return out;
}

// Order counts: the same pairs in another sequence are unequal. The size check lets j advance
// without an end test of its own.
bool operator==(const SaveMap& a, const SaveMap& b) {
    if (a.size() != b.size()) return false;
    auto i = a.begin();
    auto j = b.begin();
    for (; i != a.end(); ++i, ++j)
        if (i->first != j->first || !(i->second == j->second)) return false;
    return true;
}

}  // namespace mofu
