/*
 * Answers bounds and hit queries from the picture's whole rectangle; a missing or disposed picture
 * has neither.
 */
#include "runtime/Bitmap.h"

namespace rt {

std::optional<Rectangle> Bitmap::contentBounds(const Matrix& m, bool) const {
    if (!data_ || data_->disposed()) return std::nullopt;
    return m.transformRect(data_->rect());
}

bool Bitmap::hitContent(Point local) const { return data_ && !data_->disposed() && data_->rect().contains(local); }

}  // namespace rt
