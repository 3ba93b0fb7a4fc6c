/*
 * Turns a save value into a type code and a text, and such a pair back into a value. Encoding
 * takes list elements through the blank rule, their text form and a check, as far as their type
 * needs it, and ends them with a terminator: LF after an element or row, TAB after a cell.
 * Decoding splits at the same terminators and lets the code pick the container, so both sides must
 * change together or stored rows read back wrong. Encoding may also change the caller's
 * containers.
 */
#include "savedata/SaveCodec.h"

#include <array>
#include <charconv>
#include <cmath>

#include "kilnkit/utility/NumberText.h"

namespace mofu {

namespace {

constexpr std::array<std::string_view, 13> kTypes = {"P",  "A",   "AA",  "VI",  "VUI", "VN",  "VS",
                                                     "VB", "VVI", "VVUI", "VVN", "VVS", "VVB"};

bool isBlank(const SaveValue& e) {
    return e.isUndefined() || e.isNaN() || (e.isText() && e.text() == "undefined");
}

void blank(SaveValue& e) {
    if (isBlank(e)) e = SaveValue(std::string());
}

void blank(double& e) {
    if (std::isnan(e)) e = 0;
}

void blank(std::optional<std::string>& e) {
    // A missing string stays missing and is written as "null"; only the literal text is emptied.
    if (e && *e == "undefined") e = std::string();
}

template <class T>
void blank(T&) {}

std::string text(const SaveValue& e) { return SaveCodec::elementText(e); }
// Whole numbers below 2^53 print as plain integers in the runtime's form too; this path is the hot one
// (the game state's arrays are written as text at every flush).
template <class I>
std::string integerText(I e) {
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, e);
    return std::string(buffer, r.ptr);
}
void appendNumber(std::string& out, double e) {
    // The range test also keeps NaN and the infinities out of the cast to int64, which would be
    // undefined for them. 3.0 gives "3" and -0.0 gives "0" here, while 0.5 and 2^53 itself go to
    // numberToString.
    if (std::fabs(e) < 9007199254740992.0 && std::trunc(e) == e) {
        char buffer[24];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(e)).ptr);
    } else {
        out += numberToString(e);
    }
}
std::string text(double e) {
    std::string out;
    appendNumber(out, e);
    return out;
}
std::string text(std::int32_t e) { return integerText(e); }
std::string text(std::uint32_t e) { return integerText(e); }
std::string text(bool e) { return e ? "true" : "false"; }
std::string text(const std::optional<std::string>& e) { return e ? *e : std::string("null"); }
// An inner vector standing as one cell: its elements joined by ",".
template <class T>
std::string text(const std::vector<T>& v) {
    return joinElements(v, [](const auto& e) { return text(e); });
}

// A line holds no LF, and no CR before its LF (the loader turns the first CR LF into LF).
void checkLine(const std::string& t, std::optional<std::string>& refused) {
    if (refused) return;
    // A TAB would pass here. A trailing CR may not: "a" CR, followed by the terminator, forms a CR
    // LF pair, and if that is the first in the text it reads back as "a".
    if (t.find('\n') != std::string::npos) refused = "an element holds a line break";
    else if (!t.empty() && t.back() == '\r') refused = "an element ends with a carriage return";
}

void checkCell(const std::string& t, std::optional<std::string>& refused) {
    if (refused) return;
    // A trailing CR is no trouble in a cell, because a TAB and not an LF comes right after it.
    if (t.find('\n') != std::string::npos) refused = "a cell holds a line break";
    else if (t.find('\t') != std::string::npos) refused = "a cell of a list of lists holds a TAB";
}

// Each element's text (after the blank rule) and `after` it; `check` refuses what the format cannot carry.
template <class C, class Check>
void appendElements(C& c, std::string& out, std::optional<std::string>& refused, Check check, char after) {
    if constexpr (std::is_same_v<C, IntVector> || std::is_same_v<C, UIntVector>) {
        // The game state's arrays, written at every flush: an integer's text holds nothing to refuse, so the
        // digits go straight into the text.
        char buffer[16];
        out.reserve(out.size() + c.size() * 4);
        for (const auto e : c) {
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, e);
            out.append(buffer, r.ptr);
            out += after;
        }
        return;
    }
    for (std::size_t i = 0; i < c.size(); ++i) {
        if constexpr (std::is_same_v<C, BoolVector>) {
            out += text(static_cast<bool>(c[i]));
        } else {
            // Blanking comes before the text is taken, so that memory and the stored text agree: a
            // NaN in a Number vector is 0 in both.
            blank(c[i]);
            std::string t = text(c[i]);
            check(t, refused);
            out += t;
        }
        // The last element gets its terminator too, since pieces drops whatever follows the last
        // separator. {1, 2} becomes 1 LF 2 LF; a vector of one empty string becomes a lone LF,
        // which keeps it apart from an empty vector with its empty text.
        out += after;
    }
}

