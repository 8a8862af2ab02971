// Application->MessageBox answered by the message box form: buttons and captions per button set,
// Enter and the default button, Escape and the close box, queued answers pressing the button,
// the layout, the pixels, and what happens when nobody answers.
#include "DialogsTestKit.h"

namespace dlgtest {
namespace {

// Reads the captions in the order form.Buttons() yields them, so comparing the result with a
// ButtonSet's list checks both the text and the button order.
std::vector<std::string> Captions(const TMessageForm& form) {
    std::vector<std::string> out;
    for (TButton* b : form.Buttons()) out.push_back(b->Caption());
    return out;
}

// One row per button set. captions and answers are parallel lists, so captions[i] names the button
// that queueing answers[i] must press. Captions are compared as stored, ampersands included.
struct ButtonSet {
    const char* name;
    UINT flags;
    std::vector<std::string> captions;
    std::vector<int> answers;
};

// Six sets whose answer lists hold 1, 2, 2, 3, 2 and 3 entries. The first test calls MessageBox
// once per entry, 13 times in all, and its last call is AbortRetryIgnore answered with IDIGNORE.
const ButtonSet kSets[] = {
    {"OK", MB_OK, {"OK"}, {IDOK}},
    {"OKCancel", MB_OKCANCEL, {"OK", "Cancel"}, {IDOK, IDCANCEL}},
    {"YesNo", MB_YESNO, {"&Yes", "&No"}, {IDYES, IDNO}},
    {"YesNoCancel", MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}, {IDYES, IDNO, IDCANCEL}},
    {"RetryCancel", MB_RETRYCANCEL, {"&Retry", "Cancel"}, {IDRETRY, IDCANCEL}},
    {"AbortRetryIgnore", MB_ABORTRETRYIGNORE, {"&Abort", "&Retry", "&Ignore"}, {IDABORT, IDRETRY, IDIGNORE}},
};

// Records which button each BM_CLICK posted to a button window reaches.
struct PressRecorder {
    std::vector<std::string> pressed;
    // Assigning OnMessage replaces the handler left by an earlier recorder, so each recorder made
    // in the loop collects only the clicks of the MessageBox call that follows it.
    PressRecorder() {
        Application->OnMessage = [this](TMsg& msg, bool&) {
            // The handled flag is never set, so every message, BM_CLICK included, is still
            // dispatched as usual; only BM_CLICK is recorded.
            if (msg.message != BM_CLICK) return;
            // FindControl maps the target window back to its control. A click aimed at anything
            // that is not a TButton gives null from dynamic_cast and is not recorded.
            if (auto* b = dynamic_cast<TButton*>(FindControl(msg.hwnd))) pressed.push_back(b->Caption());
        };
    }
};

TEST_F(DialogsTest, EachButtonSetShowsItsCaptionsAndAQueuedAnswerPressesThatButton) {
    for (const ButtonSet& set : kSets) {
        SCOPED_TRACE(set.name);
        // The captions are read from a form built with the same flags as the boxes that MessageBox
        // shows below.
        TMessageForm form("Text", "Caption", set.flags);
        EXPECT_EQ(Captions(form), set.captions);
        for (size_t i = 0; i < set.answers.size(); ++i) {
            PressRecorder recorder;
            // The answer is queued before the call. With nothing queued and no handler, MessageBox
            // raises EWouldBlock, as a later test shows.
            Application->QueueMessageBoxAnswer(set.answers[i]);
            EXPECT_EQ(Application->MessageBox("Text", "Caption", set.flags), set.answers[i]);
            // Exactly one BM_CLICK arrives, on the button at the answer's index: queueing IDNO for
            // YesNoCancel must press "&No", the second button.
            EXPECT_EQ(recorder.pressed, std::vector<std::string>{set.captions[i]});
        }
        // Checked once per set, after all its boxes: neither those boxes nor the form built for
        // the captions left a visible top-level window.
        EXPECT_EQ(VisibleTopLevelWindows(), 0);
    }
    // The record of the boxes shown stays, with the answers given.
    const auto& shown = Application->MessageBoxes();
    // Sums the answer counts, 1 + 2 + 2 + 3 + 2 + 3 = 13, because each queued answer produced one
    // recorded box.
    size_t boxes = 0;
    for (const ButtonSet& set : kSets) boxes += set.answers.size();
    ASSERT_EQ(shown.size(), boxes);
    // The record is kept in call order, so its last entry is the loop's final call:
    // AbortRetryIgnore with its third answer.
    EXPECT_EQ(shown.back().Flags, static_cast<UINT>(MB_ABORTRETRYIGNORE));
    EXPECT_EQ(shown.back().Answer, IDIGNORE);
}

// MB_DEFBUTTONn makes the nth button the default. The last row asks for a third button on a
// two-button set, and Retry, the first button, takes that role.
TEST_F(DialogsTest, EnterPressesTheDefaultButton) {
    const struct Row {
        const char* name;
        UINT flags;
        int answer;
    } rows[] = {
        {"OK", MB_OK, IDOK},
        {"SecondOfOKCancel", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {"FirstOfYesNo", MB_YESNO, IDYES},
        {"ThirdOfYesNoCancel", MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {"SecondOfAbortRetryIgnore", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {"OutOfRangeFallsBackToTheFirst", MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TMessageForm form("Question", "Caption", r.flags);
        // ButtonFor finds the button that returns the given answer. The ASSERT ends the row before
        // def is dereferenced if no button does.
        TButton* def = form.ButtonFor(r.answer);
        ASSERT_NE(def, nullptr);
        EXPECT_TRUE(def->Default());
        // The default button also holds the focus, so the Enter tapped next reaches it.
        EXPECT_EQ(form.ActiveControl(), def);
        // Enter is queued before MessageBox runs. The box reads it as its input, and the answer
        // must be the default button's.
        Tap(VK_RETURN);
        EXPECT_EQ(Application->MessageBox("Question", "Caption", r.flags), r.answer);
    }
}

TEST_F(DialogsTest, EscapeAndTheCloseBoxCancelOnlyWhereTheBoxCanBeCancelled) {
    const struct Row {
        const char* name;
        UINT flags;
        bool closeBox;
        int escape; // the answer after Escape and then Enter
        int close;  // the answer after WM_CLOSE and then Enter
    } rows[] = {
        // A lone OK: Escape does nothing (Enter then answers), the close box answers OK.
        {"OK", MB_OK, true, IDOK, IDOK},
        {"OKCancel", MB_OKCANCEL, true, IDCANCEL, IDCANCEL},
        {"YesNoCancel", MB_YESNOCANCEL | MB_DEFBUTTON2, true, IDCANCEL, IDCANCEL},
        {"RetryCancel", MB_RETRYCANCEL, true, IDCANCEL, IDCANCEL},
        // Without Cancel neither cancels: Enter answers with the default button.
        {"YesNo", MB_YESNO | MB_DEFBUTTON2, false, IDNO, IDNO},
        {"AbortRetryIgnore", MB_ABORTRETRYIGNORE, false, IDABORT, IDABORT},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        {
            TMessageForm form("Text", "Caption", r.flags);
            // The close box (biSystemMenu) and CanClose go together. They are true only for the
            // sets that contain Cancel and for the lone OK.
            EXPECT_EQ(form.BorderIcons().Contains(biSystemMenu), r.closeBox);
            EXPECT_EQ(form.CanClose(), r.closeBox);
            // Escape comes first, then Enter. Where Escape cancels, the box ends and Enter is left
            // over. Where Escape does nothing, Enter presses the default: for example, YesNo with
            // MB_DEFBUTTON2 answers IDNO.
            Tap(VK_ESCAPE);
            Tap(VK_RETURN);
            EXPECT_EQ(form.Execute(), r.escape);
        }
        {
            TMessageForm form("Text", "Caption", r.flags);
            // WM_CLOSE is the message the close box sends. Posting it before Execute queues it
            // ahead of the Enter.
            PostMessage(form.Handle(), WM_CLOSE, 0, 0);
            Tap(VK_RETURN);
            EXPECT_EQ(form.Execute(), r.close);
        }
        // Drains the Enter left over by rows whose box ended on Escape or WM_CLOSE, so that Enter
        // cannot answer the next row's box.
        Application->ProcessMessages(); // input the box did not use
    }
}

TEST_F(DialogsTest, ABoxNobodyAnswersRaisesInsteadOfHangingAndLeavesNoWindow) {
    // With no queued answer and no handler, the call raises instead of waiting for input that
    // would never come.
    EXPECT_THROW(Application->MessageBox("Anyone?", "Caption", MB_YESNO), EWouldBlock);
    EXPECT_EQ(VisibleTopLevelWindows(), 0);
    ASSERT_EQ(Application->MessageBoxes().size(), 1u);
    // The unanswered box is still recorded, with Answer 0, since no button ID was returned.
    EXPECT_EQ(Application->MessageBoxes()[0].Answer, 0);
    // A handler of the application's own still takes precedence over the form.
    Application->SetMessageBoxHandler([](const std::string&, const std::string&, UINT) { return IDNO; });
    EXPECT_EQ(Application->MessageBox("Anyone?", "Caption", MB_YESNO), IDNO);
    EXPECT_EQ(VisibleTopLevelWindows(), 0);
}

TEST_F(DialogsTest, TheBoxIsCentredAndSizedToItsWrappedLines) {
    TMessageForm one("One line", "Caption", MB_OK);
    TMessageForm three("One line\nTwo\nThree", "Caption", MB_OK);
    // The height of one text line, taken from a one-line box; the three-line box must be exactly
    // three of these.
    const int line = one.Layout().Text.Height();
    EXPECT_GT(line, 0);
    EXPECT_EQ(three.Layout().Text.Height(), 3 * line);
    // The client area grows by exactly the two extra lines, so nothing else in the layout changes
    // with the line count.
    EXPECT_EQ(three.ClientHeight() - one.ClientHeight(), 2 * line);
    // The box is centred on an 800 x 600 screen: a box 300 wide gets Left = (800 - 300) / 2 = 250,
    // and integer division drops an odd half pixel.
    EXPECT_EQ(one.Left(), (800 - one.Width()) / 2);
    EXPECT_EQ(one.Top(), (600 - one.Height()) / 2);
    EXPECT_EQ(one.Caption(), "Caption");
    // An empty caption is replaced by "Error".
    EXPECT_EQ(TMessageForm("x", "", MB_OK).Caption(), "Error");

    // A long paragraph wraps within half the screen's width.
    std::string words;
    // Eighty words of five characters make 400 characters. They must wrap to at most 400 pixels,
    // half of the 800-pixel screen, and take more than three lines.
    for (int i = 0; i < 80; ++i) words += "word ";
    TMessageForm wrapped(words, "Caption", MB_OK);
    EXPECT_LE(wrapped.Layout().Text.Width(), 400);
    EXPECT_GT(wrapped.Layout().Text.Height(), 3 * line);

    // The row of buttons is centred under the content, the icon stands at the left.
    TMessageForm icon("Text", "Caption", MB_YESNOCANCEL | MB_ICONQUESTION);
    const TMessageLayout& l = icon.Layout();
    // The question icon takes a 32-pixel square, and the text starts at or to the right of the
    // icon's right edge.
    EXPECT_EQ(l.Icon.Width(), 32);
    EXPECT_GE(l.Text.Left, l.Icon.Right);
    ASSERT_EQ(l.Buttons.size(), 3u);
    // The gaps on both sides of the three buttons are equal: the first button's Left equals
    // ClientWidth minus the last button's Right.
    EXPECT_EQ(l.Buttons[0].Left, l.ClientWidth - l.Buttons[2].Right);
    EXPECT_GE(l.Buttons[0].Top, l.Icon.Bottom);
}

// Calls the layout function directly with a text size, so every number can be worked out from the
// constants in the row comment. TextOnly gives width 12 + 100 + 12 = 124, height 12 + 13 + 16 + 23
// + 12 = 76, and button Left (124 - 75) / 2 = 24.
TEST_F(DialogsTest, LayoutOfTheBox) {
    const struct Row {
        const char* name;
        TSize text;
        bool icon;
        int buttons;
        TRect textRect;
        int width, height, firstButtonLeft;
    } rows[] = {
        // Margins 12, icon 32 and a 12 gap before the text, buttons 75 x 23 six apart, 16 above.
        {"TextOnly", {100, 13}, false, 1, {12, 12, 112, 25}, 124, 76, 24},
        {"ShortTextBesideTheIconIsCentred", {100, 13}, true, 1, {56, 21, 156, 34}, 168, 95, 46},
        {"TallTextBelowTheIconTop", {100, 52}, true, 2, {56, 12, 156, 64}, 180, 115, 12},
        {"ButtonsWiderThanTheText", {20, 13}, false, 3, {12, 12, 32, 25}, 261, 76, 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // With an icon, the text starts at 12 + 32 + 12 = 56. Short text is centred on the icon at
        // top 12 + (32 - 13) / 2 = 21, while 52-high text starts at 12. Three buttons need 3 * 75
        // + 2 * 6 = 237 pixels, plus margins 261, which is wider than the text.
        const TMessageLayout l = LayoutMessageBox(r.text, r.icon, r.buttons);
        EXPECT_EQ(l.Text, r.textRect);
        EXPECT_EQ(l.ClientWidth, r.width);
        EXPECT_EQ(l.ClientHeight, r.height);
        ASSERT_EQ(static_cast<int>(l.Buttons.size()), r.buttons);
        EXPECT_EQ(l.Buttons[0].Left, r.firstButtonLeft);
        // The button row always ends at the bottom margin, 12 pixels above the client's bottom
        // edge.
        EXPECT_EQ(l.Buttons.back().Bottom, r.height - 12);
    }
}

// The shown box: face-coloured client area, the text in the window text colour, the default
// button's black frame and the other button's raised edge.
TEST_F(DialogsTest, PixelsOfTheShownBox) {
    // MB_DEFBUTTON2 makes Cancel, the second button, the default. So the frame checks below look
    // at Cancel, and OK shows the plain raised edge.
    TMessageForm form("Save the changes?", "Editor", MB_OKCANCEL | MB_DEFBUTTON2);
    form.Show();
    // Processing messages lets the shown form paint before any pixels are read.
    Application->ProcessMessages();
    const TMessageLayout& l = form.Layout();
    auto at = [&](int x, int y) {
        // Layout rectangles are in client coordinates, so each one is mapped through
        // ClientToScreen before the screen pixel is read.
        const TPoint p = form.ClientToScreen({x, y});
        return ScreenPixel(p.X, p.Y);
    };
    const TColor face = SchemeRGB(clBtnFace);
    EXPECT_EQ(at(2, 2), face);
    // A point just beyond the text and a point just left of the first button must still be
    // face-coloured: nothing is drawn outside the layout rectangles there.
    EXPECT_EQ(at(l.Text.Right + 4, l.Text.Top), face);
    EXPECT_EQ(at(l.Buttons[0].Left - 2, l.Buttons[0].Top), face);
    Application->ProcessMessages();
    // Takes one capture of the screen for the loop below, instead of one ScreenPixel call per
    // pixel of the text rectangle.
    const auto screen = CaptureScreen();
    int textPixels = 0;
    for (int y = l.Text.Top; y < l.Text.Bottom; ++y)
        for (int x = l.Text.Left; x < l.Text.Right; ++x) {
            const TPoint p = form.ClientToScreen({x, y});
            textPixels += screen->Pixels(p.X, p.Y) == SchemeRGB(clWindowText);
        }
    // More than 20 pixels of the window text colour inside the text rectangle show that the text
    // was drawn in clWindowText.
    EXPECT_GT(textPixels, 20);
    const TRect ok = l.Buttons[0], cancel = l.Buttons[1];
    // Cancel's outermost corners are the frame colour, and the pixel one step inside is the
    // highlight, the raised edge inside the default frame. OK has no frame, so its very corner is
    // the highlight.
    EXPECT_EQ(at(cancel.Left, cancel.Top), SchemeRGB(clWindowFrame));
    EXPECT_EQ(at(cancel.Right - 1, cancel.Bottom - 1), SchemeRGB(clWindowFrame));
    EXPECT_EQ(at(cancel.Left + 1, cancel.Top + 1), SchemeRGB(clBtnHighlight));
    EXPECT_EQ(at(ok.Left, ok.Top), SchemeRGB(clBtnHighlight));
}

TEST_F(DialogsTest, IconsAreDrawnInsideTheirSquare) {
    // The bitmap is filled before drawing so that any pixel the icon draws can be told apart from
    // untouched ones.
    const TColor sentinel = 0x00FE01FD;
    const struct Row {
        const char* name;
        UINT icon;
        TColor mark; // a colour the icon must show
    } rows[] = {
        {"Error", MB_ICONERROR, clRed},
        {"Warning", MB_ICONWARNING, clYellow},
        {"Information", MB_ICONINFORMATION, clBlue},
        {"Question", MB_ICONQUESTION, clBlue},
        {"None", 0, sentinel},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TBitmap bmp;
        bmp.SetSize(40, 40);
        bmp.Canvas->Brush->SetColor(sentinel);
        bmp.Canvas->FillRect(Rect(0, 0, 40, 40));
        // The icon is drawn at (4, 4), so its square covers x and y from 4 up to 35; the loop
        // checks that nothing outside that square changed.
        DrawMessageIcon(bmp.Canvas, 4, 4, r.icon);
        int marks = 0, outside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const TColor c = bmp.Pixels(x, y);
                const bool inside = x >= 4 && x < 36 && y >= 4 && y < 36;
                if (!inside && c != sentinel) ++outside;
                if (inside && c == r.mark) ++marks;
            }
        EXPECT_EQ(outside, 0);
        // An icon must show its mark colour more than 10 times. With no icon flag nothing is
        // drawn, so all 32 * 32 = 1024 pixels of the square keep the sentinel, which is that row's
        // mark.
        if (r.icon) EXPECT_GT(marks, 10);
        else EXPECT_EQ(marks, 32 * 32);
    }
}

} // namespace
} // namespace dlgtest
