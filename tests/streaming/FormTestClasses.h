// A small component hierarchy for form-file tests, benchmarks and the fuzz target. Between them the
// classes use every kind of published property: Integer, Word, Boolean, enumeration, set, string,
// an integer with identifiers (a colour-like type), component references, owned persistents with
// nested values and binary data, a string list, and events.
//
// Every setter appends "Owner.Prop" (the component's name and the property) to Log(), and Loaded
// appends "Loaded:Name", so tests can see the order of calls.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <vcl/vcl.h>

namespace formtest {

using namespace vcl;

// A function-local static shared by every component in the process; nothing here clears it, so
// entries pile up until a caller clears it.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
// Benchmarks switch the log off so that it does not weigh on the timings.
inline bool& LogEnabled() {
    static bool enabled = true;
    return enabled;
}
// Takes the entry by value and moves it into the log, and only when logging is switched on.
inline void AddLog(std::string entry) {
    if (LogEnabled()) Log().push_back(std::move(entry));
}

enum TTestShape { tsCircle, tsSquare, tsTriangle };
// The name list gives the enumerators in declaration order and spelling.
VCL_ENUM_TYPE(TTestShape, "tsCircle", "tsSquare", "tsTriangle")
enum TTestFontStyle { tfBold, tfItalic, tfUnderline, tfStrikeOut };
VCL_ENUM_TYPE(TTestFontStyle, "tfBold", "tfItalic", "tfUnderline", "tfStrikeOut")
using TTestFontStyles = TSet<TTestFontStyle>;

// A colour-like integer: some values have names.
inline constexpr int32_t tcBlack = 0;
inline constexpr int32_t tcRed = 0x0000FF;
// The cast of 0x8000000F to int32_t gives -2147483633. After widening to int64_t,
// IntToIdent(-2147483633) yields "tcFace", while the unsigned 2147483663 matches no name.
inline constexpr int32_t tcFace = static_cast<int32_t>(0x8000000F);
// Built once by the lambda: it copies the integer type info, renames it, and adds two lookups over
// the static names table. The table is static so the capture-less lambdas can use it. Values match
// exactly, names are compared with SameText, and a miss returns false without touching the output
// argument.
inline const TTypeInfo& TypeInfoTestColor() {
    static const TTypeInfo t = [] {
        static const std::pair<const char*, int64_t> names[] = {
            {"tcBlack", tcBlack}, {"tcRed", tcRed}, {"tcFace", tcFace}};
        TTypeInfo i = TypeInfoInteger();
        i.Name = "TTestColor";
        i.IntToIdent = [](int64_t v, std::string& n) {
            for (auto& [name, value] : names)
                if (value == v) {
                    n = name;
                    return true;
                }
            return false;
        };
        i.IdentToInt = [](std::string_view n, int64_t& v) {
            for (auto& [name, value] : names)
                if (SameText(name, n)) {
                    v = value;
                    return true;
                }
            return false;
        };
        return i;
    }();
    return t;
}

// An owned persistent with published properties and a binary block ("Data").
class TTestFont : public TPersistent {
    VCL_CLASS(TTestFont, TPersistent)
public:
    int Height() const { return height_; }
    // Logs the fixed text "Font.Height" whatever component owns the font. SetColor and SetName log
    // nothing.
    void SetHeight(int v) {
        AddLog("Font.Height");
        height_ = v;
    }
    TTestFontStyles Style() const { return style_; }
    void SetStyle(TTestFontStyles v) {
        AddLog("Font.Style");
        style_ = v;
    }
    int32_t Color() const { return color_; }
    void SetColor(int32_t v) { color_ = v; }
    std::string Name() const { return name_; }
    void SetName(const std::string& v) { name_ = v; }

    // Not a published property; it is streamed only through the "Data" entry in DefineProperties.
    std::vector<uint8_t> Data;

