#include "ExplorerPopup.h"

#include "Kivexplbtn.h"
#include "app/Application.h"
#include "app/Screen.h"
#include "windowing/Queue.h"

namespace kiv {

using vcl::TCloseAction;
using vcl::TMessage;
using vcl::TObject;

namespace {

// The screen position of a control's top-left corner and its height: what places the panel.
struct TAnchor {
    vcl::TPoint TopLeft;
    int Height = 0;
};

TAnchor AnchorOf(const vcl::TControl* Control) {
    const vcl::TPoint topLeft{Control->Left(), Control->Top()};
    return {Control->Parent() ? Control->Parent()->ClientToScreen(topLeft) : topLeft, Control->Height()};
}

// Hears whether a component is freed while it watches.
class TFreeWatch : public vcl::TComponent {
public:
    explicit TFreeWatch(vcl::TComponent* Target) : vcl::TComponent(nullptr), target_(Target) {
        target_->FreeNotification(this);
    }
    ~TFreeWatch() override {
        if (target_) target_->RemoveFreeNotification(this);
    }
    TFreeWatch(const TFreeWatch&) = delete;
    TFreeWatch& operator=(const TFreeWatch&) = delete;
    bool Freed() const { return !target_; }

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override {
        vcl::TComponent::Notification(AComponent, Operation);
        if (Operation == vcl::opRemove && AComponent == target_) target_ = nullptr;
    }

private:
    vcl::TComponent* target_;
};

} // namespace

// ---- TKIVExplorerPopupForm ----

const vcl::TClassInfo& TKIVExplorerPopupForm::StaticClassInfo() {
    using C = TKIVExplorerPopupForm;
    static const vcl::TClassInfo info = vcl::ClassBuilder<C>("TKIVExplorerPopupForm")
                                            .Message(vcl::WM_MOVING, &C::WMMoving)
                                            .Message(vcl::WM_ACTIVATEAPP, &C::WMActivateApp)
                                            .Build();
    return info;
}

TKIVExplorerPopupForm::TKIVExplorerPopupForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {}

void TKIVExplorerPopupForm::WMMoving(TMessage& Message) {
    Message.Result = 1;
    if (!RedockEnabled) return;
    const vcl::TRect* proposed = reinterpret_cast<const vcl::TRect*>(Message.LParam);
    if (!proposed) return;
    popup::TRedockStep step = popup::RedockStep(MovedAway, *proposed, DockedLeft, DockedTop);
    MovedAway = step.MovedAway;
    if (step.Redock) {
        RedockRequested = true;
        // Ends the window system's move loop; the panel docks once the loop has returned.
        vcl::SendMessage(Handle(), vcl::WM_CANCELMODE, 0, 0);
    }
}

void TKIVExplorerPopupForm::WMActivateApp(TMessage& Message) {
    if (!HideWhenInactive) return;
    SetVisible(Message.WParam != 0);
}

// ---- TKIVExplorerPopup ----

const vcl::TClassInfo& TKIVExplorerPopup::StaticClassInfo() {
    using C = TKIVExplorerPopup;
    static const vcl::TClassInfo info = [] {
        vcl::ClassBuilder<C> b("TKIVExplorerPopup");
        b.Prop("Undockable", &C::Undockable, &C::SetUndockable, true)
            .Prop("UndockThreshold", &C::UndockThreshold, &C::UndockThreshold, 10)
            .Prop("Undocked", &C::Undocked, nullptr)
            .Prop("HideInactive", &C::HideInactive, &C::HideInactive, true)
            .Prop("Redockable", &C::Redockable, &C::Redockable, true)
            .Event("OnClose", &C::OnClose)
            .Event("OnOpen", &C::OnOpen)
            .Event("OnUndock", &C::OnUndock);
        vcl::TControl::PublishProps(b, {"Caption", "HelpContext"});
        b.Message(vcl::WM_LBUTTONDOWN, &C::WMLButtonDown)
            .Message(vcl::WM_LBUTTONUP, &C::WMLButtonUp)
            .Message(vcl::WM_MOUSEMOVE, &C::WMMouseMove);
        return b.Build();
    }();
    return info;
}

TKIVExplorerPopup::TKIVExplorerPopup(vcl::TComponent* AOwner) : vcl::TCustomPanel(AOwner) {
    SetBevelOuter(vcl::bvRaised);
    // The remaining initial values are the member initialisers.
}

TKIVExplorerPopup::~TKIVExplorerPopup() {
    if (CurrentPopup == this) CurrentPopup = nullptr;
    loopDone_ = true;
    // Leave the window the panel is open in before that window goes: a window destroys its
    // children, and the panel is on its way out already.
    if (parent_ && (parent_ == dockedHost_ || parent_ == floating_)) SetParent(nullptr);
    if (vcl::TForm* host = dockedHost_) {
        dockedHost_ = nullptr;
        delete host;
    }
    if (TKIVExplorerPopupForm* f = floating_) {
        floating_ = nullptr;
        delete f;
    }
    SetHomeParent(nullptr);
}

void TKIVExplorerPopup::SetUndockable(bool Value) {
    if (Value == undockable_) return;
    undockable_ = Value;
    Refresh();
}

void TKIVExplorerPopup::Loaded() {
    inherited::Loaded();
    SetVisible(false);
}

void TKIVExplorerPopup::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != vcl::opRemove) return;
    if (AComponent == homeParent_) homeParent_ = nullptr;
    if (AComponent == dockedHost_) dockedHost_ = nullptr;
    if (AComponent == floating_) floating_ = nullptr;
}

