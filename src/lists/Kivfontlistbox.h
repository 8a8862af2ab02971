// Unit Kivfontlistbox: the list box of installed fonts (TKIVFontListBox), package kiv_fontlistbox.
#pragma once

#include <memory>
#include <string>

#include <vcl/vcl.h>

#include "controls/ListBox.h"
#include "packages/UnitInit.h"

namespace kiv {

/// The most bytes a face name of a font description carries: the classic 32-character field less
/// its terminating zero. Longer entry texts are cut to it (see LimitFaceName).
constexpr size_t FaceNameCapacity = 31;
/// The face name a font description gets for an entry text: the text itself, or, when it is longer
/// than FaceNameCapacity bytes, its longest start of whole UTF-8 characters that fits.
std::string LimitFaceName(const std::string& text);

/// A list box that lists the machine's installed fonts, sorted by name, and fills itself: when its
/// window is created and on every assignment to TTonly or UseItemFont. Each TrueType entry carries
/// a mark of two overlapping letters T in a 16-pixel gutter left of its name; TTonly keeps only
/// TrueType faces, UseItemFont draws each entry in its own face.
class TKIVFontListBox : public vcl::TCustomListBox {
    VCL_CLASS(TKIVFontListBox, vcl::TCustomListBox)
public:
    /// Creates the list box: sorted, owner-drawn with 16-pixel entries, with a 12 x 12 mark bitmap.
    explicit TKIVFontListBox(vcl::TComponent* AOwner);
    /// Frees the mark bitmap and the measuring canvas before the window goes.
    ~TKIVFontListBox() override;

    /// Whether only TrueType faces are listed (default false).
    bool TTonly() const { return FTTonly; }
    /// Refills the list on every assignment (also of the current value); with True the TrueType
    /// filter runs after the fill.
    void SetTTOnly(bool Value);
    /// Whether each entry is drawn in its own face (default false).
    bool UseItemFont() const { return FUseItemFont; }
    /// Stores the value, then refills (and filters) through SetTTOnly(TTonly()).
    void SetUseItemFont(bool Value);

    /// Whether the font the system selects for entry Index's face name is a TrueType font: a font
    /// made from the description (height 10, width 10, weight 400) is selected into the list box's
    /// own device context and the TMPF_TRUETYPE bit of its text metrics read. Nothing is cached.
    bool IsTrueType(int Index);
    /// Renders the TrueType mark into the 12 x 12 mark bitmap on a background of Color.
    void DrawTT(vcl::TColor Color);
    /// The mark bitmap as DrawTT left it.
    vcl::TBitmap* MarkBitmap() const { return FMarkBitmap.get(); }

protected:
    /// Creates the window, then fills the list with the installed fonts.
    void CreateWnd() override;
    /// Draws entry Index: the TrueType mark in the gutter when it applies, then the name 16 pixels in (in its own face with UseItemFont).
    void DrawItem(int Index, const vcl::TRect& Rect, vcl::TOwnerDrawState State) override;

private:
    /// Replaces the list with the installed font names less "Default" and selects the first;
    /// `clearFirst` empties the list before the copy (the copy replaces it either way).
    void FontFill(bool clearFirst);
    /// Deletes every entry that IsTrueType answers False for.
    void TrueTypeFilter();
    /// A letter T with its top-left corner at (a, b) in the pen colour, on the mark bitmap.
    void DrawLetterT(int a, int b, vcl::TColor c);

    std::unique_ptr<vcl::TBitmap> FMarkBitmap;
    std::unique_ptr<vcl::TControlCanvas> FMeasureCanvas;
    bool FTTonly = false;
    bool FUseItemFont = false;
};

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivfontlistbox {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kivfontlistbox