    // Copies every field, Data included, straight into the members, so no setter runs and nothing
    // is logged. Sources that are not TTestFont fall through to TPersistent::Assign.
    void Assign(TPersistent* source) override {
        if (auto* f = dynamic_cast<TTestFont*>(source)) {
            height_ = f->height_;
            style_ = f->style_;
            color_ = f->color_;
            name_ = f->name_;
            Data = f->Data;
            return;
        }
        TPersistent::Assign(source);
    }
    // The reader sizes Data to the whole stream and then reads it in one call; the writer writes
    // the full vector. The last argument, !Data.empty(), makes an empty Data not stored.
    void DefineProperties(TFiler& filer) override {
        filer.DefineBinaryProperty(
            "Data",
            [this](TStream& s) {
                Data.assign(static_cast<size_t>(s.Size()), 0);
                s.ReadBuffer(Data.data(), static_cast<int64_t>(Data.size()));
            },
            [this](TStream& s) { s.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size())); },
            !Data.empty());
    }

private:
    // These initial values equal the defaults registered in StaticClassInfo (-11, empty style,
    // tcBlack, "Sans"); keep the two in step.
    int height_ = -11;
    TTestFontStyles style_;
    int32_t color_ = tcBlack;
    std::string name_ = "Sans";
};

// Color is registered with TypeInfoTestColor, so its value can be handled as one of the named
// identifiers as well as a number.
inline const TClassInfo& TTestFont::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TTestFont>("TTestFont")
            .Prop("Height", &TTestFont::Height, &TTestFont::SetHeight, -11)
            .Prop("Style", &TTestFont::Style, &TTestFont::SetStyle, TTestFontStyles{})
            .Prop("Color", TypeInfoTestColor(), &TTestFont::Color, &TTestFont::SetColor, tcBlack)
            .Prop("Name", &TTestFont::Name, &TTestFont::SetName, std::string("Sans"))
            .Build();
    return info;
}

// A control: it has a parent (another control) and holds its child controls.
class TTestControl : public TComponent {
    VCL_CLASS(TTestControl, TComponent)
public:
    // ownerLoadingAtCreate records whether the owner was already Loading when this control was
    // built; it is false when there is no owner.
    explicit TTestControl(TComponent* owner)
        : TComponent(owner), ownerLoadingAtCreate(owner && owner->Loading()) {}
    // Children are detached by clearing their parent_ directly rather than through SetParent.
    // SetParent would erase from children_ while it is being iterated. The control then leaves its
    // own parent's list.
    ~TTestControl() override {
        for (TTestControl* c : children_)
            c->parent_ = nullptr;
        children_.clear();
        SetParent(nullptr);
    }

    int Left() const { return left_; }
    void SetLeft(int v) {
        Note("Left");
        left_ = v;
    }
    int Top() const { return top_; }
    void SetTop(int v) {
        Note("Top");
        top_ = v;
    }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) {
        Note("Visible");
        visible_ = v;
    }
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& v) {
        Note("Caption");
        // True only when both Loading() and csReading hold at this call, and each call overwrites
        // the flag.
        captionSetWhileLoading = Loading() && ComponentState().Contains(csReading);
        caption_ = v;
    }
    int32_t Color() const { return color_; }
    void SetColor(int32_t v) {
        Note("Color");
        color_ = v;
    }

    TTestControl* Parent() const { return parent_; }
    // Setting the current parent again returns early, so no duplicate entry appears. Otherwise the
    // control leaves the old parent's list and is appended to the new one, so children_ keeps the
    // order of attachment.
    void SetParent(TTestControl* p) {
        if (p == parent_) return;
        if (parent_) {
            auto& list = parent_->children_;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        parent_ = p;
        if (p) p->children_.push_back(this);
    }
    const std::vector<TTestControl*>& Children() const { return children_; }

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return parent_; }
    void SetParentComponent(TComponent* value) override { SetParent(As<TTestControl>(value)); }
    // Iterates a copy so proc may reparent or destroy children without invalidating the loop.
    void GetChildren(const TGetChildProc& proc, TComponent*) override {
        for (TTestControl* c : std::vector<TTestControl*>(children_))
            proc(c);
    }
    // Runs the base Loaded first, then counts the call and logs "Loaded:" plus the name.
    void Loaded() override {
        TComponent::Loaded();
        ++loadedCount;
        AddLog("Loaded:" + Name());
    }

    bool ownerLoadingAtCreate = false;
    bool captionSetWhileLoading = false;
    int loadedCount = 0;

