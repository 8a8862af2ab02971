/*
 * Builds the gallery's main window and the helpers the sections use on it. BuildMainForm creates
 * an unowned form with a 56-pixel header band, a 64-pixel toolbar band, a 24-pixel status bar
 * holding the status label, and a body that fills the rest. AddGroup stacks captioned panels down
 * that body through nextGroupTop_. ScreenPoint and ScreenRect turn client coordinates into screen
 * ones for scripted input, and MakeGlyph paints 16 x 16 bitmaps.
 */
#include "Gallery.h"

namespace gallery {

using namespace vcl;

// The width is the body's client width less 8 pixels on each side, read at the call. Each call
// moves nextGroupTop_ on by height plus an 8-pixel gap, so groups of 70 and 64 start at 8 and 86,
// and the next one at 158.
TPanel* GalleryForm::AddGroup(const std::string& caption, int height) {
    auto* group = new TPanel(form);
    group->SetParent(body);
    group->SetBevelOuter(bvLowered);
    group->SetBevelInner(bvRaised);
    group->SetBounds(8, nextGroupTop_, body->ClientWidth() - 16, height);
    group->SetAlignment(taLeftJustify);
    group->SetCaption("");
    auto* title = new TLabel(form);
    title->SetParent(group);
    title->SetBounds(8, 4, 10, 10);
    title->Font()->SetStyle(TFontStyles{fsBold});
    title->SetCaption(caption);
    nextGroupTop_ += height + 8;
    return group;
}

TPoint GalleryForm::ScreenPoint(const TControl* control, int x, int y) { return control->ClientToScreen({x, y}); }

TRect GalleryForm::ScreenRect(const TControl* control) {
    const TPoint o = ScreenPoint(control, 0, 0);
    return {o.X, o.Y, o.X + control->Width(), o.Y + control->Height()};
}

void GalleryForm::SetStatus(const std::string& text) { status->SetCaption(text); }

GalleryForm BuildMainForm() {
    GalleryForm g;
    g.form = new TForm(nullptr);
    g.form->SetName("GalleryForm");
    g.form->SetCaption("Component gallery");
    g.form->SetBorderStyle(bsSingle);
    g.form->SetBounds(40, 30, 720, 540);

    g.header = new TPanel(g.form);
    g.header->SetParent(g.form);
    g.header->SetAlign(alTop);
    g.header->SetHeight(56);
    g.header->SetBevelOuter(bvNone);
    g.header->SetCaption("");

    g.toolbar = new TPanel(g.form);
    g.toolbar->SetParent(g.form);
    g.toolbar->SetBounds(0, 56, g.form->ClientWidth(), 64); // below the header: top bands align by Top
    g.toolbar->SetAlign(alTop);
    g.toolbar->SetCaption("");

    auto* statusBar = new TPanel(g.form);
    statusBar->SetParent(g.form);
    statusBar->SetAlign(alBottom);
    statusBar->SetHeight(24);
    statusBar->SetBevelOuter(bvLowered);
    statusBar->SetCaption("");
    // The status bar is kept in no field of g; it is reached as g.status->Parent().
    g.status = new TLabel(g.form);
    g.status->SetParent(statusBar);
    g.status->SetBounds(8, 5, 10, 10);
    g.status->SetCaption("Ready");

    g.body = new TPanel(g.form);
    g.body->SetParent(g.form);
    g.body->SetAlign(alClient);
    g.body->SetBevelOuter(bvNone);
    g.body->SetCaption("");
    return g;
}

std::unique_ptr<TBitmap> MakeGlyph(const std::vector<std::string>& rows,
                                   const std::vector<std::pair<char, TColor>>& legend) {
    // The olive fill comes first, so '.' cells, characters missing from the legend and cells past
    // short or missing rows all stay clOlive.
    auto glyph = std::make_unique<TBitmap>(16, 16);
    glyph->Canvas->Brush->SetColor(clOlive);
    glyph->Canvas->FillRect(Rect(0, 0, 16, 16));
    // Rows and columns past 16 are ignored. If a character appears twice in the legend, the later
    // entry is painted last and wins.
    for (int y = 0; y < 16 && y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < 16 && x < static_cast<int>(rows[y].size()); ++x)
            for (const auto& [ch, colour] : legend)
                if (rows[y][x] == ch) glyph->Canvas->SetPixels(x, y, colour);
    return glyph;
}

} // namespace gallery
