#pragma once

#include <string>
#include <string_view>

#include "runtime/TextFormat.h"

namespace rt {

class StyleSheet;

// Reads the markup of a text field: <p align class>, <br>, <font color size face> (size may be relative,
// "+2"), <b>, <i>, <u>, <span class>, <a>, <textformat leading>, closing tags, the entities &lt; &gt; &amp;
// &quot; &apos; &nbsp; and numeric ones. Tag and attribute names are case-insensitive. Unknown tags keep
// their content; a "<" or "&" that does not start markup is text, so data with stray marks shows as
// written. Line feeds and carriage returns in the markup break lines like <br>.
TextContent parseHtml(std::string_view html, const CharFormat& base, TextAlign baseAlign, const StyleSheet* styles);

// Escapes text for use inside markup (<, >, &, ").
std::string escapeHtml(std::string_view text);
// The same, appended to `out`.
void appendEscapedHtml(std::string& out, std::string_view text);

}  // namespace rt