template <class C>
void appendLines(C& c, std::string& out, std::optional<std::string>& refused) {
    appendElements(c, out, refused, checkLine, '\n');
}

template <class C>
void appendRow(C& c, std::string& out, std::optional<std::string>& refused) {
    appendElements(c, out, refused, checkCell, '\t');
    // The LF closes the row even when it has no cells: {{1, 2}, {}} becomes 1 TAB 2 TAB LF LF, and
    // the second LF stands for the empty row.
    out += '\n';
}

void appendRowOf(SaveValue& e, std::string& out, std::optional<std::string>& refused) {
    std::visit(
        [&](auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (requires { typename T::element_type; }) appendRow(*x, out, refused);
        },
        e.storage());
}

std::string replaceFirstCrLf(const std::string& t) {
    // Later pairs keep their CR: a CR LF b CR LF splits into "a" and "b" CR.
    auto pos = t.find("\r\n");
    if (pos == std::string::npos) return t;
    std::string out = t;
    out.replace(pos, 2, "\n");
    return out;
}

// Splits at every separator and drops what follows the last one.
std::vector<std::string> pieces(const std::string& t, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto pos = t.find(sep, start);
        if (pos == std::string::npos) break;
        out.push_back(t.substr(start, pos - start));
        start = pos + 1;
    }
    return out;
}

SaveValue scalarPiece(const std::string& p) {
    if (p == "true") return true;
    if (p == "false") return false;
    // Numbers are not recognised again: a stored 12 comes back as the text "12", and only the two
    // Booleans regain their kind.
    return SaveValue(p);
}

template <class E>
E convert(const std::string& p) {
    if constexpr (std::is_same_v<E, std::int32_t>) {
        return SaveValue(p).toInt();
    } else if constexpr (std::is_same_v<E, std::uint32_t>) {
        return SaveValue(p).toUInt();
    } else if constexpr (std::is_same_v<E, double>) {
        return stringToNumber(p);
    } else if constexpr (std::is_same_v<E, std::optional<std::string>>) {
        // A missing string was written as "null", so that word reads back as missing.
        if (p == "null" || p == "undefined") return std::nullopt;
        return p;
    } else {
        // Any other text counts as true, "0" included.
        return !(p == "false" || p == "null" || p == "undefined" || p.empty());
    }
}

template <class V>
V decodeVector(const std::string& t) {
    V v;
    if (t.empty()) return v;
    for (const auto& p : pieces(replaceFirstCrLf(t), '\n')) v.push_back(convert<typename V::value_type>(p));
    return v;
}

template <class V2>
V2 decodeVector2(const std::string& t) {
    V2 v;
    if (t.empty()) return v;
    using V = typename V2::value_type;
    // A row without cells still adds an empty inner vector, so the outer length survives a round
    // trip.
    for (const auto& row : pieces(replaceFirstCrLf(t), '\n')) {
        V inner;
        for (const auto& cell : pieces(row, '\t')) inner.push_back(convert<typename V::value_type>(cell));
        v.push_back(std::move(inner));
    }
    return v;
}

}  // namespace

bool SaveCodec::isKnownType(std::string_view type) {
    for (auto t : kTypes)
        if (t == type) return true;
    return false;
}

std::string_view SaveCodec::vectorPrefix(const SaveValue& value) {
    return value.isVector() ? kindCode(value.kind()) : std::string_view();
}

namespace {

// One level only, as the encoder writes it: deeper lists are joined as they are.
template <class C>
void blankFlat(C& c) {
    if constexpr (!std::is_same_v<C, BoolVector>) {
        for (auto& e : c) blank(e);
    }
}

template <class C>
void blankRows(C& c) {
    if constexpr (isSaveVector2<C>) {
        for (auto& inner : c) blankFlat(inner);
    } else {
        blankFlat(c);
    }
}

}  // namespace

// Reaches the same elements encode would blank: those of the value itself and of lists directly
// inside it. A scalar at the top is left alone, even the text "undefined".
void SaveCodec::applyBlankRule(SaveValue& value) {
    if (auto list = value.as<SaveList>()) {
        for (auto& e : *list) {
            if (!e.isListLike()) {
                blank(e);
                continue;
            }
            std::visit(
                [](auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (requires { typename T::element_type; }) blankFlat(*x);
                },
                e.storage());
        }
        return;
    }
    std::visit(
        [](auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (requires { typename T::element_type; }) {
                if constexpr (!std::is_same_v<typename T::element_type, SaveList>) blankRows(*x);
            }
        },
        value.storage());
}

