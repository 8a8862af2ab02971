/*
 * Holds the screen's size, font list, pixel density and focused form for the global Screen object.
 * The size is asked of the system metrics on every call. Fonts are read once and cached until
 * ResetFonts. The active form is watched through free notifications, so the pointer is cleared
 * when that form is freed.
 */
#include "app/Screen.h"

#include "core/ClassBuilder.h"
#include "core/Exceptions.h"
#include "graphics/text/TextEngine.h"
#include "windowing/Messages.h"
#include "windowing/Window.h"

namespace vcl {

const TClassInfo& TScreen::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TScreen>("TScreen").Build();
    return info;
}

TScreen* Screen = new TScreen(nullptr);

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TStrings* TScreen::Fonts() {
    if (!fonts_) {
        fonts_ = std::make_unique<TStringList>();
        for (const std::string& family : text::InstalledFamilies()) fonts_->Add(family);
    }
    // The list is built on the first call; after ResetFonts, a pointer returned earlier no longer
    // points to a live list.
    return fonts_.get();
}

void TScreen::ResetFonts() { fonts_.reset(); }

void TScreen::SetPixelsPerInch(int value) {
    if (value < 1) throw EConvertError("the screen's PixelsPerInch must be positive");
    pixelsPerInch_ = value;
}

void TScreen::SetActiveForm(TComponent* form) {
    if (activeForm_ == form) return;
    // The old form's registration is dropped, so only the current form reports back to this
    // object.
    if (activeForm_) activeForm_->RemoveFreeNotification(this);
    activeForm_ = form;
    if (activeForm_) activeForm_->FreeNotification(this);
}

void TScreen::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == activeForm_) activeForm_ = nullptr;
}

} // namespace vcl