void TKIVExplorerPopup::SetHomeParent(vcl::TWinControl* Value) {
    if (Value == homeParent_) return;
    if (homeParent_) homeParent_->RemoveFreeNotification(this);
    homeParent_ = Value;
    if (homeParent_) homeParent_->FreeNotification(this);
}

// ---- Geometry ----

void TKIVExplorerPopup::ShiftControlsUpDown(int Delta) {
    SetHeight(Height() + Delta);
    for (int i = 0; i < ControlCount(); ++i) {
        vcl::TControl* c = Controls(i);
        c->SetTop(c->Top() + Delta);
    }
}

void TKIVExplorerPopup::AddStrip() {
    if (stripAdded_) return;
    ShiftControlsUpDown(popup::GripStrip);
    stripAdded_ = true;
}

void TKIVExplorerPopup::RemoveStrip() {
    if (!stripAdded_) return;
    stripAdded_ = false;
    ShiftControlsUpDown(-popup::GripStrip);
}

// ---- Opening and closing ----

void TKIVExplorerPopup::BuildDockedHost(int X, int Y) {
    vcl::TForm* host = vcl::TForm::CreateNew(this);
    dockedHost_ = host;
    host->OnClose = vcl::TCloseEvent([this](TObject* s, TCloseAction& a) { DockedFormClose(s, a); },
                                     "DockedFormClose", this);
    host->SetFormStyle(vcl::fsStayOnTop);
    host->Font()->Assign(Font());
    SetParent(host);
    host->SetBorderStyle(vcl::bsNone);
    host->SetClientWidth(Width());
    host->SetClientHeight(Height());
    host->SetLeft(X);
    host->SetTop(Y);
    SetLeft(0);
    SetTop(0);
    host->Show();
    host->SetClientWidth(Width());
}

void TKIVExplorerPopup::Open(vcl::TControl* Control) {
    if (!Control) throw vcl::EInvalidOperation("TKIVExplorerPopup::Open needs a control to open under");
    auto alive = alive_;
    loopDone_ = false;
    if (dockedHost_ && !undocked_) return; // open docked already
    if (floating_) {
        floating_->Close(); // runs FormClose: the panel is back, hidden
        if (!*alive) return;
        loopDone_ = false;
    }
    // An OnOpen handler may free the control (the button that opens the panel, say): its place is
    // taken before, and taken again after only while the control lives.
    TAnchor anchor = AnchorOf(Control);
    {
        const TFreeWatch watch(Control);
        OnOpen(this);
        if (!*alive) return;
        if (!watch.Freed()) anchor = AnchorOf(Control);
    }
    if (undockable_) AddStrip();
    SetHomeParent(Parent());

    vcl::TPoint at = popup::PlaceDocked(anchor.TopLeft, anchor.Height, Width(), Height(),
                                        vcl::Screen->Width(), vcl::Screen->Height());
    BuildDockedHost(at.X, at.Y);
    SetVisible(true);
    undocked_ = false;
    gripHot_ = false;

    // The modal loop: every message is looked at before it is handled; a left press outside the
    // panel (client or frame area of any window) or the quit request closes the panel, and the
    // message is still handled afterwards, by this loop or, when the closed window's release was
    // posted before it, by the loop further out (WM_QUIT stays queued for the loops further out).
    ++loopDepth_;
    struct TLoopDepth {
        std::shared_ptr<bool> alive;
        int& depth;
        ~TLoopDepth() {
            if (*alive) --depth;
        }
    } depth{alive, loopDepth_};
    while (!loopDone_ && !undocked_) {
        vcl::TMsg m;
        if (vcl::PeekMessage(m, nullptr, 0, 0, vcl::PM_NOREMOVE)) {
            if (m.message == vcl::WM_QUIT) {
                loopDone_ = true;
                if (!undocked_) Close();
            } else if (m.message == vcl::WM_LBUTTONDOWN || m.message == vcl::WM_NCLBUTTONDOWN ||
                       m.message == vcl::WM_LBUTTONDBLCLK || m.message == vcl::WM_NCLBUTTONDBLCLK) {
                // A quick second press arrives as a double click; it is a press all the same.
                vcl::TPoint s = ClientOrigin();
                vcl::TPoint c = m.pt; // the pointer position of the press
                // The right and bottom edge lines count as inside.
                if (c.X < s.X || c.X > s.X + Width() || c.Y < s.Y || c.Y > s.Y + Height()) {
                    loopDone_ = true;
                    if (!undocked_) Close();
                }
            }
            if (!*alive) return;
        }
        vcl::Application->HandleMessage();
        if (!*alive) return;
    }
}