std::string SaveCodec::elementText(const SaveValue& e) {
    if (e.isUndefined()) return {};
    if (e.isNull()) return "null";
    if (e.isNumber()) return text(e.number());
    return e.toString();
}

SaveCodec::Encoded SaveCodec::encode(SaveValue& value) {
    Encoded enc;
    encode(value, enc);
    return enc;
}

void SaveCodec::encode(SaveValue& value, Encoded& enc) {
    // The caller may reuse enc from key to key; a refusal left from the last key would stay and
    // condemn this value as well.
    enc.text.clear();
    enc.refused.reset();
    if (!value.isListLike()) {
        enc.type = "P";
        // Scalars need no check, because decode never splits a "P" text and line breaks in it do
        // no harm. An unset value leaves the text empty.
        if (value.isNumber()) appendNumber(enc.text, value.number());
        else if (value.isText()) enc.text = value.text();
        else if (!value.isUnset()) enc.text = value.toString();
        return;
    }
    if (auto list = value.as<SaveList>()) {
        // One list-like element is enough to make the code "AA", where every line is a row: [[1,
        // 2], [3]] becomes 1 TAB 2 TAB LF 3 TAB LF. An empty list is "A" with an empty text.
        bool rows = false;
        for (auto& e : *list) {
            if (e.isListLike()) {
                rows = true;
                appendRowOf(e, enc.text, enc.refused);
            } else {
                blank(e);
                std::string t = elementText(e);
                checkLine(t, enc.refused);
                enc.text += t;
                enc.text += '\n';
            }
        }
        enc.type = rows ? "AA" : "A";
        return;
    }
    enc.type = vectorPrefix(value);
    std::visit(
        [&](auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (requires { typename T::element_type; }) {
                using C = typename T::element_type;
                if constexpr (std::is_same_v<C, SaveList>) {
                } else if constexpr (isSaveVector2<C>) {
                    for (auto& inner : *x) appendRow(inner, enc.text, enc.refused);
                } else {
                    appendLines(*x, enc.text, enc.refused);
                }
            }
        },
        value.storage());
}

SaveValue SaveCodec::decode(const std::optional<std::string>& stored, std::string_view type) {
    if (type == "A" || type == "AA") {
        auto list = std::make_shared<SaveList>();
        if (!stored || stored->empty()) return SaveValue(list);
        for (const auto& row : pieces(replaceFirstCrLf(*stored), '\n')) {
            if (type == "A") {
                list->push_back(scalarPiece(row));
            } else {
                // Each row becomes a plain list, also where a vector was written, because the code
                // "AA" does not record the kinds of the inner lists.
                SaveList cells;
                for (const auto& cell : pieces(row, '\t')) cells.push_back(scalarPiece(cell));
                list->push_back(SaveValue::list(std::move(cells)));
            }
        }
        return SaveValue(list);
    }
    // The vector codes treat NULL like an empty text. The scalar path at the end must look at
    // stored itself, since there NULL gives null and an empty text gives "".
    const std::string t = stored.value_or(std::string());
    if (type == "VI") return SaveValue::make(decodeVector<IntVector>(t));
    if (type == "VUI") return SaveValue::make(decodeVector<UIntVector>(t));
    if (type == "VN") return SaveValue::make(decodeVector<NumberVector>(t));
    if (type == "VS") return SaveValue::make(decodeVector<StringVector>(t));
    if (type == "VB") return SaveValue::make(decodeVector<BoolVector>(t));
    if (type == "VVI") return SaveValue::make(decodeVector2<IntVector2>(t));
    if (type == "VVUI") return SaveValue::make(decodeVector2<UIntVector2>(t));
    if (type == "VVN") return SaveValue::make(decodeVector2<NumberVector2>(t));
    if (type == "VVS") return SaveValue::make(decodeVector2<StringVector2>(t));
    if (type == "VVB") return SaveValue::make(decodeVector2<BoolVector2>(t));
    if (!stored) return SaveValue::null();
    return scalarPiece(*stored);
}

bool SaveCodec::changed(const SaveValue& now, const SaveValue& kept) {
    // A list against a scalar counts as a change at once, so the loose comparison below sees
    // scalars only.
    if (now.isListLike() != kept.isListLike()) return true;
    if (now.isListLike()) return !(now == kept);
    // The two scalars can differ in kind without having been edited, since decode returns numbers
    // as text: a live 12 may meet a kept "12".
    return !SaveValue::looselyEqual(now, kept);
}

}  // namespace mofu
