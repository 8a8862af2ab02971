// The image control (TImage): a graphic control that shows its Picture at its top-left corner,
// centred, or stretched over its area, optionally with the bitmap's transparent colour left out,
// and that can take the size of its picture.
#pragma once

#include <memory>

#include "controls/Controls.h"
#include "graphics/Picture.h"

namespace vcl {

// Where the picture goes in a control's client rectangle (pure layout).
TRect ImageDestRect(const TRect& client, int pictureWidth, int pictureHeight, bool stretch, bool center);

class TImage : public TGraphicControl {
    VCL_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(TPicture* value) { picture_->Assign(value); }
    // With AutoSize the control takes the picture's size whenever the picture changes.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    // Passed on to the picture's graphic: its transparent colour leaves the background showing.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

protected:
    void Paint() override;
    void PictureChanged();

private:
    std::unique_ptr<TPicture> picture_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
};

} // namespace vcl