void TKIVExplorerPopup::CloseDockedHost() {
    vcl::TForm* host = dockedHost_;
    if (!host) return;
    closingHost_ = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{closingHost_};
    host->Close(); // runs DockedFormClose
    if (dockedHost_ == host) dockedHost_ = nullptr;
    // A host whose close handler was replaced still gives the panel back.
    if (Parent() == host) SetParent(homeParent_);
}

void TKIVExplorerPopup::Close() {
    if (!dockedHost_ && !floating_) return; // not open: no event
    auto alive = alive_;
    if (floating_) {
        floating_->Close(); // runs FormClose
        if (!*alive) return;
    } else {
        SetVisible(false);
        CloseDockedHost();
        gripDragging_ = false;
        RemoveStrip();
    }
    loopDone_ = true;
    OnClose(this);
}

void TKIVExplorerPopup::CloseIfDocked() {
    if (!undocked_) Close();
}

void TKIVExplorerPopup::DockedFormClose(TObject* Sender, TCloseAction& Action) {
    Action = vcl::caFree;
    auto* host = dynamic_cast<vcl::TForm*>(Sender);
    bool current = host && host == dockedHost_;
    // Hidden at once (a stay-on-top window must not linger while the press that closed it is
    // handled); its posted release frees it.
    if (host) host->Hide();
    if (current) dockedHost_ = nullptr;
    if (closingHost_ || !current) {
        SetParent(homeParent_);
        return;
    }
    // Closed by someone else (Alt+F4, the window system): the panel closes the whole way. The host
    // leaves the panel's ownership first, so that an OnClose handler freeing the panel cannot free
    // the host while its Close is still running; it frees itself through its release.
    SetVisible(false);
    SetParent(homeParent_);
    gripDragging_ = false;
    loopDone_ = true;
    RemoveStrip();
    RemoveComponent(host);
    vcl::ApplicationComponent()->InsertComponent(host);
    OnClose(this);
}

void TKIVExplorerPopup::FormClose(TObject* Sender, TCloseAction& Action) {
    Action = vcl::caFree;
    auto* f = dynamic_cast<TKIVExplorerPopupForm*>(Sender);
    if (f) f->Hide();
    SetVisible(false);
    SetParent(homeParent_);
    undocked_ = false;
    gripDragging_ = false;
    if (f && f == floating_) floating_ = nullptr;
}

// ---- Painting ----

void TKIVExplorerPopup::Paint() {
    vcl::TCanvas* C = Canvas();
    const int W = Width(), H = Height();
    C->Brush->SetStyle(vcl::bsSolid);
    C->Brush->SetColor(vcl::clBtnFace);
    C->Pen->SetStyle(undocked_ ? vcl::psClear : vcl::psSolid);
    C->Pen->SetColor(vcl::clBtnShadow);
    if (undocked_) {
        C->Rectangle(2, 2, W - 2, H - 2); // a plain face
        return;
    }
    C->Rectangle(1, 1, W - 1, H - 1);
    C->Pen->SetColor(vcl::clBtnHighlight);
    C->MoveTo(1, H - 2);
    C->LineTo(1, 1);
    C->LineTo(W - 2, 1);
    C->Pen->SetColor(vcl::clBlack);
    C->MoveTo(W - 1, 0);
    C->LineTo(W - 1, H - 1);
    C->LineTo(0, H - 1);
    if (undockable_ && dockedHost_ && !Designing())
        DrawGrip(gripHot_ ? vcl::clActiveCaption : vcl::clInactiveCaption);
}

