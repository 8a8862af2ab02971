/*
 * Implements the image control and registers it, with its published properties, for form
 * streaming. The control owns its TPicture, whose OnChange is routed to PictureChanged.
 * PictureChanged pushes the Transparent flag onto the graphic, resizes the control under AutoSize,
 * and repaints. Paint places the graphic with ImageDestRect and draws it with StretchDraw; the
 * rectangle keeps the graphic's own size unless Stretch is set.
 */
#include "controls/Images.h"

#include "core/ClassRegistry.h"

namespace vcl {

// The Boolean properties are published with false as their default; Picture is published without
// one.
const TClassInfo& TImage::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TImage> b("TImage");
        PublishProps(b, {"Align"});
        b.Prop("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false);
        b.Prop("Center", &TImage::Center, &TImage::SetCenter, false);
        PublishProps(b, {"DragCursor", "DragMode", "Enabled", "ParentShowHint"});
        b.Prop("Picture", &TImage::Picture, &TImage::SetPicture);
        PublishProps(b, {"PopupMenu", "ShowHint"});
        b.Prop("Stretch", &TImage::Stretch, &TImage::SetStretch, false);
        b.Prop("Transparent", &TImage::Transparent, &TImage::SetTransparent, false);
        PublishProps(b, {"Visible", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
                         "OnMouseMove", "OnMouseUp", "OnStartDrag"});
        return b.Build();
    }();
    return info;
}
// Registering at load time lets form files create TImage by its class name.
static TClassRegistration registerImage(TImage::StaticClassInfo());

// Stretch returns the whole client area and ignores the aspect ratio. Otherwise the picture keeps
// its size at the top-left corner, or is centred. For example, a 50x30 picture in a 105x105 client
// gives 27, 37, 77, 67. A picture larger than the client gets a negative offset and is cut on both
// sides.
TRect ImageDestRect(const TRect& client, int pictureWidth, int pictureHeight, bool stretch, bool center) {
    if (stretch) return client;
    int left = client.Left, top = client.Top;
    if (center) {
        left += (client.Width() - pictureWidth) / 2;
        top += (client.Height() - pictureHeight) / 2;
    }
    return {left, top, left + pictureWidth, top + pictureHeight};
}

// New images are 105x105 at their current position. The picture's OnChange captures this control,
// so every picture change reaches PictureChanged.
TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csReplicatable});
    SetBounds(Left(), Top(), 105, 105);
    picture_->OnChange = [this](TObject*) { PictureChanged(); };
}

// Clears the callback so that nothing the picture does while it is destroyed calls back into this
// control.
TImage::~TImage() { picture_->OnChange = TNotifyEvent(); }

// Goes through PictureChanged, so switching AutoSize on resizes the control to the current picture
// at once.
void TImage::SetAutoSize(bool value) {
    if (autoSize_ == value) return;
    autoSize_ = value;
    PictureChanged();
}

void TImage::SetCenter(bool value) {
    if (center_ == value) return;
    center_ = value;
    Invalidate();
}

void TImage::SetStretch(bool value) {
    if (stretch_ == value) return;
    stretch_ = value;
    Invalidate();
}

// Goes through PictureChanged, which copies the flag onto the graphic.
void TImage::SetTransparent(bool value) {
    if (transparent_ == value) return;
    transparent_ = value;
    PictureChanged();
}

void TImage::PictureChanged() {
    if (TGraphic* graphic = picture_->Graphic()) {
        // Setting the flag changes the graphic, which comes back here once with nothing to do.
        if (graphic->Transparent() != transparent_) {
            graphic->SetTransparent(transparent_);
            return;
        }
        // An empty graphic leaves the size alone.
        if (autoSize_ && !graphic->Empty()) SetBounds(Left(), Top(), graphic->Width(), graphic->Height());
    }
    // Reached with no graphic too, so clearing the picture repaints the control empty.
    Invalidate();
}

void TImage::Paint() {
    TGraphic* graphic = picture_->Graphic();
    // Nothing is drawn for a missing or empty graphic, so the area shows whatever lies behind it.
    if (!graphic || graphic->Empty()) return;
    TCanvas* canvas = Canvas();
    canvas->StretchDraw(ImageDestRect(ClientRect(), graphic->Width(), graphic->Height(), stretch_, center_), graphic);
}

} // namespace vcl