protected:
    // For a control named Button1, setting Left logs "Button1.Left". The check skips building the
    // string when logging is off.
    void Note(const char* prop) {
        if (LogEnabled()) AddLog(Name() + "." + prop);
    }

private:
    int left_ = 0;
    int top_ = 0;
    bool visible_ = true;
    std::string caption_;
    int32_t color_ = tcFace;
    TTestControl* parent_ = nullptr;
    std::vector<TTestControl*> children_;
};

inline const TClassInfo& TTestControl::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TTestControl>("TTestControl")
            .Prop("Left", &TTestControl::Left, &TTestControl::SetLeft, 0)
            .Prop("Top", &TTestControl::Top, &TTestControl::SetTop, 0)
            .Prop("Visible", &TTestControl::Visible, &TTestControl::SetVisible, true)
            .Prop("Caption", &TTestControl::Caption, &TTestControl::SetCaption, std::string())
            .Prop("Color", TypeInfoTestColor(), &TTestControl::Color, &TTestControl::SetColor, tcFace)
            .Build();
    return info;
}

// A button: enumeration, Word, set, owned font and string list, a reference to another control,
// an event, GroupIndex before Down (Down is ignored while GroupIndex is 0) and a setter that throws.
class TTestButton : public TTestControl {
    VCL_CLASS(TTestButton, TTestControl)
public:
    using TTestControl::TTestControl;

    TTestShape Shape() const { return shape_; }
    void SetShape(TTestShape v) {
        Note("Shape");
        shape_ = v;
    }
    uint16_t Port() const { return port_; }
    void SetPort(uint16_t v) {
        Note("Port");
        port_ = v;
    }
    TTestFontStyles Options() const { return options_; }
    void SetOptions(TTestFontStyles v) {
        Note("Options");
        options_ = v;
    }
    int GroupIndex() const { return groupIndex_; }
    // Order matters with SetDown. GroupIndex = 1 then Down = True leaves down_ true. Down = True
    // then GroupIndex = 1 leaves it false, because Down was ignored while groupIndex_ was still 0.
    void SetGroupIndex(int v) {
        Note("GroupIndex");
        groupIndex_ = v;
        if (v == 0) down_ = false;
    }
    bool Down() const { return down_; }
    void SetDown(bool v) {
        Note("Down");
        if (groupIndex_ != 0) down_ = v;
    }
    int Limit() const { return limit_; }
    // Throws before assigning, so a negative value leaves limit_ unchanged; this setter logs
    // nothing.
    void SetLimit(int v) {
        if (v < 0) throw EConvertError("Limit must not be negative");
        limit_ = v;
    }
    // Both getters hand out pointers to embedded members, so the const_cast lets a const getter
    // return a mutable pointer. The setters copy through Assign, and the button keeps its own
    // objects.
    TTestFont* Font() const { return const_cast<TTestFont*>(&font_); }
    void SetFont(TTestFont* v) { font_.Assign(v); }
    TStringList* Items() const { return const_cast<TStringList*>(&items_); }
    void SetItems(TStringList* v) { items_.Assign(v); }
    TTestControl* Buddy() const { return buddy_; }
    // Unregisters from the old buddy and registers with the new one. When the buddy is removed,
    // Notification then clears buddy_.
    void SetBuddy(TTestControl* v) {
        Note("Buddy");
        if (buddy_) buddy_->RemoveFreeNotification(this);
        buddy_ = v;
        if (v) v->FreeNotification(this);
    }

    TNotifyEvent OnClick;

    // The base handling runs first, then a dangling buddy_ is cleared.
    void Notification(TComponent* c, TOperation op) override {
        TTestControl::Notification(c, op);
        if (op == opRemove && c == buddy_) buddy_ = nullptr;
    }

private:
    TTestShape shape_ = tsSquare;
    uint16_t port_ = 80;
    TTestFontStyles options_{tfBold};
    int groupIndex_ = 0;
    bool down_ = false;
    int limit_ = 0;
    TTestFont font_;
    TStringList items_;
    TTestControl* buddy_ = nullptr;
};

