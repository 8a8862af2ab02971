// A form with a popup menu on the headless desktop, items that log their clicks, and the screen
// positions of menu lines, so that tests can queue the input that drives an open menu.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <vcl/vcl.h>

namespace menutest {

using namespace vcl;

constexpr UINT WM_RUNSTEP = WM_USER + 1;

struct MenuFixture : ::testing::Test {
    void SetUp() override {
        Application->Reset();
        Desktop().SetScreenSize(800, 600);
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(50, 50, 400, 300);
        form->Show();
        Application->ProcessMessages();
        menu = new TPopupMenu(form.get());
    }
    void TearDown() override {
        form.reset();
        if (helper) DestroyWindow(helper);
        Application->Reset();
    }

    // An item under `parent` (the menu's root when null), owned by the form; its click is logged
    // by caption together with whether any menu window was still open at that moment.
    TMenuItem* Add(const std::string& caption, TMenuItem* parent = nullptr) {
        auto* item = new TMenuItem(form.get());
        item->SetCaption(caption);
        item->OnClick = [this, item](TObject* sender) {
            EXPECT_EQ(sender, item);
            log.push_back(StripHotkey(item->Caption()));
            if (OpenMenuCount() != 0) log.push_back("(menu still open)");
        };
        (parent ? parent : menu->Items())->Add(item);
        return item;
    }

    // The screen centre of a line of the menu of `parent` whose window's top-left corner is `at`.
    static TPoint LineCentre(const TMenuItem* parent, int line, TPoint at) {
        const TMenuLayout layout = LayoutMenu(parent);
        const TRect& r = layout.Lines.at(static_cast<size_t>(line)).Rect;
        return {at.X + (r.Left + r.Right) / 2, at.Y + (r.Top + r.Bottom) / 2};
    }
    // Where the submenu of a line of a menu at `at` opens.
    static TPoint SubmenuOrigin(const TMenuItem* parent, int line, TPoint at) {
        const TMenuLayout layout = LayoutMenu(parent);
        const TRect& r = layout.Lines.at(static_cast<size_t>(line)).Rect;
        const TRect window = Rect(at.X, at.Y, at.X + layout.Size.cx, at.Y + layout.Size.cy);
        const TMenuItem* item = layout.Lines.at(static_cast<size_t>(line)).Item;
        return PlaceSubmenu(LayoutMenu(item).Size, window, Rect(at.X + r.Left, at.Y + r.Top, at.X + r.Right, at.Y + r.Bottom),
                            {800, 600});
    }

    // A key press posted to the form, for a step inside the menu's loop.
    void PostKey(WORD vk) { PostMessage(form->Handle(), WM_KEYDOWN, vk, 0); }

    void Key(WORD vk) {
        Desktop().PressKey(vk);
        Desktop().ReleaseKey(vk);
    }

    // Runs `steps` one after another from inside the open menu's loop: each is a message posted to
    // a helper window once the one before has run, so messages a step posts come before the next
    // step, and all of them before any input that is queued.
    void RunInsideMenu(std::vector<std::function<void()>> steps) {
        steps_ = std::move(steps);
        if (!helper) {
            helper = CreateWindowEx(0, "VclWindow", "", WS_POPUP, 0, 0, 1, 1, nullptr, [this](HWND h, TMessage& m) {
                if (m.Msg == WM_RUNSTEP) {
                    const size_t i = static_cast<size_t>(m.WParam);
                    auto step = steps_.at(i);
                    step();
                    if (i + 1 < steps_.size()) PostMessage(h, WM_RUNSTEP, i + 1, 0);
                    return;
                }
                DefWindowProc(h, m);
            });
        }
        menu->OnPopup = [this](TObject*) {
            if (!steps_.empty()) PostMessage(helper, WM_RUNSTEP, 0, 0);
        };
    }

    // The window rectangle of an open menu level, with its pending painting done.
    static TRect OpenMenuRect(int level) {
        HWND w = OpenMenuWindow(level);
        TRect r;
        if (!w || !GetWindowRect(w, r)) return {};
        UpdateWindow(w);
        return r;
    }

    std::unique_ptr<TForm> form;
    TPopupMenu* menu = nullptr;
    std::vector<std::string> log;
    HWND helper = nullptr;
    std::vector<std::function<void()>> steps_;
};

} // namespace menutest
