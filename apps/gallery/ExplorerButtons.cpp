// TKIVExplorerButton: a browser-style toolbar of flat buttons with glyphs, a toggle pair and a
// button with a drop-down mark. The script hovers over, presses and releases "Back".
#include "Kivexplbtn.h"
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

} // namespace

void AddExplorerButtons(GalleryForm& g) {
    kiv::TKIVExplorerButton* back = AddButton(g, 4, "Back", backGlyph);
    AddButton(g, 70, "Forward", forwardGlyph);
    AddButton(g, 136, "Home", homeGlyph);

    auto* menu = new TPopupMenu(g.form);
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

    // Points are taken when the step runs, once the form is shown and laid out.
    g.steps.push_back({"hover-back", [back] {
                           const TPoint p = GalleryForm::ScreenPoint(back, 30, 28);
                           Desktop().MoveMouse(p.X, p.Y);
                       }});
    g.steps.push_back({"press-back", [] { Desktop().PressMouse(mbLeft); }});
    g.steps.push_back({"release-back", [] { Desktop().ReleaseMouse(mbLeft); }});
    g.steps.push_back({"toggle-bold", [bold] {
                           const TPoint p = GalleryForm::ScreenPoint(bold, 28, 28);
                           Desktop().Click(p.X, p.Y);
                       }});
    g.steps.push_back({"mouse-away", [] { Desktop().MoveMouse(5, 590); }});
}

} // namespace gallery
