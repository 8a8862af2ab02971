// The application object: message loops (ProcessMessages, HandleMessage, Run), termination, the
// main form, the hidden application window and message boxes.
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Events.h"
#include "graphics/Colors.h"
#include "graphics/Rect.h"
#include "windowing/Messages.h"
#include "windowing/Types.h"

namespace vcl {

class TControl;

// What OnShowHint may change about the hint about to be shown: the control it belongs to, where
// its window goes (screen), how wide it may grow, its colour, and the area (client coordinates of
// the control) the pointer may move in without the hint going away.
struct THintInfo {
    TControl* HintControl = nullptr;
    TPoint HintPos;
    int HintMaxWidth = 0;
    TColor HintColor = clInfoBk;
    TRect CursorRect;
    TPoint CursorPos;
};
// (HintStr, CanShow, HintInfo)
using TShowHintEvent = TEvent<std::string&, bool&, THintInfo&>;

// The buttons a message box of these MB_* flags shows (their ID* answers, left to right) and the
// one that is the default.
std::vector<int> MessageBoxButtons(UINT flags);
int MessageBoxDefaultButton(UINT flags);

class TApplication : public TComponent {
    VCL_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Handles every message waiting (input and paint included) and returns; WM_QUIT ends it,
    // sets Terminated and stays queued for the loops further out.
    void ProcessMessages();
    // Handles one message; when none is waiting, runs the idle handling and waits for one (the
    // headless desktop throws EWouldBlock when nothing can arrive).
    void HandleMessage();
    // Handles messages until Terminated.
    void Run();
    // Asks the loops to end (posts WM_QUIT).
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Retrieves and handles one message; false when none was waiting. WM_QUIT counts as a
    // message: it sets Terminated (and stays queued for the loops further out).
    bool ProcessMessage(TMsg& msg);
    void Idle(const TMsg& msg);

    TComponent* MainForm() const { return mainForm_; }
    void SetMainForm(TComponent* form);
    // Whether the application is the active one on the desktop.
    bool Active() const;
    // The hidden application window (created on first use).
    HWND Handle();
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    // The program's full path (ParamStr(0)).
    std::string ExeName() const;

    // Shows a message box and returns the button chosen (IDOK, IDCANCEL, IDYES, ...). Whoever
    // holds the mouse capture gets WM_CANCELMODE first. The answer comes from the queue of
    // answers, else from the message box handler; with neither, EWouldBlock is thrown (a box
    // nobody can answer). An answer that is not a button of the box raises EInvalidOperation.
    // When the controls layer has installed its message box dialog (SetMessageBoxDialog) and no
    // handler is set, the dialog is shown: a queued answer is given by pressing that button of
    // the dialog; without one the dialog waits for the user (on the headless desktop, running out
    // of input raises EWouldBlock from its modal loop).
    int MessageBox(const std::string& text, const std::string& caption, UINT flags = MB_OK);
    void QueueMessageBoxAnswer(int answer);
    int QueuedMessageBoxAnswers() const { return static_cast<int>(answers_.size()); }
    struct TMessageBoxRecord {
        std::string Text;
        std::string Caption;
        UINT Flags = 0;
        int Answer = 0; // 0 when no answer came
    };
    // Every message box shown so far, oldest first.
    const std::vector<TMessageBoxRecord>& MessageBoxes() const { return shown_; }
    void ClearMessageBoxes() { shown_.clear(); }
    // The modal dialog that answers message boxes when no queued answer is left (the controls
    // layer installs its dialog form here).
    using TMessageBoxHandler = std::function<int(const std::string& text, const std::string& caption, UINT flags)>;
    void SetMessageBoxHandler(TMessageBoxHandler handler) { boxHandler_ = std::move(handler); }

    // Puts the application back to its starting state (loops not terminated, no answers, no
    // main form) after destroying every window. For tests.
    void Reset();

    TEvent<TObject*, bool&> OnIdle;   // (Sender, Done)
    // (Sender, E): an exception that escaped a message handler (an event handler run by a message,
    // in the main loop or any nested one: a menu, a modal form, a dialog). Unassigned, the
    // exception is reported by ShowException.
    TEvent<TObject*, const std::exception&> OnException;
    // Called inside a catch block: hands the exception being handled to OnException or
    // ShowException. The message that raised it is over; the loops go on.
    void HandleException(TObject* Sender);
    // The default report: a message box with the message and a stop sign, or, where no box can be
    // answered, one line on the standard error stream.
    void ShowException(const std::exception& E);
    TEvent<TMsg&, bool&> OnMessage;   // (Msg, Handled): runs before a message is dispatched
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    // Hints. The pointer resting HintPause ms over a control whose ShowHint is on shows the short
    // part of its Hint in the hint window; it goes on leaving the control, a press or a key, or
    // after HintHidePause ms. Moving to another control while a hint shows brings its hint after
    // HintShortPause. Hint is the long part of the hint of the control under the pointer, set
    // (and OnHint fired) whenever that control changes.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    int HintPause() const { return hintPause_; }
    void SetHintPause(int value) { hintPause_ = value < 0 ? 0 : value; }
    int HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int value) { hintHidePause_ = value < 0 ? 0 : value; }
    int HintShortPause() const { return hintShortPause_; }
    void SetHintShortPause(int value) { hintShortPause_ = value < 0 ? 0 : value; }
    TColor HintColor() const { return hintColor_; }
    void SetHintColor(TColor value) { hintColor_ = value; }
    const std::string& Hint() const { return hint_; }
    // Stores the hint and fires OnHint (also when it did not change, as a status line expects).
    void SetHint(const std::string& value);
    // Hides the hint now (the pointer must leave the control before it shows again).
    void CancelHint();
    TNotifyEvent OnHint;
    TShowHintEvent OnShowHint;

    // The controls layer's hint machinery: sees every message the loops retrieve (before it is
    // dispatched) and is told when hints must go. Installed once when the library loads.
    struct THintHandler {
        std::function<void(const TMsg&)> Message;
        std::function<void()> Cancel;
        std::function<void()> Forget; // hides the hint and forgets the control (desktop reset)
    };
    static void SetHintHandler(THintHandler handler);

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    enum class TRetrieved { Nothing, Message, Quit };
    TRetrieved Retrieve(TMsg& msg);
    void WndProc(HWND hwnd, TMessage& m);
    bool terminated_ = false;
    TComponent* mainForm_ = nullptr;
    HWND handle_ = nullptr;
    std::string title_;
    std::deque<int> answers_;
    std::vector<TMessageBoxRecord> shown_;
    TMessageBoxHandler boxHandler_;
    bool showHint_ = true;
    int hintPause_ = 500;
    int hintHidePause_ = 2500;
    int hintShortPause_ = 50;
    TColor hintColor_ = clInfoBk;
    std::string hint_;
};

// The modal message box form of the controls layer (installed by it when the library loads; the
// application layer does not know the controls). `press`: a queued answer that the form gives by
// pressing that button, or 0 to let the user answer. Returns the button chosen.
using TMessageBoxDialog =
    std::function<int(const std::string& text, const std::string& caption, UINT flags, int press)>;
void SetMessageBoxDialog(TMessageBoxDialog dialog);
const TMessageBoxDialog& MessageBoxDialog();

// The application object (never null).
extern TApplication* Application;

} // namespace vcl
