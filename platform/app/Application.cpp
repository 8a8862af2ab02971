/*
 * Implements the application object: its message loops, exception reporting, the hidden
 * application window, tracking of the main form, and message boxes. Retrieve takes one message off
 * the queue and shows it to OnMessage, then to the hint handler, then translates and dispatches
 * it. ProcessMessages, HandleMessage and Run are loops built on it, and what escapes a handler is
 * reported through HandleException. EWouldBlock is rethrown wherever the loops catch, so it
 * reaches their caller. Message boxes take an answer from the queue first, then from the handler,
 * then from the installed dialog, and each box is recorded in shown_.
 */
#include "app/Application.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "app/Paths.h"
#include "core/ClassBuilder.h"
#include "windowing/Queue.h"
#include "windowing/Window.h"

namespace vcl {

const TClassInfo& TApplication::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TApplication>("TApplication").Build();
    return info;
}

// Made once and never destroyed, so that it outlives every window and static object.
TApplication* Application = new TApplication(nullptr);

// Any type value not listed, MB_OK included, gives a single OK button.
std::vector<int> MessageBoxButtons(UINT flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int MessageBoxDefaultButton(UINT flags) {
    std::vector<int> buttons = MessageBoxButtons(flags);
    // The MB_DEFMASK bits shifted right by 8 give a zero-based index: index 2 with MB_YESNOCANCEL
    // gives IDCANCEL, while index 2 with MB_YESNO is past the two buttons and falls back to IDYES.
    size_t index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

namespace {
// A function-local static, shared by every TApplication because SetHintHandler is static; its
// members stay empty until installed, so each caller tests them first.
TApplication::THintHandler& HintHandler() {
    static TApplication::THintHandler handler;
    return handler;
}
} // namespace

void TApplication::SetHintHandler(THintHandler handler) { HintHandler() = std::move(handler); }

void TApplication::SetShowHint(bool value) {
    // With no change there is no CancelHint, so switching off twice cancels only once.
    if (showHint_ == value) return;
    showHint_ = value;
    if (!value) CancelHint();
}

void TApplication::SetHint(const std::string& value) {
    hint_ = value;
    OnHint(this);
}

void TApplication::CancelHint() {
    if (HintHandler().Cancel) HintHandler().Cancel();
}

TApplication::~TApplication() {
    // IsWindow guards against destroying a window that is already gone.
    if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
}

TApplication::TRetrieved TApplication::Retrieve(TMsg& msg) {
    if (!PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) return TRetrieved::Nothing;
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        // Loops further out see the request too.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return TRetrieved::Quit;
    }
    bool handled = false;
    // A non-EWouldBlock exception from OnMessage marks the message handled, so it is neither shown
    // to the hint handler nor dispatched.
    try {
        OnMessage(msg, handled);
    } catch (const EWouldBlock&) {
        throw;
    } catch (...) { // the message is dropped, as the handler did not finish with it
        HandleException(this);
        handled = true;
    }
    // The hint handler sees only messages that OnMessage left unhandled.
    if (!handled && HintHandler().Message) HintHandler().Message(msg);
    if (!handled) {
        TranslateMessage(msg);
        try {
            DispatchMessage(msg);
        } catch (const EWouldBlock&) {
            throw; // nothing can ever arrive: the caller's business
        } catch (...) { // a window without a control behind it (a control catches its own)
            HandleException(this);
        }
    }
    return TRetrieved::Message;
}

void TApplication::HandleException(TObject* Sender) {
    // Outside a catch block there is no current exception and nothing is reported.
    const std::exception_ptr current = std::current_exception();
    if (!current) return;
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        if (OnException) OnException(Sender, e);
        else ShowException(e);
    } catch (...) {
        // Exceptions of other types are wrapped so that OnException and ShowException, which take
        // std::exception, can still be given one.
        const std::runtime_error unknown("An exception that is not a std::exception was raised");
        if (OnException) OnException(Sender, unknown);
        else ShowException(unknown);
    }
}

