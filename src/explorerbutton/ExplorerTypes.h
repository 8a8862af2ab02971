// The enumerations of the explorer button, with their form-file value names.
#pragma once

#include <vcl/vcl.h>

namespace kiv {

/// Where the glyph sits relative to the caption.
enum TKIVExplorerButtonLayout { blBitmapTop, /**< glyph above the caption (default) */ blBitmapBottom, /**< glyph below the caption */ blBitmapLeft, /**< glyph left of the caption */ blBitmapRight /**< glyph right of the caption */ };
VCL_ENUM_TYPE(TKIVExplorerButtonLayout, "blBitmapTop", "blBitmapBottom", "blBitmapLeft", "blBitmapRight")

/// The option switches of the button.
enum TKIVExplorerButtonOption {
    boMonoDisplay,     ///< grey (or no-focus) glyph while the mouse is elsewhere
    boIconOnly,        ///< no caption; the caption becomes the hint
    boPopupMark,       ///< drop-down mark beside the contents (whole-button drop-down)
    boShowBevel,       ///< the bevel outline is drawn at all
    boShowDownPattern, ///< a down button's face gets the checker pattern
    boTransparent,     ///< paints over a capture of what lies behind it
    boWordWrap,        ///< the caption wraps
    boNoDepress,       ///< pressed contents do not move by one pixel
};
VCL_ENUM_TYPE(TKIVExplorerButtonOption, "boMonoDisplay", "boIconOnly", "boPopupMark", "boShowBevel",
              "boShowDownPattern", "boTransparent", "boWordWrap", "boNoDepress")
/// A set of options, held in one byte.
using TKIVExplorerButtonOptions = vcl::TSet<TKIVExplorerButtonOption>;

/// How dark the grey image of the glyph is.
enum TKIVExplorerButtonShadingType { stLight, /**< the lightest grey image */ stMedium, /**< a medium grey image (default) */ stDark /**< the darkest grey image */ };
VCL_ENUM_TYPE(TKIVExplorerButtonShadingType, "stLight", "stMedium", "stDark")

/// ddsIExplorer: the whole button drops down; ddsOffice: an arrow part at the right edge does.
enum TKIVExplorerButtonDropDownStyle { ddsIExplorer, /**< the whole button drops down (default) */ ddsOffice /**< an 11-pixel arrow part at the right edge drops down */ };
VCL_ENUM_TYPE(TKIVExplorerButtonDropDownStyle, "ddsIExplorer", "ddsOffice")

/// The size presets of the button.
enum TKIVExplorerButtonButtonSize { bsCustom, /**< CustomWidth by CustomHeight (default) */ bsSmall, /**< SmallWidth by SmallHeight, a 16-pixel glyph slot */ bsLarge /**< LargeWidth by LargeHeight, a 32-pixel glyph slot */ };
VCL_ENUM_TYPE(TKIVExplorerButtonButtonSize, "bsCustom", "bsSmall", "bsLarge")

} // namespace kiv
