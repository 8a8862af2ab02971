// Mouse input through the headless desktop: graphic children get their parent's mouse messages
// (with capture), and CM_MOUSEENTER / CM_MOUSELEAVE follow the pointer across controls.
#include "ControlsSupport.h"

namespace ctltest {
namespace {

// Formats a point as "x,y" for the event logs.
std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

TEST_F(ControlsTest, GraphicChildGetsMouseThroughItsParentWithCapture) {
    auto form = ShownForm(100, 100, 200, 150);
    auto* g = new TCountingGraphic(form.get());
    // Inside the form at 100,100, g covers screen 110..140 by 110..130.
    g->SetBounds(10, 10, 30, 20);
    g->SetParent(form.get());
    std::vector<std::string> log;
    g->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { log.push_back("down " + Pt(x, y)); };
    g->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) { log.push_back("up " + Pt(x, y)); };
    g->OnMouseMove = [&](TObject*, TShiftState, int x, int y) { log.push_back("move " + Pt(x, y)); };
    g->OnClick = [&](TObject*) { log.push_back("click"); };

    // Moving in before the press gives the "move 5,5" entry that comes before the down.
    Desktop().MoveMouse(115, 115);
    Desktop().PressMouse(mbLeft);
    Application->ProcessMessages();
    EXPECT_EQ(GetCaptureControl(), g);
    EXPECT_TRUE(g->MouseCapture());
    // g has no window of its own, so the capture goes to the form's window, and the form passes
    // the messages on to g.
    EXPECT_EQ(GetCapture(), form->Handle()) << "a graphic control captures through its parent";

    // 400-110 and 300-110 give the move and the up at 290,190 in g's coordinates, even though that
    // point is far outside it.
    Desktop().MoveMouse(400, 300); // far outside: the capture keeps the messages coming
    Desktop().ReleaseMouse(mbLeft);
    Application->ProcessMessages();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetCaptureControl(), nullptr);

    // 120,120 is 10,10 in g. OnClick runs before OnMouseUp, as the expected log shows.
    Desktop().Click(120, 120);
    Application->ProcessMessages();
    // 150 is past g's right edge at 140, so g logs nothing for this move.
    Desktop().MoveMouse(150, 140); // over the form only: nothing for g
    Application->ProcessMessages();

    EXPECT_EQ(log, (std::vector<std::string>{"move 5,5", "down 5,5", "move 290,190", "up 290,190", "move 10,10",
                                             "down 10,10", "click", "up 10,10"}));
}

TEST_F(ControlsTest, DoubleClickOnAGraphicChild) {
    auto form = ShownForm(100, 100, 200, 150);
    auto* g = new TCountingGraphic(form.get());
    g->SetBounds(10, 10, 30, 20);
    g->SetParent(form.get());
    std::vector<std::string> log;
    g->OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int, int) {
        log.push_back(s.Contains(ssDouble) ? "down double" : "down");
    };
    g->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
    g->OnClick = [&](TObject*) { log.push_back("click"); };
    g->OnDblClick = [&](TObject*) { log.push_back("dblclick"); };
    // Two clicks with no clock advance in between make a double click: OnDblClick, then a down
    // carrying ssDouble, and no second click.
    Desktop().Click(115, 115);
    Desktop().Click(115, 115);
    Application->ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click", "up", "dblclick", "down double", "up"}));

    // Without csDoubleClicks the second press is an ordinary one.
    log.clear();
    g->SetControlStyle(g->ControlStyle() - csDoubleClicks);
    // Moves the clock on so the next press cannot pair with the last one as a double click.
    Desktop().AdvanceClock(2000);
    Desktop().Click(115, 115);
    Desktop().Click(115, 115);
    Application->ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click", "up", "down", "click", "up"}));
}

// Because OnClick runs before OnMouseUp, deleting g there means its up handler never runs; the
// capture it held must be dropped as well.
TEST_F(ControlsTest, ClickHandlerMayDestroyItsControl) {
    auto form = ShownForm(100, 100, 200, 150);
    auto* g = new TCountingGraphic(form.get());
    g->SetBounds(10, 10, 30, 20);
    g->SetParent(form.get());
    int ups = 0;
    g->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    g->OnClick = [&](TObject*) { delete g; };
    Desktop().Click(115, 115);
    Application->ProcessMessages();
    EXPECT_EQ(form->ControlCount(), 0);
    EXPECT_EQ(ups, 0) << "nothing of the destroyed control runs after its click";
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

// A disabled graphic child is passed over, so the form gets the press in its own coordinates:
// 115-100=15.
TEST_F(ControlsTest, DisabledGraphicChildLetsTheParentHaveTheMouse) {
    auto form = ShownForm(100, 100, 200, 150);
    auto* g = new TCountingGraphic(form.get());
    g->SetBounds(10, 10, 30, 20);
    g->SetParent(form.get());
    g->SetEnabled(false);
    int formDowns = 0, childDowns = 0;
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        ++formDowns;
        EXPECT_EQ(Pt(x, y), Pt(15, 15));
    };
    g->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++childDowns; };
    Desktop().Click(115, 115);
    Application->ProcessMessages();
    EXPECT_EQ(formDowns, 1);
    EXPECT_EQ(childDowns, 0);
}

