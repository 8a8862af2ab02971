// TKIVExplorerButton: a browser-style toolbar of flat buttons with glyphs, a toggle pair and a
// button with a drop-down menu. The script drives them with real input only (pointer moves,
// presses, keys on the desktop): hover, press, leave while pressed and release outside, toggle the
// pair, choose from the drop-down menu, click "Home" by its accelerator. Then it opens a window
// with one sample button per look and option (pictured) and closes it again.
#include "Kivexplbtn.h"
#include "Kivgradientpanel.h"
#include "Sections.h"

namespace gallery {

using namespace vcl;

namespace {

const std::vector<std::pair<char, TColor>> glyphColours = {
    {'g', clGreen}, {'k', clBlack}, {'b', clNavy}, {'y', clYellow}, {'r', clMaroon}, {'w', clWhite}};

const std::vector<std::string> backGlyph = {
    "................", "................", ".......g........", "......gg........", ".....ggg........",
    "....gggggggggg..", "...ggggggggggg..", "..gggggggggggg..", "...ggggggggggg..", "....gggggggggg..",
    ".....ggg........", "......gg........", ".......g........", "................", "................",
    "................"};
const std::vector<std::string> forwardGlyph = {
    "................", "................", "........g.......", "........gg......", "........ggg.....",
    "..gggggggggg....", "..ggggggggggg...", "..gggggggggggg..", "..ggggggggggg...", "..gggggggggg....",
    "........ggg.....", "........gg......", "........g.......", "................", "................",
    "................"};
const std::vector<std::string> homeGlyph = {
    "................", ".......rr.......", "......rrrr......", ".....rrrrrr.....", "....rrrrrrrr....",
    "...rrrrrrrrrr...", "..rrrrrrrrrrrr..", "...kwwwwwwwwk...", "...kwwwwwwwwk...", "...kwwbbbwwwk...",
    "...kwwbbbwwwk...", "...kwwbbbwwwk...", "...kwwbbbwwwk...", "...kkkkkkkkkk...", "................",
    "................"};
const std::vector<std::string> starGlyph = {
    "................", ".......y........", ".......y........", "......yyy.......", "......yyy.......",
    "yyyyyyyyyyyyyyy.", ".yyyyyyyyyyyyy..", "...yyyyyyyyy....", "....yyyyyyy.....", "....yyyyyyy.....",
    "...yyyy.yyyy....", "...yyy...yyy....", "..yy.......yy...", "..y.........y...", "................",
    "................"};
const std::vector<std::string> boldGlyph = {
    "................", "................", "...kkkkkkkk.....", "....kkk..kkk....", "....kkk..kkk....",
    "....kkk..kkk....", "....kkkkkkk.....", "....kkk..kkk....", "....kkk...kkk...", "....kkk...kkk...",
    "....kkk..kkk....", "...kkkkkkkk.....", "................", "................", "................",
    "................"};
const std::vector<std::string> italicGlyph = {
    "................", "................", "......kkkkk.....", "........kk......", "........kk......",
    ".......kk.......", ".......kk.......", "......kk........", "......kk........", ".....kk.........",
    ".....kk.........", "...kkkkk........", "................", "................", "................",
    "................"};

kiv::TKIVExplorerButton* AddButton(GalleryForm& g, int x, const std::string& caption,
                                   const std::vector<std::string>& glyph, int width = 64) {
    auto* button = new kiv::TKIVExplorerButton(g.form);
    button->SetParent(g.toolbar);
    button->SetBounds(x, 4, width, 56);
    button->SetCaption(caption);
    auto bitmap = MakeGlyph(glyph, glyphColours);
    button->SetBitmap(bitmap.get());
    button->OnClick = [&g, caption](TObject*) { g.SetStatus(caption + " clicked"); };
    return button;
}

// The catalogue window only: every look side by side needs several buttons hot or pressed at once,
// which one pointer cannot do, so the state flags the interaction sets (mouseInside_,
// mainPressed_, dropDownPressed_) are set by hand here. The toolbar's script above uses real input.
class TLookButton : public kiv::TKIVExplorerButton {
public:
    using TKIVExplorerButton::TKIVExplorerButton;
    void ShowLook(bool mouseInside, bool mainPressed, bool dropDownPressed = false) {
        mouseInside_ = mouseInside;
        mainPressed_ = mainPressed;
        dropDownPressed_ = dropDownPressed;
        Invalidate();
    }
};

// A window of sample buttons: the four looks, the two drop-down styles with their marks, the grey
// glyph of boMonoDisplay, a wrapped caption, and transparent buttons over a gradient.
TForm* BuildLooksWindow(TForm* owner) {
    auto* window = new TForm(owner);
    window->SetCaption("Explorer button looks");
    window->SetBounds(70, 150, 660, 222);
    auto* menu = new TPopupMenu(window);
    auto add = [window](TWinControl* parent, int x, int y, const std::string& caption,
                        const std::vector<std::string>& glyph, int width = 76) {
        auto* button = new TLookButton(window);
        button->SetParent(parent);
        button->SetBounds(x, y, width, 56);
        button->SetCaption(caption);
        if (!glyph.empty()) button->SetBitmap(MakeGlyph(glyph, glyphColours).get());
        return button;
    };
    auto* label = [window](int x, int y, const std::string& text) {
        auto* l = new TLabel(window);
        l->SetParent(window);
        l->SetLeft(x);
        l->SetTop(y);
        l->SetCaption(text);
        return l;
    }(12, 8, "Looks");
    (void)label;

    add(window, 12, 28, "At rest", homeGlyph);
    add(window, 96, 28, "Hot", homeGlyph)->ShowLook(true, false);
    add(window, 180, 28, "Pressed", homeGlyph)->ShowLook(true, true);
    TLookButton* down = add(window, 264, 28, "Down", homeGlyph);
    down->SetGroupIndex(7);
    down->SetDown(true);
    add(window, 348, 28, "Disabled", homeGlyph)->SetEnabled(false);
    // boMonoDisplay: the grey image at rest (built when the shading is chosen), colour when hot.
    for (int i = 0; i < 2; ++i) {
        TLookButton* mono = add(window, 460 + 84 * i, 28, i ? "Mono, hot" : "Mono", homeGlyph);
        mono->SetOptions(mono->Options() + kiv::boMonoDisplay);
        mono->SetShadingType(kiv::stLight);
        if (i) mono->ShowLook(true, false);
    }

    [window](int x, int y) {
        auto* l = new TLabel(window);
        l->SetParent(window);
        l->SetLeft(x);
        l->SetTop(y);
        l->SetCaption("Drop-down styles, word wrap, transparency");
    }(12, 96);
    // ddsIExplorer: the mark beside the glyph (pressed as a whole); ddsOffice: an arrow part of its
    // own, at rest and pressed alone.
    TLookButton* explorer = add(window, 12, 116, "Menu", backGlyph);
    explorer->SetDropDown(menu);
    explorer->SetOptions(explorer->Options() + kiv::boPopupMark);
    explorer->ShowLook(true, false);
    TLookButton* office = add(window, 96, 116, "Office", forwardGlyph, 84);
    office->SetDropDownStyle(kiv::ddsOffice);
    office->SetDropDown(menu);
    office->ShowLook(true, false);
    TLookButton* officePressed = add(window, 188, 116, "Arrow", forwardGlyph, 84);
    officePressed->SetDropDownStyle(kiv::ddsOffice);
    officePressed->SetDropDown(menu);
    officePressed->ShowLook(true, false, true);
    TLookButton* wrapped = add(window, 280, 116, "Long caption wraps", {}, 84);
    wrapped->SetOptions(wrapped->Options() + kiv::boWordWrap);
    wrapped->ShowLook(true, false);

    // Transparent buttons show the gradient behind them where their glyph has its key colour.
    auto* gradient = new kiv::TKIVGradientPanel(window);
    gradient->SetParent(window);
    gradient->SetBounds(376, 112, 268, 64);
    gradient->setBcolor(clNavy);
    gradient->setEcolor(clTeal);
    gradient->SetCaption("");
    for (int i = 0; i < 3; ++i) {
        TLookButton* clear = add(gradient, 8 + 86 * i, 4, i == 0 ? "Clear" : i == 1 ? "Clear, hot" : "Pressed", homeGlyph);
        clear->Font()->SetColor(clWhite);
        clear->SetUnselectedFontColor(clWhite);
        clear->SetOptions(clear->Options() + kiv::boTransparent);
        clear->ShowLook(i > 0, i == 2);
    }
    return window;
}

} // namespace

void AddExplorerButtons(GalleryForm& g) {
    kiv::TKIVExplorerButton* back = AddButton(g, 4, "Back", backGlyph);
    AddButton(g, 70, "Forward", forwardGlyph);
    kiv::TKIVExplorerButton* home = AddButton(g, 136, "&Home", homeGlyph);
    home->OnClick = [&g](TObject*) { g.SetStatus("Home clicked (Alt+H)"); };

    auto* menu = new TPopupMenu(g.form);
    for (const char* caption : {"&Gallery home", "&Package list", "&Screenshots"}) {
        auto* item = new TMenuItem(g.form);
        item->SetCaption(caption);
        item->OnClick = [&g, caption](TObject*) { g.SetStatus(std::string("Favourite: ") + StripHotkey(caption)); };
        menu->Items()->Add(item);
    }
    kiv::TKIVExplorerButton* favourites = AddButton(g, 202, "Favourites", starGlyph, 84);
    favourites->SetDropDown(menu);
    favourites->SetOptions(favourites->Options() + kiv::boPopupMark);

    // A toggle pair: one of them stays down.
    kiv::TKIVExplorerButton* bold = AddButton(g, 300, "Bold", boldGlyph, 56);
    kiv::TKIVExplorerButton* italic = AddButton(g, 358, "Italic", italicGlyph, 56);
    for (auto* toggle : {bold, italic}) {
        toggle->SetGroupIndex(1);
        toggle->SetAllowAllUp(true);
    }

    kiv::TKIVExplorerButton* disabled = AddButton(g, 430, "Offline", homeGlyph);
    disabled->SetEnabled(false);

    // Real input only. Points are taken when the step runs, once the form is shown and laid out;
    // each step names the area whose look it changes.
    auto area = [](const TControl* c) { return [c] { return GalleryForm::ScreenRect(c); }; };
    auto moveTo = [](const TControl* c, int x, int y) {
        const TPoint p = GalleryForm::ScreenPoint(c, x, y);
        Desktop().MoveMouse(p.X, p.Y);
    };
    auto clickOn = [](const TControl* c, int x, int y) {
        Desktop().AdvanceClock(1000); // never a double click with the click before
        const TPoint p = GalleryForm::ScreenPoint(c, x, y);
        Desktop().Click(p.X, p.Y);
    };
    TWinControl* statusBar = g.status->Parent();
    g.steps.push_back({"hover-back", [=] { moveTo(back, 30, 28); }, area(back)});
    g.steps.push_back({"press-back", [] { Desktop().PressMouse(mbLeft); }, area(back)});
    // Leaving while pressed shows the rest look; the release out there clicks nothing.
    g.steps.push_back({"leave-back-pressed", [=, &g] { moveTo(g.toolbar, 600, 30); }, area(back)});
    g.steps.push_back({"release-outside-back", [] { Desktop().ReleaseMouse(mbLeft); }, nullptr});
    g.steps.push_back({"toggle-bold", [=] { clickOn(bold, 28, 28); }, area(bold)});
    g.steps.push_back({"toggle-italic", [=] { clickOn(italic, 28, 28); }, area(italic)}); // Bold comes up
    // The drop-down menu: pressed open, pictured while open, an item chosen by its letter.
    g.steps.push_back({"favourites-item-chosen",
                       [=, &g] {
                           moveTo(favourites, 40, 28);
                           Desktop().AdvanceClock(1000);
                           Desktop().PressMouse(mbLeft);
                           auto stage = std::make_shared<int>(0);
                           Application->OnIdle = [&g, stage](TObject*, bool&) {
                               if (OpenMenuCount() == 0 || (*stage)++ != 0) return;
                               g.snapshot("favourites-menu");
                               Desktop().PressKey('P');
                               Desktop().ReleaseKey('P');
                           };
                           Application->ProcessMessages();
                           Application->OnIdle.Clear();
                           Desktop().ReleaseMouse(mbLeft); // swallowed: the menu had the press
                       },
                       area(statusBar)});
    // The accelerator: a full click on Home with the pointer elsewhere.
    g.steps.push_back({"accelerator-home",
                       [=, &g] {
                           moveTo(g.toolbar, 600, 30);
                           Desktop().PressKey('H', TShiftState{ssAlt});
                           Desktop().ReleaseKey('H');
                       },
                       area(statusBar)});
    g.steps.push_back({"mouse-away", [] { Desktop().MoveMouse(5, 590); }, nullptr});

    // Every look side by side in a window of its own, pictured, then closed.
    auto looks = std::make_shared<TForm*>(nullptr);
    g.steps.push_back({"explorer-button-looks", [&g, looks] {
                           *looks = BuildLooksWindow(g.form);
                           (*looks)->Show();
                       }});
    g.steps.push_back({"explorer-button-looks-closed", [looks] {
                           delete *looks;
                           *looks = nullptr;
                       }});
}

} // namespace gallery
