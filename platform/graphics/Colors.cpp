/*
 * Holds the one process-wide system colour scheme, which starts as a copy of the classic table,
 * and answers lookups of it by index. SetSysColors and ResetSysColors overwrite the scheme and
 * then run every registered listener through Broadcast. Listeners sit in a mutex-guarded map keyed
 * by ids that only grow, and a TSysColorSubscription handle erases its id when it is reset or
 * destroyed. TColor values turn into form-file names and back through one table, which
 * ColorToIdent, IdentToColor, ColorToString, StringToColor and the TColor type info all search.
 * MulDiv sits here as a rounding scale helper that works on a 64-bit product.
 */
#include "graphics/Colors.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/Exceptions.h"
#include "core/TypeInfo.h"
#include "graphics/GdiObjects.h"

namespace vcl {

namespace {

// The classic scheme of the 95/NT 4 era.
constexpr std::array<COLORREF, SysColorCount> ClassicScheme = {
    RGB(192, 192, 192), // scroll bar
    RGB(0, 128, 128),   // desktop
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(192, 192, 192), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3D dark shadow
    RGB(223, 223, 223), // 3D light
    RGB(0, 0, 0),       // info text
    RGB(255, 255, 225), // info background
    RGB(181, 181, 181), // (button alternate face)
    RGB(0, 0, 128),     // hot light
    RGB(16, 132, 208),  // gradient active caption
    RGB(181, 181, 181), // gradient inactive caption
    RGB(0, 0, 128),     // menu highlight
    RGB(192, 192, 192), // menu bar
};

// The live scheme that GetSysColor reads. SetSysColors writes single entries of it, and
// ResetSysColors copies the classic table back over it.
std::array<COLORREF, SysColorCount> scheme = ClassicScheme;

// nextId starts at 1 and only grows, so 0 never names a subscription; TSysColorSubscription uses 0
// to mean "not subscribed". Entries are shared pointers so that a listener copied out by Broadcast
// stays alive even if its entry is erased meanwhile.
struct Listeners {
    std::mutex lock;
    uint64_t nextId = 1;
    std::map<uint64_t, std::shared_ptr<std::function<void()>>> map;
};
// A function-local static, so the registry is built on first use whatever order other static
// objects start up in.
Listeners& listeners() {
    static Listeners l;
    return l;
}

// Copies the listener pointers while holding the lock and calls them only after releasing it, so a
// listener can add subscriptions without deadlocking on the same mutex.
void Broadcast() {
    std::vector<std::shared_ptr<std::function<void()>>> calls;
    {
        std::lock_guard<std::mutex> g(listeners().lock);
        for (auto& [id, fn] : listeners().map) calls.push_back(fn);
    }
    // A listener may unsubscribe itself or others while we run: each call holds its own copy.
    for (auto& fn : calls) (*fn)();
}

struct ColorName {
    TColor Value;
    const char* Name;
};
// Searched in order, so when two constants share a value the first entry wins. clLtGray and
// clDkGray equal clSilver and clGray and have no entries of their own, so they print as clSilver
// and clGray.
constexpr ColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

// Case-insensitive equality for ASCII only. The lengths must match, and only A to Z are folded to
// lower case, so "CLRED" matches "clRed" while every other byte must be identical.
bool SameIdent(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

COLORREF GetSysColor(int index) {
    // Any index outside 0..30 gives 0 (black) rather than an error.
    if (index < 0 || index >= SysColorCount) return 0;
    return scheme[static_cast<size_t>(index)];
}

bool SetSysColors(int count, const int* indices, const COLORREF* values) {
    // Every index is checked before any is written, so indices {5, 31} return false and leave
    // entry 5 untouched. A count of 0 with null arrays passes and still broadcasts.
    if (count < 0 || (count > 0 && (!indices || !values))) return false;
    for (int i = 0; i < count; ++i)
        if (indices[i] < 0 || indices[i] >= SysColorCount) return false;
    // The top byte is masked off, so stored entries stay plain 0x00BBGGRR.
    for (int i = 0; i < count; ++i) scheme[static_cast<size_t>(indices[i])] = values[i] & 0xFFFFFF;
    Broadcast();
    return true;
}

void ResetSysColors() {
    scheme = ClassicScheme;
    Broadcast();
}

TGdiBrush* GetSysColorBrush(int index) {
    // Built once, on the first call, with one brush per index from TGdiBrush::ForSysColor. The
    // brushes are owned by this static array for the rest of the program.
    static const std::array<std::unique_ptr<TGdiBrush>, SysColorCount> brushes = [] {
        std::array<std::unique_ptr<TGdiBrush>, SysColorCount> a;
        for (int i = 0; i < SysColorCount; ++i) a[static_cast<size_t>(i)] = TGdiBrush::ForSysColor(i);
        return a;
    }();
    if (index < 0 || index >= SysColorCount) return nullptr;
    return brushes[static_cast<size_t>(index)].get();
}

COLORREF ColorToRGB(TColor color) {
    // A negative TColor has the top bit set, and its low byte is the system index. For example
    // clBtnFace is 0x8000000F, so color & 0xFF is 15 and the result is the scheme's button face
    // colour.
    if (color < 0) return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color);
}

// Drops any subscription this handle already holds before taking over the other's id. The self
// check stops a self-move from erasing the very id it would keep.
TSysColorSubscription& TSysColorSubscription::operator=(TSysColorSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void TSysColorSubscription::Reset() {
    // Id 0 means inactive, so a moved-from or already reset handle returns at once without taking
    // the lock.
    if (!id_) return;
    std::lock_guard<std::mutex> g(listeners().lock);
    listeners().map.erase(id_);
    id_ = 0;
}

TSysColorSubscription AddSysColorListener(std::function<void()> listener) {
    // Ids are handed out under the same lock that Broadcast and Reset take, so each registration
    // gets a distinct id even when several threads register.
    std::lock_guard<std::mutex> g(listeners().lock);
    uint64_t id = listeners().nextId++;
    listeners().map.emplace(id, std::make_shared<std::function<void()>>(std::move(listener)));
    return TSysColorSubscription(id);
}

bool ColorToIdent(TColor color, std::string& ident) {
    for (const ColorName& c : ColorNames)
        if (c.Value == color) {
            ident = c.Name;
            return true;
        }
    return false;
}

bool IdentToColor(std::string_view ident, TColor& color) {
    // Uses the case-insensitive match, so "CLBTNFACE" yields clBtnFace.
    for (const ColorName& c : ColorNames)
        if (SameIdent(c.Name, ident)) {
            color = c.Value;
            return true;
        }
    return false;
}

std::string ColorToString(TColor color) {
    std::string name;
    if (ColorToIdent(color, name)) return name;
    char buf[16];
    // A colour without a name prints as '$' plus eight upper-case hex digits of its 32-bit
    // pattern. The unnamed system index 25, SysColor(25), gives "$80000019".
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<uint32_t>(color));
    return buf;
}

TColor StringToColor(std::string_view text) {
    TColor c;
    if (IdentToColor(text, c)) return c;
    std::string s(text);
    // A leading '$' selects base 16, anything else base 10, and strtoll has to consume the whole
    // rest of the string. Both "" and a lone "$" raise EConvertError.
    bool hex = !s.empty() && s[0] == '$';
    const char* begin = s.c_str() + (hex ? 1 : 0);
    if (*begin == '\0') throw EConvertError("'" + s + "' is not a valid colour");
    char* end = nullptr;
    long long v = std::strtoll(begin, &end, hex ? 16 : 10);
    // The range INT32_MIN..UINT32_MAX admits both a signed decimal such as -2147483633 and an
    // unsigned hex value such as $8000000F. Both reduce to the same 32 bits, clBtnFace.
    if (*end != '\0' || v < INT32_MIN || v > UINT32_MAX)
        throw EConvertError("'" + s + "' is not a valid colour");
    return static_cast<TColor>(static_cast<uint32_t>(v));
}

const TTypeInfo& TypeInfoTColor() {
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.Kind = TTypeKind::Integer;
        t.Name = "TColor";
        t.IntToIdent = [](int64_t value, std::string& name) {
            // The range check comes before the cast, so a 64-bit value that would wrap onto a
            // named colour is not given that name.
            return value >= INT32_MIN && value <= INT32_MAX && ColorToIdent(static_cast<TColor>(value), name);
        };
        t.IdentToInt = [](std::string_view name, int64_t& value) {
            TColor c;
            if (!IdentToColor(name, c)) return false;
            value = c;
            return true;
        };
        return t;
    }();
    return info;
}

// Negating a negative divisor keeps den positive, so one rounding rule covers every sign.
// MulDiv(7, 3, 4) gives (21 + 2) / 4 = 5, and MulDiv(-5, 1, 2) gives -((5 + 1) / 2) = -3, rounding
// the half away from zero.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t num = static_cast<int64_t>(a) * b;
    int64_t den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Round half away from zero: add half the divisor to the magnitude before truncating (for an
    // odd divisor no remainder equals half of it, so den / 2 rounds exactly too).
    int64_t q = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
    if (q < INT32_MIN || q > INT32_MAX) return -1;
    return static_cast<int>(q);
}

} // namespace vcl