inline const TClassInfo& TTestButton::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TTestButton>("TTestButton")
            .Prop("Shape", &TTestButton::Shape, &TTestButton::SetShape, tsSquare)
            .Prop("Port", &TTestButton::Port, &TTestButton::SetPort, 80)
            .Prop("Options", &TTestButton::Options, &TTestButton::SetOptions) // always stored
            .Prop("GroupIndex", &TTestButton::GroupIndex, &TTestButton::SetGroupIndex, 0)
            .Prop("Down", &TTestButton::Down, &TTestButton::SetDown, false)
            .Prop("Limit", &TTestButton::Limit, &TTestButton::SetLimit, 0)
            .Prop("Font", &TTestButton::Font, &TTestButton::SetFont)
            .Prop("Items", &TTestButton::Items, &TTestButton::SetItems)
            .Prop("Buddy", &TTestButton::Buddy, &TTestButton::SetBuddy)
            .Event("OnClick", &TTestButton::OnClick)
            .Build();
    return info;
}

// A non-visual component: it has no parent, so the root writes it.
class TTestTimer : public TComponent {
    VCL_CLASS(TTestTimer, TComponent)
public:
    using TComponent::TComponent;
    // Plain fields, registered with the same member pointer as both getter and setter.
    int Interval = 1000;
    bool Enabled = true;
    TNotifyEvent OnTimer;
    int loadedCount = 0;
    // Extra binary data that is always written, also when empty ("Icon = {}").
    std::vector<uint8_t> Icon;
    // Counts how many times the Icon reader runs.
    int iconReads = 0;
    void DefineProperties(TFiler& filer) override {
        filer.DefineBinaryProperty(
            "Icon",
            [this](TStream& s) {
                ++iconReads;
                Icon.assign(static_cast<size_t>(s.Size()), 0);
                s.ReadBuffer(Icon.data(), static_cast<int64_t>(Icon.size()));
            },
            [this](TStream& s) { s.WriteBuffer(Icon.data(), static_cast<int64_t>(Icon.size())); }, true);
    }
    // Checks its settings once the whole file has been read.
    void Loaded() override {
        TComponent::Loaded();
        ++loadedCount;
        AddLog("Loaded:" + Name());
        // The count and the log entry are made before the throw, so they still record a rejected
        // negative Interval.
        if (Interval < 0) throw EInvalidOperation("Interval must not be negative");
    }
};

inline const TClassInfo& TTestTimer::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TTestTimer>("TTestTimer")
                                       .Prop("Interval", &TTestTimer::Interval, &TTestTimer::Interval, 1000)
                                       .Prop("Enabled", &TTestTimer::Enabled, &TTestTimer::Enabled, true)
                                       .Event("OnTimer", &TTestTimer::OnTimer)
                                       .Build();
    return info;
}

// The form-like root: published methods name the event handlers of its file.
class TTestForm : public TTestControl {
    VCL_CLASS(TTestForm, TTestControl)
public:
    using TTestControl::TTestControl;

    TTestControl* ActiveControl() const { return active_; }
    void SetActiveControl(TTestControl* v) {
        Note("ActiveControl");
        active_ = v;
    }
    int Version() const { return version_; }
    void SetVersion(int v) { version_ = v; }
    TNotifyEvent OnShow;

    // Records the sender as a TComponent; the dynamic_cast gives null when the sender is not one.
    void ButtonClick(TObject* sender) { clicks.push_back(dynamic_cast<TComponent*>(sender)); }
    void FormShow(TObject*) { ++shows; }
    void TimerTick(TObject*) { ++ticks; }
    void Resized(int) {}

    void Notification(TComponent* c, TOperation op) override {
        TTestControl::Notification(c, op);
        if (op == opRemove && c == active_) active_ = nullptr;
    }
    // Non-visual components first, then the child controls.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override {
        // The base TComponent list comes first, then the children_ list from TTestControl, in
        // attachment order.
        TComponent::GetChildren(proc, root);
        TTestControl::GetChildren(proc, root);
    }

    // Extra data "Settings": a list of mixed values (nested lists allowed), kept as text such as
    // "i:5", "f:1.5", "s:abc", "b:1", "id:name", "(" and ")".
    std::vector<std::string> Settings;
    // Runs the base definitions first; Settings is stored only when it is not empty.
    void DefineProperties(TFiler& filer) override {
        TTestControl::DefineProperties(filer);
        filer.DefineProperty(
            "Settings",
            [this](TReader& r) {
                Settings.clear();
                ReadSettings(r);
            },
            [this](TWriter& w) {
                // Starts at 0 because Settings[0] is the outer "(" that ReadSettings pushed;
                // WriteSettings steps past it before writing items.
                size_t i = 0;
                WriteSettings(w, i);
            },
            !Settings.empty());
    }

    std::vector<TComponent*> clicks;
    int shows = 0;
    int ticks = 0;

