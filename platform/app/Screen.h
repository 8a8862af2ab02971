// The screen object: its size, the installed font families and the active form.
#pragma once

#include <memory>

#include "core/Component.h"
#include "core/Strings.h"

namespace vcl {

class TScreen : public TComponent {
    VCL_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    int Width() const;
    int Height() const;
    // The screen's pixel density: 96 unless set (a test or a high-density setup sets another);
    // forms read from form files scale to it. Values below 1 raise EConvertError.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value);
    // Installed font families, sorted (read once; ResetFonts reads them again).
    TStrings* Fonts();
    void ResetFonts();
    // The form that has the focus (the controls layer keeps it up to date).
    TComponent* ActiveForm() const { return activeForm_; }
    void SetActiveForm(TComponent* form);

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TStringList> fonts_;
    TComponent* activeForm_ = nullptr;
    int pixelsPerInch_ = 96;
};

extern TScreen* Screen;

} // namespace vcl
