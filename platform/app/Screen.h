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
    int PixelsPerInch() const { return 96; }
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
};

extern TScreen* Screen;

} // namespace vcl