private:
    // Flattens a list into Settings, with "(" before the items and ")" after, recursing for nested
    // lists. For example, (5, 'abc', (True)) gives "(", "i:5", "s:abc", "(", "b:1", ")", ")".
    // std::to_string turns 1.5 into "f:1.500000". Value types not handled throw EReadError.
    void ReadSettings(TReader& r) {
        r.ReadListBegin();
        Settings.push_back("(");
        while (!r.EndOfList()) {
            switch (r.NextValue()) {
            case TValueType::Integer:
                Settings.push_back("i:" + std::to_string(r.ReadInteger()));
                break;
            case TValueType::Extended:
                Settings.push_back("f:" + std::to_string(r.ReadFloat()));
                break;
            case TValueType::String:
                Settings.push_back("s:" + r.ReadString());
                break;
            case TValueType::True:
            case TValueType::False:
                Settings.push_back(r.ReadBoolean() ? "b:1" : "b:0");
                break;
            case TValueType::Ident:
                Settings.push_back("id:" + r.ReadIdent());
                break;
            case TValueType::List:
                ReadSettings(r);
                break;
            default:
                throw EReadError("unsupported value in Settings");
            }
        }
        r.ReadListEnd();
        Settings.push_back(")");
    }
    // On entry i is at this level's "(". A nested "(" recurses and returns with i on its matching
    // ")", which the loop's ++i then passes. The loop stops at this level's ")" or at the end of
    // Settings. v is the text after the first ':', and items that match no prefix, such as "id:",
    // are written as identifiers.
    void WriteSettings(TWriter& w, size_t& i) {
        w.WriteListBegin();
        for (++i; i < Settings.size() && Settings[i] != ")"; ++i) {
            const std::string& e = Settings[i];
            std::string v = e.substr(e.find(':') + 1);
            if (e == "(")
                WriteSettings(w, i);
            else if (e.starts_with("i:"))
                w.WriteInteger(std::stoll(v));
            else if (e.starts_with("f:"))
                w.WriteFloat(std::stod(v));
            else if (e.starts_with("s:"))
                w.WriteString(v);
            else if (e.starts_with("b:"))
                w.WriteBoolean(v == "1");
            else
                w.WriteIdent(v);
        }
        w.WriteListEnd();
    }

    TTestControl* active_ = nullptr;
    int version_ = 0;
};

inline const TClassInfo& TTestForm::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TTestForm>("TTestForm")
            .Prop("ActiveControl", &TTestForm::ActiveControl, &TTestForm::SetActiveControl)
            .Prop("Version", &TTestForm::Version, &TTestForm::SetVersion) // always stored
            .Event("OnShow", &TTestForm::OnShow)
            .Method("ButtonClick", &TTestForm::ButtonClick)
            .Method("FormShow", &TTestForm::FormShow)
            .Method("TimerTick", &TTestForm::TimerTick)
            .Method("Resized", &TTestForm::Resized)
            .Build();
    return info;
}

// A form class derived from TTestForm, as a designed form derives from the library's form.
class TMainForm : public TTestForm {
    VCL_CLASS(TMainForm, TTestForm)
public:
    using TTestForm::TTestForm;
};

// Registers no members of its own, so everything it streams comes from TTestForm and the classes
// above it.
inline const TClassInfo& TMainForm::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TMainForm>("TMainForm").Build();
    return info;
}

// The static initializer registers the five component classes on the first call only; later calls
// do nothing.
inline void RegisterFormTestClasses() {
    static const bool registered = [] {
        RegisterClasses({&TTestControl::StaticClassInfo(), &TTestButton::StaticClassInfo(),
                         &TTestTimer::StaticClassInfo(), &TTestForm::StaticClassInfo(),
                         &TMainForm::StaticClassInfo()});
        return true;
    }();
    (void)registered;
}

} // namespace formtest
