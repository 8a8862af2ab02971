// Format flags of DrawText, with their classic values. LayoutText and the canvas take them.
#pragma once

namespace vcl {

// DT_TOP and DT_LEFT are zero. A format without DT_CENTER or DT_RIGHT is therefore left aligned,
// and one without DT_VCENTER or DT_BOTTOM is top aligned. Testing either flag with & is always
// false.
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
// With DT_TABSTOP, LayoutText reads the tab distance from bits 8-15 of the format and then clears
// them. The flags 0x100 through 0x8000 are lost in that case. For example, DT_TABSTOP |
// DT_EXPANDTABS | (4 << 8) gives tab stops of 4 average character widths.
constexpr unsigned DT_TABSTOP = 0x80;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_EXTERNALLEADING = 0x200;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_INTERNAL = 0x1000;
constexpr unsigned DT_EDITCONTROL = 0x2000;
constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
constexpr unsigned DT_MODIFYSTRING = 0x10000;
constexpr unsigned DT_RTLREADING = 0x20000;
constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;
constexpr unsigned DT_HIDEPREFIX = 0x100000;
constexpr unsigned DT_PREFIXONLY = 0x200000;

} // namespace vcl
