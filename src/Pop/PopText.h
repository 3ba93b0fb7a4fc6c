#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/DisplayObject.h"

namespace rt {
class BitmapData;
}

namespace mofu {

class BasePop;

// Small setters for a popup's named parts; a missing part is logged once by BasePop::part and skipped.
namespace poptext {

void setText(const BasePop& pop, std::string_view path, std::string_view text);
void setHtml(const BasePop& pop, std::string_view path, std::string_view html);
void setVisible(const BasePop& pop, std::string_view path, bool visible);
// Taps on a control (and its children) on or off.
void setTaps(const std::shared_ptr<rt::DisplayObject>& control, bool on);
void setTaps(const BasePop& pop, std::string_view path, bool on);
// Puts a picture into a holder (emptied first), centred on its origin unless told otherwise and lifted by `lift`.
void putPicture(const std::shared_ptr<rt::DisplayObject>& holder, const std::shared_ptr<rt::BitmapData>& picture,
                bool centred = true, double lift = 0, double scale = 1);
// An amount in the big-number form: integer part, ".", two digits, the unit in #DD553E.
std::string moneyHtml(double value);
// A text in a colour, as markup.
std::string colored(std::string_view text, std::string_view color);
// Two-digit minutes and seconds: "02:00".
std::string minutesSeconds(int seconds);

}  // namespace poptext
}  // namespace mofu
