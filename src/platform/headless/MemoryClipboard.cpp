/*
 * Holds one optional string, so an empty text differs from none at all.
 */
#include "platform/headless/MemoryClipboard.h"

namespace plat {

void MemoryClipboard::setText(const std::string& utf8) { text_ = utf8; }
std::optional<std::string> MemoryClipboard::getText() { return text_; }
void MemoryClipboard::clear() { text_.reset(); }

}  // namespace plat