TEST_F(ControlsTest, MouseEnterAndLeaveFollowThePointer) {
    auto form = ShownForm(100, 100, 200, 150);
    auto* g = new TCountingGraphic(form.get());
    g->SetBounds(10, 10, 30, 20);
    g->SetParent(form.get());
    auto* w = new TCountingPanel(form.get());
    w->SetBounds(60, 10, 30, 20);
    w->SetParent(form.get());
    // Gives w its window before the spies wrap the handlers.
    Application->ProcessMessages();

    std::vector<std::string> log;
    // Wraps a control's WindowProc to log enter and leave messages and to check that LParam names
    // the control itself. Every message is still passed on to the previous handler.
    auto spy = [&log](TControl* c, const std::string& name) {
        TWndMethod old = c->WindowProc();
        c->SetWindowProc([&log, old, c, name](TMessage& m) {
            if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE) {
                std::string entry = name + (m.Msg == CM_MOUSEENTER ? " enter" : " leave");
                if (FromLParam<TControl>(m.LParam) != c) entry += " (wrong LParam)";
                log.push_back(entry);
            }
            old(m);
        });
    };
    spy(form.get(), "form");
    spy(g, "g");
    spy(w, "w");

    // The points are the form alone, g, w (at screen 160..190), the form again, and then outside
    // the form. Each move leaves one control and enters the next.
    for (TPoint p : {TPoint{105, 140}, TPoint{115, 115}, TPoint{165, 115}, TPoint{105, 140}, TPoint{600, 500}}) {
        Desktop().MoveMouse(p.X, p.Y);
        Application->ProcessMessages();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"form enter", "form leave", "g enter", "g leave", "w enter", "w leave",
                                             "form enter", "form leave"}));

    // While g holds the capture only g hears of its own leaving and entering.
    log.clear();
    // The press on g captures the mouse. Moving over w logs only g's leave, coming back logs g's
    // enter, and w hears nothing.
    Desktop().MoveMouse(115, 115);
    Desktop().PressMouse(mbLeft);
    Desktop().MoveMouse(165, 115);
    Desktop().MoveMouse(116, 116);
    Desktop().ReleaseMouse(mbLeft);
    Application->ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"g enter", "g leave", "g enter"}));
    // After the release the pointer is at 116,116, which is still on g.
    EXPECT_EQ(MouseControl(), g);

    delete g; // a destroyed control is forgotten by the tracking
    EXPECT_EQ(MouseControl(), nullptr);
}

TEST_F(ControlsTest, WindowsOfNoControlStillHearOfEnterAndLeave) {
    auto form = ShownForm(100, 100, 100, 100);
    std::vector<std::string> log;
    Spy(form.get(), "form", log, {{CM_MOUSEENTER, "enter"}, {CM_MOUSELEAVE, "leave"}});
    // A window that belongs to no control, at 300,100 and 50x50, with a lambda as its handler;
    // 320,120 lies inside it.
    HWND plain = CreateWindowEx(0, "VclWindow", "", WS_POPUP | WS_VISIBLE, 300, 100, 50, 50, nullptr,
                                [&log](HWND h, TMessage& m) {
                                    if (m.Msg == CM_MOUSEENTER) log.push_back("plain enter");
                                    if (m.Msg == CM_MOUSELEAVE) log.push_back("plain leave");
                                    // Every message is then passed on to DefWindowProc.
                                    DefWindowProc(h, m);
                                });
    ASSERT_NE(plain, nullptr);
    for (TPoint p : {TPoint{150, 150}, TPoint{320, 120}, TPoint{150, 150}}) {
        Desktop().MoveMouse(p.X, p.Y);
        Application->ProcessMessages();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"form enter", "form leave", "plain enter", "plain leave", "form enter"}));
    DestroyWindow(plain);
}

} // namespace
} // namespace ctltest