void TApplication::ShowException(const std::exception& E) {
    std::string text = E.what();
    // "Disk full" becomes "Disk full."; empty text stays empty.
    if (!text.empty() && text.back() != '.') text += '.';
    try {
        MessageBox(text, title_.empty() ? "Error" : title_, MB_OK | MB_ICONSTOP);
    } catch (const std::exception&) {
        // No one can answer a box (a headless run without a queued answer): the report still goes out.
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

// WM_QUIT counts as a message here, so this returns true for it.
bool TApplication::ProcessMessage(TMsg& msg) { return Retrieve(msg) != TRetrieved::Nothing; }

void TApplication::ProcessMessages() {
    TMsg msg;
    // Stops on Nothing or Quit; after Quit the WM_QUIT is queued again for outer loops.
    while (Retrieve(msg) == TRetrieved::Message) {
    }
}

void TApplication::Idle(const TMsg&) {
    // If OnIdle clears done, WaitMessage is skipped, so the next HandleMessage idles again at once
    // instead of sleeping.
    bool done = true;
    // An idle handler that raises is reported like any other handler, and the loop that is idling
    // (the main one, a modal form's, a menu's) goes on.
    try {
        OnIdle(this, done);
    } catch (const EWouldBlock&) {
        throw;
    } catch (...) {
        HandleException(this);
    }
    if (done) WaitMessage();
}

void TApplication::HandleMessage() {
    TMsg msg;
    // Idle runs only when the queue was empty; a retrieved WM_QUIT does not idle.
    if (Retrieve(msg) == TRetrieved::Nothing) Idle(msg);
}

void TApplication::Run() {
    // terminated_ is set only when Retrieve takes WM_QUIT, so after Terminate the messages queued
    // ahead of the quit are still handled.
    while (!terminated_) {
        // Whatever a message's handling lets through ends with that message: reported, and the
        // program goes on. EWouldBlock (nothing can ever arrive) ends the loop for the caller.
        try {
            HandleMessage();
        } catch (const EWouldBlock&) {
            throw;
        } catch (...) {
            HandleException(this);
        }
    }
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::SetMainForm(TComponent* form) {
    if (mainForm_ == form) return;
    // The free notification lets Notification clear mainForm_ when the form is destroyed, so it
    // never dangles.
    if (mainForm_) mainForm_->RemoveFreeNotification(this);
    mainForm_ = form;
    if (mainForm_) mainForm_->FreeNotification(this);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == mainForm_) mainForm_ = nullptr;
}

bool TApplication::Active() const { return IsAppActive(); }

void TApplication::WndProc(HWND hwnd, TMessage& m) {
    if (m.Msg == WM_ACTIVATEAPP) {
        if (m.WParam)
            OnActivate(this);
        else
            OnDeactivate(this);
    }
    DefWindowProc(hwnd, m);
}

HWND TApplication::Handle() {
    // A window that was destroyed is made again; the class is registered only if it does not exist
    // yet.
    if (!handle_ || !IsWindow(handle_)) {
        TWndClass cls;
        cls.lpszClassName = "TApplication";
        TWndClass existing;
        if (!GetClassInfo(cls.lpszClassName, existing)) RegisterClass(cls);
        handle_ = CreateWindowEx(0, "TApplication", title_, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                                 0, 0, nullptr, [this](HWND h, TMessage& m) { WndProc(h, m); });
    }
    return handle_;
}

std::string TApplication::ExeName() const { return ParamStr(0); }

namespace {
TMessageBoxDialog& MessageBoxDialogSlot() {
    static TMessageBoxDialog dialog;
    return dialog;
}
} // namespace

void SetMessageBoxDialog(TMessageBoxDialog dialog) { MessageBoxDialogSlot() = std::move(dialog); }
const TMessageBoxDialog& MessageBoxDialog() { return MessageBoxDialogSlot(); }

void TApplication::QueueMessageBoxAnswer(int answer) { answers_.push_back(answer); }

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    // The capture holder is told to cancel its mode before the box takes over input.
    if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
    // The record is added before any answer, so a box that throws stays listed with Answer 0.
    shown_.push_back({text, caption, flags, 0});
    int answer = 0;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
        std::vector<int> buttons = MessageBoxButtons(flags);
        // A queued answer must be one of this box's buttons: IDYES queued for an MB_OKCANCEL box
        // throws.
        if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
            throw EInvalidOperation("Message box answer " + std::to_string(answer) +
                                    " is not one of the box's buttons");
        // The dialog form, when there is one, gives the answer by pressing its button.
        if (!boxHandler_ && MessageBoxDialog()) {
            // Called through a copy, so replacing the dialog while it runs cannot destroy the
            // function being executed.
            auto dialog = MessageBoxDialog();
            answer = dialog(text, caption, flags, answer);
        }
    } else if (boxHandler_) {
        // Also a copy, for the same reason: the handler may replace boxHandler_.
        auto handler = boxHandler_;
        answer = handler(text, caption, flags);
    } else if (MessageBoxDialog()) {
        auto dialog = MessageBoxDialog();
        answer = dialog(text, caption, flags, 0);
    } else {
        throw EWouldBlock("Message box \"" + text + "\" waits for an answer that nobody can give (queue one with "
                          "Application->QueueMessageBoxAnswer)");
    }
    shown_.back().Answer = answer;
    return answer;
}

void TApplication::Reset() {
    if (HintHandler().Forget) HintHandler().Forget();
    ResetDesktop();
    // Cleared so that the next Handle() call creates a fresh window.
    handle_ = nullptr;
    terminated_ = false;
    // Going through SetMainForm also removes the free notification from the old form.
    SetMainForm(nullptr);
    answers_.clear();
    shown_.clear();
    boxHandler_ = nullptr;
    OnIdle.Clear();
    OnMessage.Clear();
    OnActivate.Clear();
    OnDeactivate.Clear();
    OnHint.Clear();
    OnShowHint.Clear();
    hint_.clear();
    showHint_ = true;
    hintPause_ = 500;
    hintHidePause_ = 2500;
    hintShortPause_ = 50;
    hintColor_ = clInfoBk;
    OnException.Clear();
}

} // namespace vcl
