#pragma once

#include <map>
#include <string>
#include <string_view>

#include "runtime/TextFormat.h"

namespace rt {

// Styles for markup: class selectors (".info") apply to elements with that class, tag selectors ("p",
// "span") to those elements. Properties: color, font-size, font-family, font-weight, font-style,
// text-decoration, text-align, leading.
class StyleSheet {
public:
    void setStyle(std::string_view selector, const TextFormat& format);
    // Reads "selector, selector { property: value; ... }" blocks; unknown properties are ignored.
    void parseCSS(std::string_view css);
    const TextFormat* getStyle(std::string_view selector) const;
    void clear() { styles_.clear(); }
    bool empty() const { return styles_.empty(); }

private:
    std::map<std::string, TextFormat, std::less<>> styles_;
};

}  // namespace rt
