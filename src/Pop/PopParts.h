#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"

// Small setters for the named parts of popups, rows and the scene's HUD. Each skips a missing object; a
// part looked up by path is found through MovieClip::part, which reports a miss with its owner.
namespace mofu::popparts {

inline constexpr const char* UNIT_COLOUR = "#DD553E";
inline constexpr const char* WHITE = "#FFFFFF";
inline constexpr const char* GREY = "#CCCCCC";

void show(const std::shared_ptr<rt::DisplayObject>& o, bool visible);
void show(const rt::MovieClip& owner, std::string_view path, bool visible);

// Pointer input of the object and everything below it.
void setTappable(const std::shared_ptr<rt::DisplayObject>& o, bool on);
void setTappable(const rt::MovieClip& owner, std::string_view path, bool on);

// A buying button that takes taps at full brightness, or none and darkened by `dim`.
void enable(const std::shared_ptr<rt::DisplayObject>& o, bool on, double dim = -0.5);

// Empties the holder and shows the picture in it at `scale`, centred on the holder's origin and moved by
// (dx, dy). Returns the shown bitmap (null without a holder or a picture).
std::shared_ptr<rt::Bitmap> putCentred(const std::shared_ptr<rt::DisplayObject>& holder,
                                       std::shared_ptr<rt::BitmapData> picture, double dx = 0, double dy = 0,
                                       double scale = 1);

void setText(const std::shared_ptr<rt::TextField>& field, std::string_view text);
void setHtml(const std::shared_ptr<rt::TextField>& field, std::string_view html);
void setText(const rt::MovieClip& owner, std::string_view path, std::string_view text);
void setHtml(const rt::MovieClip& owner, std::string_view path, std::string_view html);

// A value in the big-number form as plain text: "600.00A".
std::string bigNumber(double value);
// The same as markup: the number (in `numberColour` when given) and the unit in `unitColour`.
std::string bigNumberHtml(double value, const char* numberColour = nullptr, const char* unitColour = UNIT_COLOUR);
// A text in a colour, as markup.
std::string colored(std::string_view text, std::string_view colour);
// Two-digit minutes and seconds: "02:00".
std::string minutesSeconds(int seconds);

}  // namespace mofu::popparts
