#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/SaveValue.h"

namespace mofu {

// The text form of save values in the table's value column, with their type codes.
class SaveCodec {
public:
    // "P", "A", "AA", "VI", "VUI", "VN", "VS", "VB", "VVI", "VVUI", "VVN", "VVS", "VVB".
    static bool isKnownType(std::string_view type);
    // The code of a vector kind, "" for anything else.
    static std::string_view vectorPrefix(const SaveValue& value);

    struct Encoded {
        std::string type;
        std::string text;
        // Set when the value holds an element the format cannot carry (a line break in an element, a
        // TAB in a cell of a list of lists): the value must not be written.
        std::optional<std::string> refused;
    };
    // A scalar as "P" (numbers in the runtime's text form, Booleans as "true"/"false"); a list-like value
    // after the blank rule, which also replaces undefined, NaN and "undefined" elements in the caller's
    // own container (a Number vector holds 0 there, the others the empty text).
    static Encoded encode(SaveValue& value);
    // The same into `out`, whose texts keep their room (a flush encodes key after key into one).
    static void encode(SaveValue& value, Encoded& out);
    // The blank rule alone, in place (encode applies it too).
    static void applyBlankRule(SaveValue& value);
    // The text of one list element.
    static std::string elementText(const SaveValue& element);

    // A stored text back into a value by its code; NULL text (nullopt) reads as null for "P" and as an
    // empty container otherwise. An unknown code reads as "P".
    static SaveValue decode(const std::optional<std::string>& text, std::string_view type);

    // Whether `now` must be written over the kept copy `kept` (neither unset).
    static bool changed(const SaveValue& now, const SaveValue& kept);
};

}  // namespace mofu
