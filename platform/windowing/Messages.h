// Message numbers and the constants that travel with them, with their classic values, and typed
// views that read a TMessage the way the class library's message records do.
#pragma once

#include <cstdint>

#include "core/Dispatch.h"
#include "windowing/Types.h"

namespace vcl {

// ---- Window messages ----
constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
               WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
               WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E,
               WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUERYENDSESSION = 0x0011, WM_QUIT = 0x0012,
               WM_QUERYOPEN = 0x0013, WM_ERASEBKGND = 0x0014, WM_SYSCOLORCHANGE = 0x0015,
               WM_ENDSESSION = 0x0016, WM_SHOWWINDOW = 0x0018, WM_SETTINGCHANGE = 0x001A,
               WM_WININICHANGE = 0x001A, WM_ACTIVATEAPP = 0x001C, WM_FONTCHANGE = 0x001D,
               WM_TIMECHANGE = 0x001E, WM_CANCELMODE = 0x001F, WM_SETCURSOR = 0x0020,
               WM_MOUSEACTIVATE = 0x0021, WM_CHILDACTIVATE = 0x0022, WM_GETMINMAXINFO = 0x0024,
               WM_NEXTDLGCTL = 0x0028, WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C, WM_DELETEITEM = 0x002D,
               WM_SETFONT = 0x0030, WM_GETFONT = 0x0031, WM_WINDOWPOSCHANGING = 0x0046,
               WM_WINDOWPOSCHANGED = 0x0047, WM_NOTIFY = 0x004E, WM_HELP = 0x0053, WM_CONTEXTMENU = 0x007B,
               WM_STYLECHANGING = 0x007C, WM_STYLECHANGED = 0x007D, WM_GETICON = 0x007F, WM_SETICON = 0x0080,
               WM_NCCREATE = 0x0081, WM_NCDESTROY = 0x0082, WM_NCCALCSIZE = 0x0083, WM_NCHITTEST = 0x0084,
               WM_NCPAINT = 0x0085, WM_NCACTIVATE = 0x0086, WM_GETDLGCODE = 0x0087, WM_NCMOUSEMOVE = 0x00A0,
               WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONUP = 0x00A2, WM_NCLBUTTONDBLCLK = 0x00A3,
               WM_NCRBUTTONDOWN = 0x00A4, WM_NCRBUTTONUP = 0x00A5, WM_NCRBUTTONDBLCLK = 0x00A6,
               WM_NCMBUTTONDOWN = 0x00A7, WM_NCMBUTTONUP = 0x00A8, WM_NCMBUTTONDBLCLK = 0x00A9,
               WM_KEYFIRST = 0x0100, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102,
               WM_DEADCHAR = 0x0103, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106,
               WM_SYSDEADCHAR = 0x0107, WM_KEYLAST = 0x0108, WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111,
               WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115,
               WM_INITMENU = 0x0116, WM_INITMENUPOPUP = 0x0117, WM_MENUSELECT = 0x011F, WM_MENUCHAR = 0x0120,
               WM_ENTERIDLE = 0x0121, WM_CTLCOLORMSGBOX = 0x0132, WM_CTLCOLOREDIT = 0x0133,
               WM_CTLCOLORLISTBOX = 0x0134, WM_CTLCOLORBTN = 0x0135, WM_CTLCOLORDLG = 0x0136,
               WM_CTLCOLORSCROLLBAR = 0x0137, WM_CTLCOLORSTATIC = 0x0138, WM_MOUSEFIRST = 0x0200,
               WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
               WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206,
               WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209,
               WM_MOUSEWHEEL = 0x020A, WM_MOUSELAST = 0x020A, WM_PARENTNOTIFY = 0x0210,
               WM_ENTERMENULOOP = 0x0211, WM_EXITMENULOOP = 0x0212, WM_SIZING = 0x0214,
               WM_CAPTURECHANGED = 0x0215, WM_MOVING = 0x0216, WM_MDICREATE = 0x0220, WM_MDIDESTROY = 0x0221,
               WM_MDIACTIVATE = 0x0222, WM_MDIRESTORE = 0x0223, WM_MDINEXT = 0x0224, WM_MDIMAXIMIZE = 0x0225,
               WM_ENTERSIZEMOVE = 0x0231, WM_EXITSIZEMOVE = 0x0232, WM_DROPFILES = 0x0233,
               WM_MOUSEHOVER = 0x02A1, WM_MOUSELEAVE = 0x02A3, WM_CUT = 0x0300, WM_COPY = 0x0301,
               WM_PASTE = 0x0302, WM_CLEAR = 0x0303, WM_UNDO = 0x0304, WM_USER = 0x0400, WM_APP = 0x8000;

// ---- Component messages of the class library ----
constexpr UINT CM_BASE = 0xB000;
// Each component message is CM_BASE plus its position in this list, so CM_MOUSEWHEEL is 0xB000 +
// 67 = 0xB043; the whole block sits above WM_APP and below CN_BASE, away from every WM_ number
// listed here. Inserting a name in the middle would shift every later value.
constexpr UINT CM_ACTIVATE = CM_BASE + 0, CM_DEACTIVATE = CM_BASE + 1, CM_GOTFOCUS = CM_BASE + 2,
               CM_LOSTFOCUS = CM_BASE + 3, CM_CANCELMODE = CM_BASE + 4, CM_DIALOGKEY = CM_BASE + 5,
               CM_DIALOGCHAR = CM_BASE + 6, CM_FOCUSCHANGED = CM_BASE + 7, CM_PARENTFONTCHANGED = CM_BASE + 8,
               CM_PARENTCOLORCHANGED = CM_BASE + 9, CM_HITTEST = CM_BASE + 10, CM_VISIBLECHANGED = CM_BASE + 11,
               CM_ENABLEDCHANGED = CM_BASE + 12, CM_COLORCHANGED = CM_BASE + 13, CM_FONTCHANGED = CM_BASE + 14,
               CM_CURSORCHANGED = CM_BASE + 15, CM_CTL3DCHANGED = CM_BASE + 16,
               CM_PARENTCTL3DCHANGED = CM_BASE + 17, CM_TEXTCHANGED = CM_BASE + 18,
               CM_MOUSEENTER = CM_BASE + 19, CM_MOUSELEAVE = CM_BASE + 20, CM_MENUCHANGED = CM_BASE + 21,
               CM_APPKEYDOWN = CM_BASE + 22, CM_APPSYSCOMMAND = CM_BASE + 23, CM_BUTTONPRESSED = CM_BASE + 24,
               CM_SHOWINGCHANGED = CM_BASE + 25, CM_ENTER = CM_BASE + 26, CM_EXIT = CM_BASE + 27,
               CM_DESIGNHITTEST = CM_BASE + 28, CM_ICONCHANGED = CM_BASE + 29, CM_WANTSPECIALKEY = CM_BASE + 30,
               CM_INVOKEHELP = CM_BASE + 31, CM_WINDOWHOOK = CM_BASE + 32, CM_RELEASE = CM_BASE + 33,
               CM_SHOWHINTCHANGED = CM_BASE + 34, CM_PARENTSHOWHINTCHANGED = CM_BASE + 35,
               CM_SYSCOLORCHANGE = CM_BASE + 36, CM_WININICHANGE = CM_BASE + 37, CM_FONTCHANGE = CM_BASE + 38,
               CM_TIMECHANGE = CM_BASE + 39, CM_TABSTOPCHANGED = CM_BASE + 40, CM_UIACTIVATE = CM_BASE + 41,
               CM_UIDEACTIVATE = CM_BASE + 42, CM_DOCWINDOWACTIVATE = CM_BASE + 43,
               CM_CONTROLLISTCHANGE = CM_BASE + 44, CM_GETDATALINK = CM_BASE + 45, CM_CHILDKEY = CM_BASE + 46,
               CM_DRAG = CM_BASE + 47, CM_HINTSHOW = CM_BASE + 48, CM_DIALOGHANDLE = CM_BASE + 49,
               CM_ISTOOLCONTROL = CM_BASE + 50, CM_RECREATEWND = CM_BASE + 51, CM_INVALIDATE = CM_BASE + 52,
               CM_SYSFONTCHANGED = CM_BASE + 53, CM_CONTROLCHANGE = CM_BASE + 54, CM_CHANGED = CM_BASE + 55,
               CM_DOCKCLIENT = CM_BASE + 56, CM_UNDOCKCLIENT = CM_BASE + 57, CM_FLOAT = CM_BASE + 58,
               CM_BORDERCHANGED = CM_BASE + 59, CM_BIDIMODECHANGED = CM_BASE + 60,
               CM_PARENTBIDIMODECHANGED = CM_BASE + 61, CM_ALLCHILDRENFLIPPED = CM_BASE + 62,
               CM_ACTIONUPDATE = CM_BASE + 63, CM_ACTIONEXECUTE = CM_BASE + 64, CM_HINTSHOWPAUSE = CM_BASE + 65,
               CM_DOCKNOTIFICATION = CM_BASE + 66, CM_MOUSEWHEEL = CM_BASE + 67;

// Notifications reflected back to the control that caused them.
constexpr UINT CN_BASE = 0xBC00;
// A reflected notification is CN_BASE plus the number of the message it reflects, so CN_COMMAND is
// 0xBC00 + 0x0111 = 0xBD11 and subtracting CN_BASE gives WM_COMMAND back; the three with literal
// offsets reflect numbers that have no WM_ name here. The highest, CN_CTLCOLORSTATIC at 0xBD38,
// stays clear of the CM_ block.
constexpr UINT CN_CHARTOITEM = CN_BASE + 0x002F, CN_COMMAND = CN_BASE + WM_COMMAND,
               CN_COMPAREITEM = CN_BASE + 0x0039, CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN,
               CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG, CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT,
               CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX, CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX,
               CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR,
               CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC, CN_DELETEITEM = CN_BASE + WM_DELETEITEM,
               CN_DRAWITEM = CN_BASE + WM_DRAWITEM, CN_HSCROLL = CN_BASE + WM_HSCROLL,
               CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM, CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY,
               CN_VKEYTOITEM = CN_BASE + 0x002E, CN_VSCROLL = CN_BASE + WM_VSCROLL, CN_KEYDOWN = CN_BASE + WM_KEYDOWN,
               CN_KEYUP = CN_BASE + WM_KEYUP, CN_CHAR = CN_BASE + WM_CHAR, CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN,
               CN_SYSCHAR = CN_BASE + WM_SYSCHAR, CN_NOTIFY = CN_BASE + WM_NOTIFY;

// ---- Button, combo box, list box and edit messages ----
constexpr UINT BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_GETSTATE = 0x00F2, BM_SETSTATE = 0x00F3,
               BM_SETSTYLE = 0x00F4, BM_CLICK = 0x00F5, BM_GETIMAGE = 0x00F6, BM_SETIMAGE = 0x00F7;
// Button notification codes; in a WM_COMMAND they are read from the high word of wParam, which
// TWMCommand exposes as NotifyCode.
constexpr UINT BN_CLICKED = 0, BN_PAINT = 1, BN_DOUBLECLICKED = 5;
// Unchecked, checked and indeterminate exclude each other, while BST_PUSHED and BST_FOCUS are
// single bits that combine with a check state: BST_CHECKED | BST_PUSHED is 5.
constexpr int BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2, BST_PUSHED = 4, BST_FOCUS = 8;

// The combo box messages run without a gap from 0x0140 to 0x0158, one number per name.
constexpr UINT CB_GETEDITSEL = 0x0140, CB_LIMITTEXT = 0x0141, CB_SETEDITSEL = 0x0142, CB_ADDSTRING = 0x0143,
               CB_DELETESTRING = 0x0144, CB_DIR = 0x0145, CB_GETCOUNT = 0x0146, CB_GETCURSEL = 0x0147,
               CB_GETLBTEXT = 0x0148, CB_GETLBTEXTLEN = 0x0149, CB_INSERTSTRING = 0x014A,
               CB_RESETCONTENT = 0x014B, CB_FINDSTRING = 0x014C, CB_SELECTSTRING = 0x014D, CB_SETCURSEL = 0x014E,
               CB_SHOWDROPDOWN = 0x014F, CB_GETITEMDATA = 0x0150, CB_SETITEMDATA = 0x0151,
               CB_GETDROPPEDCONTROLRECT = 0x0152, CB_SETITEMHEIGHT = 0x0153, CB_GETITEMHEIGHT = 0x0154,
               CB_SETEXTENDEDUI = 0x0155, CB_GETEXTENDEDUI = 0x0156, CB_GETDROPPEDSTATE = 0x0157,
               CB_FINDSTRINGEXACT = 0x0158;
// These answers are negative ints, so an LRESULT reply must be compared as a signed value for
// CB_ERR (-1) and CB_ERRSPACE (-2) to match.
constexpr int CB_OKAY = 0, CB_ERR = -1, CB_ERRSPACE = -2;
// CBN_ERRSPACE is -1 cast to UINT, that is 0xFFFFFFFF; TWMCommand's NotifyCode keeps only 16 bits
// and would read that code as 0xFFFF, which does not equal this constant.
constexpr UINT CBN_ERRSPACE = static_cast<UINT>(-1), CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3,
               CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5, CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7, CBN_CLOSEUP = 8,
               CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10;

// Only part of the list box range is named; numbers in the gaps, such as 0x0183 or 0x018D, have no
// constant here.
constexpr UINT LB_ADDSTRING = 0x0180, LB_INSERTSTRING = 0x0181, LB_DELETESTRING = 0x0182,
               LB_RESETCONTENT = 0x0184, LB_SETSEL = 0x0185, LB_SETCURSEL = 0x0186, LB_GETSEL = 0x0187,
               LB_GETCURSEL = 0x0188, LB_GETTEXT = 0x0189, LB_GETTEXTLEN = 0x018A, LB_GETCOUNT = 0x018B,
               LB_SELECTSTRING = 0x018C, LB_GETTOPINDEX = 0x018E, LB_FINDSTRING = 0x018F,
               LB_SETTOPINDEX = 0x0197, LB_GETITEMRECT = 0x0198, LB_GETITEMDATA = 0x0199,
               LB_SETITEMDATA = 0x019A, LB_SETITEMHEIGHT = 0x01A0, LB_GETITEMHEIGHT = 0x01A1,
               LB_FINDSTRINGEXACT = 0x01A2;
// LB_ERR is -1 as an int, matched against a signed reply as with CB_ERR.
constexpr int LB_OKAY = 0, LB_ERR = -1;

// A small set of edit control messages; their numbers sit below the button messages at 0x00F0 and
// do not overlap the combo or list box ranges.
constexpr UINT EM_GETSEL = 0x00B0, EM_SETSEL = 0x00B1, EM_GETRECT = 0x00B2, EM_REPLACESEL = 0x00C2,
               EM_LIMITTEXT = 0x00C5, EM_SETREADONLY = 0x00CF;

// ---- System commands (WM_SYSCOMMAND wParam; compare wParam & 0xFFF0) ----
constexpr UINT SC_SIZE = 0xF000, SC_SEPARATOR = 0xF00F, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020,
               SC_MAXIMIZE = 0xF030, SC_NEXTWINDOW = 0xF040, SC_PREVWINDOW = 0xF050, SC_CLOSE = 0xF060,
               SC_VSCROLL = 0xF070, SC_HSCROLL = 0xF080, SC_MOUSEMENU = 0xF090, SC_KEYMENU = 0xF100,
               SC_ARRANGE = 0xF110, SC_RESTORE = 0xF120, SC_TASKLIST = 0xF130, SC_SCREENSAVE = 0xF140,
               SC_HOTKEY = 0xF150, SC_DEFAULT = 0xF160, SC_MONITORPOWER = 0xF170, SC_CONTEXTHELP = 0xF180;

// ---- Hit-test codes (WM_NCHITTEST results) ----
constexpr int HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3,
              HTGROWBOX = 4, HTSIZE = 4, HTMENU = 5, HTHSCROLL = 6, HTVSCROLL = 7, HTMINBUTTON = 8,
              HTREDUCE = 8, HTMAXBUTTON = 9, HTZOOM = 9, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13,
              HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18,
              HTCLOSE = 20, HTHELP = 21;

// ---- Window styles ----
constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000,
                WS_CLIPSIBLINGS = 0x04000000, WS_CLIPCHILDREN = 0x02000000, WS_MAXIMIZE = 0x01000000,
                WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000,
                WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000,
                WS_THICKFRAME = 0x00040000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
                WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000, WS_SIZEBOX = WS_THICKFRAME,
                WS_OVERLAPPEDWINDOW =
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
// Each extended style is a single bit, combined with | and tested with &; NextActivatable reads
// WS_EX_NOACTIVATE to pass over a top-level window when choosing the next one to activate.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001, WS_EX_NOPARENTNOTIFY = 0x00000004, WS_EX_TOPMOST = 0x00000008,
                WS_EX_ACCEPTFILES = 0x00000010, WS_EX_TRANSPARENT = 0x00000020, WS_EX_MDICHILD = 0x00000040,
                WS_EX_TOOLWINDOW = 0x00000080, WS_EX_WINDOWEDGE = 0x00000100, WS_EX_CLIENTEDGE = 0x00000200,
                WS_EX_CONTEXTHELP = 0x00000400, WS_EX_RIGHT = 0x00001000, WS_EX_CONTROLPARENT = 0x00010000,
                WS_EX_STATICEDGE = 0x00020000, WS_EX_APPWINDOW = 0x00040000, WS_EX_LAYERED = 0x00080000,
                WS_EX_NOACTIVATE = 0x08000000;

// Button styles: the low four bits are the button type.
constexpr DWORD BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3,
                BS_RADIOBUTTON = 0x4, BS_3STATE = 0x5, BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7,
                BS_USERBUTTON = 0x8, BS_AUTORADIOBUTTON = 0x9, BS_PUSHBOX = 0xA, BS_OWNERDRAW = 0xB,
                BS_TYPEMASK = 0xF, BS_LEFTTEXT = 0x20, BS_MULTILINE = 0x2000, BS_FLAT = 0x8000;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008, CS_OWNDC = 0x0020,
               CS_CLASSDC = 0x0040, CS_PARENTDC = 0x0080, CS_NOCLOSE = 0x0200, CS_SAVEBITS = 0x0800;

// GetWindowLong / SetWindowLong indices.
constexpr int GWL_WNDPROC = -4, GWL_HINSTANCE = -6, GWL_HWNDPARENT = -8, GWL_ID = -12, GWL_STYLE = -16,
              GWL_EXSTYLE = -20, GWL_USERDATA = -21;

// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOREDRAW = 0x0008,
               SWP_NOACTIVATE = 0x0010, SWP_FRAMECHANGED = 0x0020, SWP_SHOWWINDOW = 0x0040,
               SWP_HIDEWINDOW = 0x0080, SWP_NOCOPYBITS = 0x0100, SWP_NOOWNERZORDER = 0x0200;
// HWND_TOP has the value 0, the same as a null HWND, so passing null where an insert-after window
// is expected means the top.
inline const HWND HWND_TOP = HwndFromValue(0);
// HWND_BOTTOM is the value 1, which never names a window in a call that takes these markers.
inline const HWND HWND_BOTTOM = HwndFromValue(1);
// -1 as uintptr_t sets every bit; HWND_THREADONLY below has the same value, so which meaning
// applies depends on the call it is passed to.
inline const HWND HWND_TOPMOST = HwndFromValue(static_cast<uintptr_t>(-1));
// -2 sets every bit but the lowest, keeping it distinct from HWND_TOPMOST.
inline const HWND HWND_NOTOPMOST = HwndFromValue(static_cast<uintptr_t>(-2));
// PeekMessage's window filter for thread messages only.
inline const HWND HWND_THREADONLY = HwndFromValue(static_cast<uintptr_t>(-1));

// ShowWindow.
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
              SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7,
              SW_SHOWNA = 8, SW_RESTORE = 9, SW_SHOWDEFAULT = 10;
// WM_SIZE types.
constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

// Mouse key flags (wParam of mouse messages).
constexpr WPARAM MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008,
                 MK_MBUTTON = 0x0010;
// WM_ACTIVATE states.
constexpr WORD WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
// WM_MOUSEACTIVATE answers.
constexpr LRESULT MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3, MA_NOACTIVATEANDEAT = 4;

// PeekMessage.
constexpr UINT PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001, PM_NOYIELD = 0x0002;

// RedrawWindow.
constexpr UINT RDW_INVALIDATE = 0x0001, RDW_INTERNALPAINT = 0x0002, RDW_ERASE = 0x0004, RDW_VALIDATE = 0x0008,
               RDW_NOINTERNALPAINT = 0x0010, RDW_NOERASE = 0x0020, RDW_NOCHILDREN = 0x0040,
               RDW_ALLCHILDREN = 0x0080, RDW_UPDATENOW = 0x0100, RDW_ERASENOW = 0x0200, RDW_FRAME = 0x0400,
               RDW_NOFRAME = 0x0800;

// Menus.
constexpr UINT MF_BYCOMMAND = 0x0000, MF_BYPOSITION = 0x0400, MF_STRING = 0x0000, MF_SEPARATOR = 0x0800,
               MF_ENABLED = 0x0000, MF_GRAYED = 0x0001, MF_DISABLED = 0x0002, MF_CHECKED = 0x0008,
               MF_POPUP = 0x0010, MF_DEFAULT = 0x1000;

// Message boxes.
constexpr UINT MB_OK = 0x0000, MB_OKCANCEL = 0x0001, MB_ABORTRETRYIGNORE = 0x0002, MB_YESNOCANCEL = 0x0003,
               MB_YESNO = 0x0004, MB_RETRYCANCEL = 0x0005, MB_TYPEMASK = 0x000F, MB_ICONHAND = 0x0010,
               MB_ICONERROR = 0x0010, MB_ICONSTOP = 0x0010, MB_ICONQUESTION = 0x0020,
               MB_ICONEXCLAMATION = 0x0030, MB_ICONWARNING = 0x0030, MB_ICONASTERISK = 0x0040,
               MB_ICONINFORMATION = 0x0040, MB_ICONMASK = 0x00F0, MB_DEFBUTTON1 = 0x0000,
               MB_DEFBUTTON2 = 0x0100, MB_DEFBUTTON3 = 0x0200, MB_DEFMASK = 0x0F00, MB_APPLMODAL = 0x0000,
               MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000;
// Message box answers start at 1, so 0 matches none of them.
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// WM_GETDLGCODE answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_WANTALLKEYS = 0x0004,
                  DLGC_WANTMESSAGE = 0x0004, DLGC_HASSETSEL = 0x0008, DLGC_DEFPUSHBUTTON = 0x0010,
                  DLGC_UNDEFPUSHBUTTON = 0x0020, DLGC_RADIOBUTTON = 0x0040, DLGC_WANTCHARS = 0x0080,
                  DLGC_STATIC = 0x0100, DLGC_BUTTON = 0x2000;

// Virtual keys.
constexpr WORD VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04, VK_BACK = 0x08,
               VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
               VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
               VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
               VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SELECT = 0x29, VK_PRINT = 0x2A, VK_EXECUTE = 0x2B,
               VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_HELP = 0x2F, VK_LWIN = 0x5B,
               VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A,
               VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
               VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75,
               VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B,
               VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2,
               VK_RCONTROL = 0xA3, VK_LMENU = 0xA4, VK_RMENU = 0xA5, VK_PACKET = 0xE7;

// System metrics (GetSystemMetrics).
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
              SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CXFIXEDFRAME = 7,
              SM_CYFIXEDFRAME = 8, SM_CXICON = 11, SM_CYICON = 12, SM_CYMENU = 15, SM_CXFULLSCREEN = 16,
              SM_CYFULLSCREEN = 17, SM_CXSIZE = 30, SM_CYSIZE = 31, SM_CXFRAME = 32, SM_CYFRAME = 33,
              SM_CXSIZEFRAME = 32, SM_CYSIZEFRAME = 33, SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37,
              SM_CXEDGE = 45, SM_CYEDGE = 46, SM_CXSMICON = 49, SM_CYSMICON = 50, SM_CYSMCAPTION = 51,
              SM_CXSMSIZE = 52, SM_CYSMSIZE = 53, SM_CXDRAG = 68, SM_CYDRAG = 69;

// ---- Packing helpers ----
inline constexpr LPARAM MakeLParam(int lo, int hi) {
    // Each half is cut to 16 bits by the WORD casts, and the int32_t step makes a high word of
    // 0x8000 or more give a negative LPARAM: MakeLParam(-5, 10) keeps 0xFFFB low and 0x000A high.
    return static_cast<LPARAM>(static_cast<int32_t>(MakeLong(static_cast<WORD>(lo), static_cast<WORD>(hi))));
}
// There is no int32_t step here, so the packed value is not sign-extended; the WORD casts still
// drop bits above 16, so MakeWParam(0x12345, 1) keeps only 0x2345 in the low word.
inline constexpr WPARAM MakeWParam(int lo, int hi) {
    return static_cast<WPARAM>(MakeLong(static_cast<WORD>(lo), static_cast<WORD>(hi)));
}
// Signed coordinates packed in an LParam (GET_X_LPARAM / GET_Y_LPARAM).
inline constexpr int GetXLParam(LPARAM lp) { return static_cast<int16_t>(static_cast<uintptr_t>(lp) & 0xFFFF); }
// Reads bits 16 to 31 and reinterprets them as int16_t, so a packed -2 (0xFFFE) comes back as -2
// rather than 65534.
inline constexpr int GetYLParam(LPARAM lp) {
    return static_cast<int16_t>((static_cast<uintptr_t>(lp) >> 16) & 0xFFFF);
}
// Coordinates outside -32768..32767 do not survive the trip: 40000 packs as 0x9C40 and GetXLParam
// reads it back as 40000 - 65536 = -25536. HitIn uses this to pass the screen point to
// WM_NCHITTEST.
inline LPARAM PointToLParam(TPoint p) { return MakeLParam(p.X, p.Y); }

// ---- Typed views ----
// Each view reads the fields of a message when it is made and keeps a reference to the message's
// Result, so that a handler can answer through it: `TWMNCHitTest M(msg); M.Result = HTCLIENT;`.

struct TWMNoParams {
    // Msg is a copy and Result a reference, so a view must not outlive the TMessage it was made
    // from.
    explicit TWMNoParams(TMessage& m) : Msg(m.Msg), Result(m.Result) {}
    UINT Msg;
    LRESULT& Result;
};

// XPos and YPos go through the signed readers, so a point left of or above the client area, for
// example while capture is held, reads as a negative number.
struct TWMMouse {
    explicit TWMMouse(TMessage& m)
        : Msg(m.Msg), Keys(m.WParam), XPos(GetXLParam(m.LParam)), YPos(GetYLParam(m.LParam)), Result(m.Result) {}
    UINT Msg;
    // Keys is the whole wParam, tested against the MK_ flags with &; MK_LBUTTON | MK_SHIFT gives
    // 0x0005.
    WPARAM Keys; // MK_* flags
    int XPos;    // client coordinates (screen coordinates for the non-client messages)
    int YPos;
    // Pos is built from the copied fields, so changing the message after the view is made does not
    // change what Pos returns.
    TPoint Pos() const { return {XPos, YPos}; }
    LRESULT& Result;
};
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMLButtonDblClk = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;
using TWMMouseMove = TWMMouse;

// HitTest is the code from wParam, compared with the HT constants, such as HTCAPTION for 2.
struct TWMNCHitMessage {
    explicit TWMNCHitMessage(TMessage& m)
        : Msg(m.Msg), HitTest(static_cast<int>(m.WParam)), XCursor(GetXLParam(m.LParam)),
          YCursor(GetYLParam(m.LParam)), Result(m.Result) {}
    UINT Msg;
    // Cast to int, so a code such as HTERROR (-2) stays negative.
    int HitTest;
    int XCursor; // screen coordinates
    int YCursor;
    LRESULT& Result;
};
using TWMNCLButtonDown = TWMNCHitMessage;
using TWMNCLButtonUp = TWMNCHitMessage;
using TWMNCLButtonDblClk = TWMNCHitMessage;

// The handler answers through Result with an HT code; HitIn treats HTTRANSPARENT (-1) as a miss
// for this window and goes on with the rest of the search.
struct TWMNCHitTest {
    explicit TWMNCHitTest(TMessage& m)
        : Msg(m.Msg), XPos(GetXLParam(m.LParam)), YPos(GetYLParam(m.LParam)), Result(m.Result) {}
    UINT Msg;
    int XPos; // screen coordinates
    int YPos;
    LRESULT& Result;
};

// CharCode is the low word of wParam, read once when the view is made.
struct TWMKey {
    explicit TWMKey(TMessage& m)
        : Msg(m.Msg), CharCode(m.WParamLo()), KeyData(static_cast<int32_t>(m.LParam)), Result(m.Result),
          CharCodeRef(m.WParam) {}
    UINT Msg;
    WORD CharCode; // the virtual key (WM_KEYDOWN) or the character (WM_CHAR)
    // The whole lParam as 32 signed bits; (KeyData & AltMask) != 0 tests whether Alt was down.
    int32_t KeyData;
    LRESULT& Result;
    // A handler may change the key for the handlers after it (setting it to 0 swallows it).
    void SetCharCode(WORD code) { CharCodeRef = code; }

private:
    // Refers to the wParam of the message the view was built from, so it stays valid only while
    // that message lives.
    WPARAM& CharCodeRef;
};
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMChar = TWMKey;
using TWMSysKeyDown = TWMKey;
using TWMSysChar = TWMKey;
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;
using TCMWantSpecialKey = TWMKey;

// Bit 29 of KeyData: the Alt key was down.
constexpr int32_t AltMask = 0x20000000;

// SizeType is compared against SIZE_RESTORED, SIZE_MINIMIZED and SIZE_MAXIMIZED; Width and Height
// come from the low and high halves of lParam.
struct TWMSize {
    explicit TWMSize(TMessage& m)
        : Msg(m.Msg), SizeType(m.WParam), Width(m.LParamLo()), Height(m.LParamHi()), Result(m.Result) {}
    UINT Msg;
    WPARAM SizeType; // SIZE_RESTORED, SIZE_MINIMIZED, SIZE_MAXIMIZED
    int Width;       // client size
    int Height;
    LRESULT& Result;
};

// Read through the signed helpers, so a client origin left of or above the parent's reads as
// negative.
struct TWMMove {
    explicit TWMMove(TMessage& m)
        : Msg(m.Msg), XPos(GetXLParam(m.LParam)), YPos(GetYLParam(m.LParam)), Result(m.Result) {}
    UINT Msg;
    int XPos; // the client area's new top-left, in the parent's client coordinates
    int YPos;
    LRESULT& Result;
};

// DragRect is the lParam cast to a pointer, not a copy: writing through it changes the rectangle
// the sender sees.
struct TWMMoving {
    explicit TWMMoving(TMessage& m)
        : Msg(m.Msg), Edge(m.WParam), DragRect(reinterpret_cast<TRect*>(m.LParam)), Result(m.Result) {}
    UINT Msg;
    WPARAM Edge;
    TRect* DragRect; // the proposed window rectangle, screen coordinates; a handler may change it
    LRESULT& Result;
};

// The device context travels in wParam and is converted to HDC here.
struct TWMEraseBkgnd {
    explicit TWMEraseBkgnd(TMessage& m) : Msg(m.Msg), DC(reinterpret_cast<HDC>(m.WParam)), Result(m.Result) {}
    UINT Msg;
    HDC DC;
    LRESULT& Result; // nonzero: the background was erased
};

// DC comes from wParam and PaintStruct from lParam; both are converted as they stand, with no
// check that they are non-null.
struct TWMPaint {
    explicit TWMPaint(TMessage& m)
        : Msg(m.Msg), DC(reinterpret_cast<HDC>(m.WParam)), PaintStruct(reinterpret_cast<TPaintStruct*>(m.LParam)),
          Result(m.Result) {}
    UINT Msg;
    HDC DC; // null: the handler calls BeginPaint/EndPaint itself
    TPaintStruct* PaintStruct;
    LRESULT& Result;
};

// RGN is kept as the raw wParam and is not converted to a region handle.
struct TWMNCPaint {
    explicit TWMNCPaint(TMessage& m) : Msg(m.Msg), RGN(m.WParam), Result(m.Result) {}
    UINT Msg;
    WPARAM RGN;
    LRESULT& Result;
};

// CmdType keeps the full wParam; XPos and YPos are signed readings of lParam.
struct TWMSysCommand {
    explicit TWMSysCommand(TMessage& m)
        : Msg(m.Msg), CmdType(static_cast<UINT>(m.WParam)), XPos(GetXLParam(m.LParam)), YPos(GetYLParam(m.LParam)),
          Result(m.Result) {}
    UINT Msg;
    UINT CmdType;
    int XPos;
    int YPos;
    // Clears the low four bits before comparing with the SC_ constants: 0xF012 & 0xFFF0 = 0xF010,
    // which is SC_MOVE.
    UINT Command() const { return CmdType & 0xFFF0; }
    LRESULT& Result;
};

// Active is the low word of wParam and Minimized is true when the high word is nonzero;
// SetActiveWindow sends WA_INACTIVE, WA_ACTIVE or WA_CLICKACTIVE with a high word of 0, so
// Minimized reads false for those.
struct TWMActivate {
    explicit TWMActivate(TMessage& m)
        : Msg(m.Msg), Active(m.WParamLo()), Minimized(m.WParamHi() != 0),
          ActiveWindow(reinterpret_cast<HWND>(m.LParam)), Result(m.Result) {}
    UINT Msg;
    WORD Active; // WA_INACTIVE, WA_ACTIVE, WA_CLICKACTIVE
    bool Minimized;
    // For the window being deactivated this is the one gaining activation; for the one being
    // activated it is the previous active window, which may be null.
    HWND ActiveWindow; // the window losing or gaining activation on the other side
    LRESULT& Result;
};

// Active is true for any nonzero wParam; SetActiveWindow sends 1 with an lParam of 0, so ThreadId
// reads 0 for those messages.
struct TWMActivateApp {
    explicit TWMActivateApp(TMessage& m)
        : Msg(m.Msg), Active(m.WParam != 0), ThreadId(static_cast<DWORD>(m.LParam)), Result(m.Result) {}
    UINT Msg;
    bool Active;
    DWORD ThreadId;
    LRESULT& Result;
};

// SetFocus(nullptr) sends WM_KILLFOCUS with wParam 0, so FocusedWnd can be null.
struct TWMSetFocus {
    explicit TWMSetFocus(TMessage& m) : Msg(m.Msg), FocusedWnd(reinterpret_cast<HWND>(m.WParam)), Result(m.Result) {}
    UINT Msg;
    HWND FocusedWnd; // WM_SETFOCUS: the window that lost focus; WM_KILLFOCUS: the one receiving it
    LRESULT& Result;
};
using TWMKillFocus = TWMSetFocus;

// Null when capture was released; SetCapture passes the new holder in lParam.
struct TWMCaptureChanged {
    explicit TWMCaptureChanged(TMessage& m) : Msg(m.Msg), NewCapture(reinterpret_cast<HWND>(m.LParam)), Result(m.Result) {}
    UINT Msg;
    HWND NewCapture;
    LRESULT& Result;
};

// WindowPos is the lParam cast to a pointer and refers to the sender's structure, not a copy.
struct TWMWindowPosMsg {
    explicit TWMWindowPosMsg(TMessage& m)
        : Msg(m.Msg), WindowPos(reinterpret_cast<TWindowPos*>(m.LParam)), Result(m.Result) {}
    UINT Msg;
    TWindowPos* WindowPos;
    LRESULT& Result;
};
using TWMWindowPosChanging = TWMWindowPosMsg;
using TWMWindowPosChanged = TWMWindowPosMsg;

// ItemID is the low word and NotifyCode the high word of wParam, and Ctl is the lParam taken as a
// window.
struct TWMCommand {
    explicit TWMCommand(TMessage& m)
        : Msg(m.Msg), ItemID(m.WParamLo()), NotifyCode(m.WParamHi()), Ctl(reinterpret_cast<HWND>(m.LParam)),
          Result(m.Result) {}
    UINT Msg;
    WORD ItemID;
    WORD NotifyCode;
    HWND Ctl;
    LRESULT& Result;
};

// Show is true for any nonzero wParam, and Status is the lParam cut to int.
struct TWMShowWindow {
    explicit TWMShowWindow(TMessage& m)
        : Msg(m.Msg), Show(m.WParam != 0), Status(static_cast<int>(m.LParam)), Result(m.Result) {}
    UINT Msg;
    bool Show;
    int Status;
    LRESULT& Result;
};

// CM_MOUSEENTER / CM_MOUSELEAVE: LParam names the control (0 when sent by the window layer).
using TCMMouseEnter = TWMNoParams;
using TCMMouseLeave = TWMNoParams;
using TWMCancelMode = TWMNoParams;
using TCMSysColorChange = TWMNoParams;

} // namespace vcl
