// TTimer: OnTimer every Interval while Enabled, stopping and restarting through its properties
// (from inside its own handler too), destruction, and its form-file form.
#include "ControlsSupport.h"

using namespace vcl;
using namespace ctltest;

namespace {

// Advances the simulated desktop clock in 10 ms steps and pumps messages after each, so timers
// fire at 10 ms resolution. A wait that is not a multiple of 10 rounds up: 95 runs ten steps.
void Wait(unsigned ms) {
    for (unsigned done = 0; done < ms; done += 10) {
        Desktop().AdvanceClock(10);
        Application->ProcessMessages();
    }
}

} // namespace

TEST_F(ControlsTest, TimerFiresEveryIntervalWhileEnabled) {
    TForm form(nullptr);
    auto* timer = new TTimer(&form);
    int ticks = 0;
    timer->OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, timer);
        ++ticks;
    };
    timer->SetInterval(100);
    Wait(90);
    EXPECT_EQ(ticks, 0);
    Wait(310);
    // 400 ms have passed in all, so ticks fall at 100, 200, 300 and 400.
    EXPECT_EQ(ticks, 4);
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->Running());
    Wait(500);
    EXPECT_EQ(ticks, 4);
    timer->SetEnabled(true); // counts from now
    Wait(90);
    EXPECT_EQ(ticks, 4);
    Wait(10);
    // Counting restarts at re-enabling: nothing after 90 ms, one tick at 100.
    EXPECT_EQ(ticks, 5);
    timer->SetInterval(0); // no interval, no timer
    EXPECT_FALSE(timer->Running());
    Wait(500);
    EXPECT_EQ(ticks, 5);
}

TEST_F(ControlsTest, TimerStoppedOrFreedInsideItsOwnHandler) {
    TForm form(nullptr);
    auto* once = new TTimer(&form);
    auto* freed = new TTimer(&form);
    int onceTicks = 0, freedTicks = 0;
    once->SetInterval(50);
    once->OnTimer = [&](TObject*) {
        ++onceTicks;
        once->SetEnabled(false);
    };
    freed->SetInterval(50);
    freed->OnTimer = [&](TObject*) {
        ++freedTicks;
        // The timer deletes itself from inside its own handler.
        delete freed;
    };
    Wait(500);
    EXPECT_EQ(onceTicks, 1);
    EXPECT_EQ(freedTicks, 1);
    // Only the disabled `once` remains owned by the form, and no timer is left running.
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(TimerCount(), 0);
}

TEST_F(ControlsTest, TimerRoundTripsThroughAFormFileAndRunsOnlyOnceLoaded) {
    const std::string text = "object Form1: TForm\n"
                             "  object Timer1: TTimer\n"
                             "    Enabled = False\n"
                             "    Interval = 250\n"
                             "  end\n"
                             "  object Timer2: TTimer\n"
                             "    Interval = 40\n"
                             "  end\n"
                             "end\n";
    std::unique_ptr<TComponent> form(ReadComponentFromText(text, nullptr));
    auto* t1 = dynamic_cast<TTimer*>(form->FindComponent("Timer1"));
    auto* t2 = dynamic_cast<TTimer*>(form->FindComponent("Timer2"));
    ASSERT_TRUE(t1 && t2);
    EXPECT_FALSE(t1->Running());
    // Timer2 carries no Enabled line, yet it runs after loading, since its default is enabled.
    EXPECT_TRUE(t2->Running());
    EXPECT_EQ(t2->Interval(), 40u);
    // Timer1's False is written, while Timer2's Enabled line stays out, as the expected text
    // shows.
    const std::string written = WriteComponentToText(form.get());
    EXPECT_NE(written.find("  object Timer1: TTimer\n    Enabled = False\n    Interval = 250\n  end\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("  object Timer2: TTimer\n    Interval = 40\n  end\n"), std::string::npos) << written;
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    // Reading the written text back and writing it again must give identical text.
    EXPECT_EQ(WriteComponentToText(again.get()), written);
    // Defaults: enabled, a second.
    TTimer fresh(nullptr);
    EXPECT_TRUE(fresh.Enabled());
    EXPECT_EQ(fresh.Interval(), 1000u);
    EXPECT_EQ(FindClass("TTimer")->Name, "TTimer");
}

TEST_F(ControlsTest, ADesigningTimerNeverRuns) {
    TForm form(nullptr);
    auto* timer = new TTimer(&form);
    SetDesigning(&form, true);
    timer->SetInterval(10);
    // Once the owner is designing, setting an interval does not start the timer.
    EXPECT_FALSE(timer->Running());
}