void TKIVExplorerPopup::DrawGrip(vcl::TColor Color) {
    vcl::TCanvas* C = Canvas();
    C->Brush->SetStyle(vcl::bsSolid);
    C->Brush->SetColor(Color);
    C->Pen->SetStyle(vcl::psClear);
    C->Rectangle(popup::GripBarRect(Width()));
}

// ---- Mouse: the grip bar ----

void TKIVExplorerPopup::WMLButtonDown(TMessage& Message) {
    int x = vcl::GetXLParam(Message.LParam), y = vcl::GetYLParam(Message.LParam);
    if (!popup::InGrip(x, y, Width())) return;
    gripDragging_ = true;
    dragStartX_ = x;
    dragStartY_ = y;
    SetMouseCapture(true);
}

void TKIVExplorerPopup::WMLButtonUp(TMessage&) {
    gripDragging_ = false;
    SetMouseCapture(false);
}

void TKIVExplorerPopup::WMMouseMove(TMessage& Message) {
    // The grip exists only while the panel is open docked.
    if (!undockable_ || undocked_ || !dockedHost_) return;
    int x = vcl::GetXLParam(Message.LParam), y = vcl::GetYLParam(Message.LParam);
    if (gripDragging_ || popup::InGrip(x, y, Width())) {
        if (!gripHot_) {
            DrawGrip(vcl::clActiveCaption);
            gripHot_ = true;
        }
    } else if (gripHot_) {
        DrawGrip(vcl::clInactiveCaption);
        gripHot_ = false;
    }
    if (gripDragging_ && popup::PastThreshold(x - dragStartX_, y - dragStartY_, UndockThreshold)) TearOff();
}

// ---- Tear-off and redock ----

void TKIVExplorerPopup::TearOff() {
    auto alive = alive_;
    gripDragging_ = false;
    OnUndock(this);
    if (!*alive) return;
    SetVisible(false);
    SetMouseCapture(false);

    auto* f = TKIVExplorerPopupForm::CreateNew(this);
    floating_ = f;
    std::weak_ptr<bool> formAlive = f->AliveToken();
    f->OnClose =
        vcl::TCloseEvent([this](TObject* s, TCloseAction& a) { FormClose(s, a); }, "FormClose", this);
    vcl::TPoint c;
    vcl::GetCursorPos(c);
    // The pointer lands on the new window's title bar.
    f->SetLeft(c.X - Width() / 2);
    f->SetTop(c.Y - 5);
    if (dockedHost_) {
        f->DockedTop = dockedHost_->Top();
        f->DockedLeft = dockedHost_->Left();
    }
    f->MovedAway = false;
    f->RedockRequested = false;
    f->RedockEnabled = Redockable;
    f->HideWhenInactive = HideInactive;
    CloseDockedHost(); // the panel is back in its home parent, hidden
    RemoveStrip();

    f->SetCaption(Caption());
    f->SetBorderIcons({vcl::biSystemMenu});
    f->SetFormStyle(vcl::fsStayOnTop);
    f->Font()->Assign(Font());
    SetParent(f);
    f->SetClientWidth(Width());
    f->SetBorderStyle(vcl::bsToolWindow);
    f->SetClientHeight(ClientHeight());
    SetTop(0);
    SetLeft(0);
    SetVisible(true);
    f->Show();
    f->SetClientWidth(Width());
    undocked_ = true;

    // The window system's move loop drags the window until the button is released or the
    // redock test cancels it.
    vcl::SendMessage(f->Handle(), vcl::WM_SYSCOMMAND, vcl::SC_MOVE | vcl::HTCAPTION, 0);
    if (!*alive) return;
    auto fa = formAlive.lock();
    if (!fa || !*fa || floating_ != f) {
        // The window was closed or freed during the drag: the panel is no longer floating.
        loopDone_ = true;
        return;
    }
    if (!f->RedockRequested) {
        f->RedockEnabled = false; // it stays floating; later drags never dock it
        return;
    }

    // Redock: a new docked window at the old place; the loop of Open goes on with it.
    undocked_ = false;
    SetVisible(false);
    if (undockable_) AddStrip();
    BuildDockedHost(f->DockedLeft, f->DockedTop);
    floating_ = nullptr;
    delete f;
    SetVisible(true);
    undocked_ = false;
    gripHot_ = false;
    if (dockedHost_) dockedHost_->Show();
}

} // namespace kiv
