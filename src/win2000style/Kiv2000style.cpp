#include "Kiv2000style.h"

#include <utility>
#include <vector>

namespace kiv {

using vcl::TRect;

// ---- Edge types and the fills of the raised look ----

vcl::UINT EdgeFlagsOf(TEdgeType edgeType) {
    switch (edgeType) {
    case etSunkenOuter: return vcl::BDR_SUNKENOUTER;
    case etRaisedInner: return vcl::BDR_RAISEDINNER;
    case etSunkenInner: return vcl::BDR_SUNKENINNER;
    case etRaisedOuter: return vcl::BDR_RAISEDOUTER;
    case etBump:
    case etBigBump: return vcl::EDGE_BUMP; // the big bump differs only by its fills
    case etEtched: return vcl::EDGE_ETCHED;
    case etRaised: return vcl::EDGE_RAISED;
    default: return vcl::EDGE_SUNKEN;
    }
}

int EdgeRingsOf(TEdgeType edgeType) {
    const vcl::UINT flags = EdgeFlagsOf(edgeType);
    return (flags & vcl::BDR_OUTER) && (flags & vcl::BDR_INNER) ? 2 : 1;
}

TBorderFills RaisedLookFills(TEdgeType edgeType, const TRect& a, bool windowColoured) {
    constexpr int face = vcl::COLOR_BTNFACE, window = vcl::COLOR_WINDOW, shadow = vcl::COLOR_BTNSHADOW;
    TBorderFills fills;
    auto add = [&fills](int left, int top, int right, int bottom, int colour) {
        fills.Items[fills.Count++] = {vcl::Rect(left, top, right, bottom), colour};
    };
    const int L = a.Left, T = a.Top, R = a.Right, B = a.Bottom;
    switch (edgeType) {
    case etSunkenOuter:
        // The second ring's left column and top row take the face colour.
        add(L, T, L + 1, B - 1, face);
        add(L, T, R - 1, T + 1, face);
        break;
    case etRaisedInner:
    case etSunkenInner:
    case etRaisedOuter:
        add(L, T, L + 1, B, face);
        add(L, T, R, T + 1, face);
        if (edgeType == etRaisedOuter) {
            // The outer ring's right column and bottom row turn to the shadow colour.
            add(R, T - 1, R + 1, B + 1, shadow);
            add(L - 1, B, R + 1, B + 1, shadow);
        }
        break;
    case etBump:
    case etBigBump:
        // Second ring shadow on top and left, outer ring shadow on right and bottom.
        add(L - 1, T - 1, L, B, shadow);
        add(L, T - 1, R, T, shadow);
        add(R + 1, T - 2, R + 2, B + 2, shadow);
        add(L - 2, B + 1, R + 2, B + 2, shadow);
        if (edgeType == etBigBump) {
            // Light (window colour) on the outer ring's top and left and the second ring's right
            // and bottom: a two-colour bump.
            add(L - 2, T - 2, L - 1, B + 1, window);
            add(L - 2, T - 2, R + 1, T - 1, window);
            add(R, T - 2, R + 1, B + 1, window);
            add(L - 2, B, R + 1, B + 1, window);
        }
        break;
    case etEtched:
        if (!windowColoured) break;
        add(L - 1, T, L, B, face);
        add(L - 1, T - 1, R, T, face);
        break;
    case etRaised:
        if (!windowColoured) break;
        add(L - 1, T, L, B, face);
        add(L - 2, T - 1, R + 1, T, face);
        add(R + 1, T - 2, R + 2, B + 2, shadow);
        add(L - 2, B + 1, R + 2, B + 2, shadow);
        break;
    default: // etSunken: the plain edge
        break;
    }
    return fills;
}

// ---- The hook ----

// One link of the chain of window procedures in front of a control: what was the control's
// WindowProc when the styler attached, and the styler that reacts after it.
struct TKIVWindow2000style::THookLink {
    TKIVWindow2000style* Styler = nullptr; // null once the styler has left: the link only passes messages on
    vcl::TWndMethod OldWindowProc;
};

// The procedure installed as the control's WindowProc (or as the OldWindowProc of a styler
// attached later): the control's own handling first, then the styler's reactions.
class TKIVWindow2000style::TWin97WindowProc {
public:
    explicit TWin97WindowProc(std::shared_ptr<THookLink> link) : link_(std::move(link)) {}

