#pragma once

#include <memory>
#include <string>

#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"

namespace rt {

// Shows a BitmapData (shared with other Bitmaps) at the object's origin. A Bitmap may have no data, as
// when a named picture was not found; assetName keeps the name the picture was asked for.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false)
        : data_(std::move(data)), smoothing_(smoothing) {}

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data) { data_ = std::move(data); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }
    const std::string& assetName() const { return assetName_; }
    void setAssetName(std::string name) { assetName_ = std::move(name); }

    const char* kindName() const override { return "Bitmap"; }
    Bitmap* asBitmap() override { return this; }
    const Bitmap* asBitmap() const override { return this; }
    std::optional<Rectangle> contentBounds(const Matrix& m, bool withStrokes) const override;
    // A bitmap is hit anywhere inside its box.
    bool hitContent(Point local) const override;

private:
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
    std::string assetName_;
};

}  // namespace rt
