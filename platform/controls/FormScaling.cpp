// A form's pixel density and text height as form files carry them, and the scaling of a form
// designed at another density.
#include "app/Screen.h"
#include "controls/Forms.h"
#include "core/Filer.h"
#include "graphics/MemoryCanvas.h"

namespace vcl {

void TCustomForm::SetPixelsPerInch(int value) {
    if (value <= 0) throw EConvertError("PixelsPerInch must be positive");
    pixelsPerInch_ = value;
}

int TCustomForm::TextHeight() const {
    if (textHeight_ > 0) return textHeight_;
    TMemoryDC memory;
    TCanvas canvas;
    canvas.SetHandle(memory.Handle());
    TCanvasRelease release(&canvas);
    canvas.Font->Assign(font_.get());
    return canvas.TextHeight("0");
}

void TCustomForm::SetTextHeight(int value) {
    if (value < 0) throw EConvertError("TextHeight must not be negative");
    textHeight_ = value;
}

void TCustomForm::DefineProperties(TFiler& Filer) {
    TWinControl::DefineProperties(Filer);
    // Written by every form, as the class library writes it; not a published property.
    Filer.DefineProperty(
        "TextHeight", [this](TReader& r) { SetTextHeight(static_cast<int>(r.ReadInteger())); },
        [this](TWriter& w) { w.WriteInteger(TextHeight()); }, true);
}

void TCustomForm::ScaleToScreen() {
    const int screenDensity = Screen ? Screen->PixelsPerInch() : 96;
    if (!scaled_ || pixelsPerInch_ == screenDensity || Designing()) return;
    const int M = screenDensity, D = pixelsPerInch_;
    // The form keeps its place on the screen; its client area, font and controls grow or shrink.
    const int clientWidth = MulDiv(ClientWidth(), M, D), clientHeight = MulDiv(ClientHeight(), M, D);
    DisableAlign();
    struct Enable {
        TWinControl* self;
        ~Enable() { self->EnableAlign(); }
    } enable{this};
    constraints_->Scale(M, D);
    if (!parentFont_) font_->SetHeight(MulDiv(font_->Height(), M, D));
    for (TControl* c : std::vector<TControl*>(controls_)) c->ChangeScale(M, D);
    SetClientSize(clientWidth, clientHeight);
    if (textHeight_ > 0) textHeight_ = MulDiv(textHeight_, M, D);
    pixelsPerInch_ = M;
}

} // namespace vcl