    void operator()(vcl::TMessage& Message) const {
        // Local copies: the message may free the styler or relink the chain (replacing this very
        // procedure) while it travels.
        const std::shared_ptr<THookLink> link = link_;
        const vcl::TWndMethod next = link->OldWindowProc;
        next(Message); // unguarded: what the control's handling raises goes to the sender
        if (TKIVWindow2000style* styler = link->Styler) styler->ReactTo(Message);
    }

    THookLink* Link() const { return link_.get(); }

private:
    std::shared_ptr<THookLink> link_;
};

namespace {

template <class Proc> auto* LinkOf(const vcl::TWndMethod& proc) {
    const auto* hook = proc.template target<Proc>();
    return hook ? hook->Link() : nullptr;
}

} // namespace

// ---- TKIVWindow2000style ----

const vcl::TClassInfo& TKIVWindow2000style::StaticClassInfo() {
    using T = TKIVWindow2000style;
    static const vcl::TClassInfo info =
        vcl::ClassBuilder<T>("TKIVWindow2000style")
            .Prop("About", &T::About, &T::SetAbout)
            .Stored([](const T&) { return false; })
            .Prop("Win2000Control", &T::Win2000Control, &T::SetF2000Control)
            .Prop("EdgeType", &T::EdgeType, &T::SetEdgeType) // no default: always stored
            .Method("RedrawBorder", &T::RedrawBorder)
            .Build();
    return info;
}

TKIVWindow2000style::TKIVWindow2000style(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
    SetF2000Control(nullptr);
}

TKIVWindow2000style::~TKIVWindow2000style() {
    if (!control_) return;
    // A control that is being destroyed keeps the link; it only stops reacting.
    if (control_->Destroying()) link_->Styler = nullptr;
    else Unhook();
    link_.reset();
    control_ = nullptr;
}

void TKIVWindow2000style::Unhook() {
    if (!link_) return;
    const std::shared_ptr<THookLink> mine = std::move(link_);
    mine->Styler = nullptr;
    THookLink* front = LinkOf<TWin97WindowProc>(control_->WindowProc());
    if (front == mine.get()) {
        control_->SetWindowProc(mine->OldWindowProc);
        return;
    }
    // Attached later stylers sit in front of this one: the link whose OldWindowProc is this
    // styler's procedure takes over what this styler had.
    for (THookLink* link = front; link; link = LinkOf<TWin97WindowProc>(link->OldWindowProc)) {
        if (LinkOf<TWin97WindowProc>(link->OldWindowProc) == mine.get()) {
            link->OldWindowProc = mine->OldWindowProc;
            return;
        }
    }
    // Out of reach behind a foreign procedure: the link stays and passes messages on.
}

void TKIVWindow2000style::SetF2000Control(vcl::TWinControl* value) {
    if (control_) {
        Unhook();
        if (control_ != value) {
            control_->RemoveFreeNotification(this);
            hot_ = false; // the mouse state was the old control's
        }
    }
    control_ = value;
    if (!value) return;
    value->FreeNotification(this);
    link_ = std::make_shared<THookLink>(THookLink{this, value->WindowProc()});
    value->SetWindowProc(TWin97WindowProc(link_));
    if (value->Designing()) return; // at design time only the hook
    if (value->Align() != vcl::alNone && value->BorderWidth() < 2) value->SetBorderWidth(2);
    savedColor_ = value->Color();
    value->SetControlStyle(value->ControlStyle() - vcl::csFramed);
    CMEnabledChanged();
}

void TKIVWindow2000style::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != vcl::opRemove || !control_ || AComponent != control_) return;
    if (AComponent->Destroying()) {
        // The control's window procedure has gone with it; nothing of it may be touched now.
        link_->Styler = nullptr;
        link_.reset();
        control_ = nullptr;
        hot_ = false;
    } else {
        SetF2000Control(nullptr);
    }
}

void TKIVWindow2000style::ReactTo(vcl::TMessage& Message) {
    if (!control_ || Designing() || control_->Destroying()) return;
    try {
        switch (Message.Msg) {
        case vcl::WM_SETFOCUS:
        case vcl::WM_KILLFOCUS:
        case vcl::WM_NCPAINT: RedrawBorder(); break;
        case vcl::CM_ENABLEDCHANGED: CMEnabledChanged(); break;
        case vcl::CM_MOUSEENTER: CMMouseEnter(); break;
        case vcl::CM_MOUSELEAVE: CMMouseLeave(); break;
        default: break;
        }
    } catch (...) {
        // The styler's own reactions never disturb the control's message handling.
    }
}

