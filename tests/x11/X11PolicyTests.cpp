// The X11 backend's decisions that need no display: window kinds, the window manager's functions
// from the system menu, key symbols to virtual keys, and the clipboard's bytes between programs.
#include <gtest/gtest.h>

#if KIV_TEST_X11

#include <X11/keysym.h>

#include <string>

#include <vcl/vcl.h>

#include "backends/x11/SelectionData.h"
#include "backends/x11/X11Policy.h"

namespace {

using namespace vcl;
using namespace vcl::x11;

// One row of the classification table: the style bits, whether the window has an owner, and the
// kind the policy is expected to give; the name is printed when a row fails.
struct KindRow {
    const char* name;
    DWORD style, exStyle;
    bool owned;
    TWindowKind kind;
};

TEST(X11Policy, EachTopLevelWindowGetsItsKind) {
    const DWORD captioned = WS_CAPTION | WS_SYSMENU;
    // An owned captioned window is a Dialog unless it has a minimise box, and WS_EX_TOOLWINDOW
    // gives Utility with a caption but Menu without one.
    const KindRow rows[] = {
        {"main form", captioned | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, false, TWindowKind::Normal},
        {"owned form with a minimise box", captioned | WS_MINIMIZEBOX, 0, true, TWindowKind::Normal},
        {"owned dialog", captioned, WS_EX_DLGMODALFRAME, true, TWindowKind::Dialog},
        {"owned captioned window without boxes", captioned, 0, true, TWindowKind::Dialog},
        {"popup menu", WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, false, TWindowKind::Menu},
        {"tooltip", WS_POPUP, WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, false, TWindowKind::Tooltip},
        {"torn-off tool window", WS_POPUP | captioned, WS_EX_TOOLWINDOW, true, TWindowKind::Utility},
        {"uncaptioned tool popup", WS_POPUP, WS_EX_TOOLWINDOW, true, TWindowKind::Menu},
    };
    for (const KindRow& r : rows) EXPECT_EQ(ClassifyWindow(r.style, r.exStyle, r.owned), r.kind) << r.name;
    // Menus and tooltips are expected to skip the window manager, while the utility kind stays
    // managed and is announced through its EWMH type atom.
    EXPECT_TRUE(BypassesWindowManager(TWindowKind::Menu));
    EXPECT_TRUE(BypassesWindowManager(TWindowKind::Tooltip));
    EXPECT_FALSE(BypassesWindowManager(TWindowKind::Utility));
    EXPECT_STREQ(WindowKindAtomName(TWindowKind::Utility), "_NET_WM_WINDOW_TYPE_UTILITY");
}

TEST(X11Policy, SystemMenuRemovalsTakeAwayTheMatchingFunctionsOnly) {
    // Motif function bits as the test expects them; default TSystemCommands allow everything, so
    // the sum is 2+4+8+16+32 = 62.
    constexpr long Resize = 2, Move = 4, Minimize = 8, Maximize = 16, Close = 32;
    EXPECT_EQ(MotifFunctions({}), Resize | Move | Minimize | Maximize | Close);
    TSystemCommands noClose;
    noClose.Close = false;
    EXPECT_EQ(MotifFunctions(noClose), Resize | Move | Minimize | Maximize);
    TSystemCommands fixed;
    // Clearing both Size and Maximize removes only their bits: 62 - 2 - 16 = 44, which is Move |
    // Minimize | Close.
    fixed.Size = fixed.Maximize = false;
    EXPECT_EQ(MotifFunctions(fixed), Move | Minimize | Close);
    const TMotifHints h = MotifHintsFor(noClose);
    // Flag 1 says the functions field is filled and flag 2 the decorations field, so a zero
    // Decorations is read as a request rather than ignored.
    EXPECT_EQ(h.Flags, 1 | 2) << "functions and decorations both given";
    EXPECT_EQ(h.Decorations, 0) << "the frame is ours";
}

TEST(X11Policy, KeySymbolsMapToTheClassicVirtualKeys) {
    // Keypad, left/right and shifted symbols collapse onto one virtual key each; punctuation maps
    // to the OEM codes, and letters with no key of their own give VK_PACKET.
    const struct {
        unsigned long sym;
        WORD vk;
    } rows[] = {
        {XK_a, 'A'}, {XK_Z, 'Z'}, {XK_7, '7'}, {XK_exclam, '1'}, {XK_F1, VK_F1}, {XK_F12, VK_F12},
        {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN}, {XK_Escape, VK_ESCAPE}, {XK_BackSpace, VK_BACK},
        {XK_Tab, VK_TAB}, {XK_ISO_Left_Tab, VK_TAB}, {XK_space, VK_SPACE}, {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT},
        {XK_Home, VK_HOME}, {XK_End, VK_END}, {XK_Left, VK_LEFT}, {XK_Up, VK_UP}, {XK_Right, VK_RIGHT},
        {XK_Down, VK_DOWN}, {XK_KP_Home, VK_HOME}, {XK_Insert, VK_INSERT}, {XK_Delete, VK_DELETE},
        {XK_KP_Delete, VK_DELETE}, {XK_Shift_L, VK_SHIFT}, {XK_Shift_R, VK_SHIFT}, {XK_Control_R, VK_CONTROL},
        {XK_Alt_L, VK_MENU}, {XK_ISO_Level3_Shift, VK_MENU}, {XK_Caps_Lock, VK_CAPITAL}, {XK_Num_Lock, VK_NUMLOCK},
        {XK_Scroll_Lock, VK_SCROLL}, {XK_Pause, VK_PAUSE}, {XK_Print, VK_SNAPSHOT}, {XK_Menu, VK_APPS},
        {XK_Super_L, VK_LWIN}, {XK_KP_0, VK_NUMPAD0}, {XK_KP_9, VK_NUMPAD9}, {XK_KP_Multiply, VK_MULTIPLY},
        {XK_KP_Add, VK_ADD}, {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE},
        {XK_semicolon, 0xBA}, {XK_equal, 0xBB}, {XK_comma, 0xBC}, {XK_minus, 0xBD}, {XK_period, 0xBE},
        {XK_slash, 0xBF}, {XK_grave, 0xC0}, {XK_bracketleft, 0xDB}, {XK_backslash, 0xDC}, {XK_bracketright, 0xDD},
        {XK_apostrophe, 0xDE}, {XK_dead_acute, 0xDE}, {XK_eacute, VK_PACKET}, {XK_udiaeresis, VK_PACKET},
    };
    for (const auto& r : rows) EXPECT_EQ(KeySymToVirtualKey(r.sym), r.vk) << "keysym 0x" << std::hex << r.sym;
    // Every virtual key that the US layout's characters are typed with has a key symbol.
    for (uint32_t ch = 0x20; ch < 0x7F; ++ch) {
        // Written by KeyForChar when the character needs Shift; this check ignores it.
        bool shift = false;
        const WORD vk = KeyForChar(ch, shift);
        EXPECT_EQ(KeySymToVirtualKey(ch), vk) << "character '" << static_cast<char>(ch) << "'";
    }
}

// Malformed input becomes the replacement character: the overlong two-byte pair gives one per
// byte, while each bad three- or four-byte sequence and the truncated tail give one in all.
TEST(X11Selection, OtherProgramsTextIsCleanedNotTrusted) {
    const struct {
        const char* name;
        std::string in, out;
    } rows[] = {
        {"plain", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"four-byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"NUL dropped", std::string("a\0b", 3), "ab"},
        {"stray continuation", "a\x80z", "a\xEF\xBF\xBDz"},
        {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong three-byte", "\xE0\x80\x80", "\xEF\xBF\xBD"},
        {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD"},
        {"cut off at the end", "ok\xE2\x82", "ok\xEF\xBF\xBD"},
    };
    for (const auto& r : rows) EXPECT_EQ(TextFromUtf8Selection(r.in), r.out) << r.name;
    // Latin-1 bytes widen to two-byte UTF-8; going back, a character outside Latin-1 turns into
    // '?'.
    EXPECT_EQ(TextFromLatin1Selection("gr\xFC\xDF"), "gr\xC3\xBC\xC3\x9F");
    EXPECT_EQ(Latin1FromText("gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"), "gr\xFC\xDF ?") << "the euro sign is past Latin-1";
}

TEST(X11Selection, IncrementalTransfersArriveWholeAndStopAtTheLimit) {
    std::string data;
    // Bytes cycle through a to z, so a dropped or reordered chunk changes the result.
    for (int i = 0; i < 1000; ++i) data += static_cast<char>('a' + i % 26);
    // With 64-byte chunks, 1000 = 15 * 64 + 40: fifteen full chunks, one of 40, then the empty
    // chunk that ends the transfer, 17 in all.
    TIncrSender sender(data, 64);
    // Given the expected total, so Done() can report when all of it has arrived.
    TIncrReceiver receiver(data.size());
    int chunks = 0;
    while (!sender.Finished()) {
        const std::string_view chunk = sender.Next();
        EXPECT_LE(chunk.size(), 64u);
        receiver.Append(chunk);
        ++chunks;
    }
    EXPECT_EQ(chunks, 1000 / 64 + 1 + 1) << "full chunks, the rest, the empty end marker";
    EXPECT_TRUE(receiver.Done());
    EXPECT_FALSE(receiver.Failed());
    EXPECT_EQ(receiver.Bytes(), data);

    // Limited to 100 bytes: 60 fit, but 41 more would make 101, so that append is refused and the
    // transfer marked failed.
    TIncrReceiver bounded(0, 100);
    EXPECT_TRUE(bounded.Append(std::string(60, 'x')));
    EXPECT_FALSE(bounded.Append(std::string(41, 'y')));
    EXPECT_TRUE(bounded.Failed());
    EXPECT_TRUE(bounded.Bytes().empty()) << "a refused transfer keeps nothing";
    EXPECT_FALSE(bounded.Append("more")) << "nothing after a refusal";
}

} // namespace

#endif