void TKIVWindow2000style::CMEnabledChanged() {
    if (Designing()) return;
    try {
        if (!control_) return;
        control_->SetColor(control_->Enabled() ? savedColor_ : vcl::clBtnFace);
        RedrawBorder();
    } catch (...) {
    }
}

void TKIVWindow2000style::CMMouseEnter() {
    hot_ = true;
    RedrawBorder();
}

void TKIVWindow2000style::CMMouseLeave() {
    hot_ = false;
    RedrawBorder();
}

void TKIVWindow2000style::RedrawBorder() {
    try {
        PaintBorder();
    } catch (...) {
        // Nothing is drawn from the failing step on; the device context is released by its owner.
    }
}

void TKIVWindow2000style::PaintBorder() {
    if (!control_ || control_->Destroying()) return;
    const vcl::HWND window = control_->Handle();
    const vcl::TWindowDC owned(window, vcl::GetWindowDC(window));
    const vcl::HDC dc = owned.Get();
    if (!dc) return;
    TRect whole;
    vcl::GetWindowRect(window, whole);
    vcl::OffsetRect(whole, -whole.Left, -whole.Top);
    // Shared system brushes: borrowed, never selected or deleted.
    vcl::HBRUSH face = vcl::GetSysColorBrush(vcl::COLOR_BTNFACE);
    vcl::HBRUSH windowBrush = vcl::GetSysColorBrush(vcl::COLOR_WINDOW);
    vcl::HBRUSH shadow = vcl::GetSysColorBrush(vcl::COLOR_BTNSHADOW);

    if (control_->Designing() || (!control_->Focused() && !hot_)) {
        vcl::FrameRect(dc, whole, face);
        vcl::InflateRect(whole, -1, -1);
        vcl::FrameRect(dc, whole, control_->Enabled() ? face : windowBrush);
        return;
    }
    TRect adjusted = whole;
    vcl::DrawEdge(dc, adjusted, GetEdgeType(), vcl::BF_RECT | vcl::BF_ADJUST);
    const TBorderFills fills = RaisedLookFills(edgeType_, adjusted, control_->Color() == vcl::clWindow);
    for (int i = 0; i < fills.Count; ++i) {
        const TBorderFill& fill = fills.Items[i];
        vcl::HBRUSH brush = fill.SysColorIndex == vcl::COLOR_BTNFACE  ? face
                            : fill.SysColorIndex == vcl::COLOR_WINDOW ? windowBrush
                                                                      : shadow;
        vcl::FillRect(dc, fill.Rect, brush);
    }
}

std::string TKIVWindow2000style::AboutCaption() { return "BRANTWICK [KIV] - Windows 2000 Style"; }

std::string TKIVWindow2000style::AboutText() {
    return AboutCaption() +
           "\n"
           "Copyright (C) the KIV component pack developers\n"
           "\n"
           "The latest version of this component can be found on my homepage at:\n"
           "https://kiv-components.example.org/\n"
           "\n"
           "You can contact me on this email:\n"
           "kiv-components@example.org\n"
           "\n"
           "Good luck with your programming!";
}

void TKIVWindow2000style::ShowAbout() const {
    vcl::Application->MessageBox(AboutText(), AboutCaption(), vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

// ---- TAboutProperty ----

void TAboutProperty::Edit() {
    if (auto* styler = dynamic_cast<TKIVWindow2000style*>(GetComponent(0))) styler->ShowAbout();
}

} // namespace kiv

namespace kiv::Kiv2000style {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVWindow2000style::StaticClassInfo(),
    };
    return classes;
}

// The unit's start-up work, run by the first initialisation in the process.
void StartUp() {}

// The unit's shut-down work, run by the finalisation that brings the counter back to zero.
void ShutDown() {}

} // namespace

void Initialization() { unitState.Initialize(UnitClasses(), &StartUp); }
void Finalization() { unitState.Finalize(UnitClasses(), &ShutDown); }

// One RegisterComponents call per class, then the About editor.
void Register() {
    vcl::RegisterComponents("Brantwick", {&TKIVWindow2000style::StaticClassInfo()});
    vcl::RegisterPropertyEditor(&vcl::TypeInfoString(), &TKIVWindow2000style::StaticClassInfo(), "About",
                                vcl::PropertyEditorClass<TAboutProperty>());
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kiv2000style
