// TMemo: the many-line field. Its text is its Lines joined by "\r\n"; Enter starts a new line
// (WantReturns, else Ctrl+Enter), Tab types a tab with WantTabs; long lines wrap at blanks with
// WordWrap; ScrollBars ssVertical / ssBoth give it the window layer's vertical scroll bar.
#pragma once

#include <memory>

#include "controls/Edit.h"
#include "core/Strings.h"

namespace vcl {

// Which scroll bars a memo shows. The window layer has only the vertical bar: ssHorizontal is
// kept and written back but shows none.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
VCL_ENUM_TYPE(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")

class TCustomMemo;

// The memo's lines: its text split at line breaks (the lines the user typed, not the wrapped
// lines on the screen), read and written through the memo's text.
class TMemoStrings : public TStrings {
    VCL_CLASS(TMemoStrings, TStrings)
public:
    explicit TMemoStrings(TCustomMemo* memo) : memo_(memo) {}
    int Count() const override;
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;

private:
    std::vector<std::string> Split() const;
    void Join(const std::vector<std::string>& lines);
    TCustomMemo* memo_;
};

class TCustomMemo : public TCustomEdit {
    VCL_CLASS(TCustomMemo, TCustomEdit)
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    TStrings* Lines() const { return lines_.get(); }
    void SetLines(TStrings* value) { lines_->Assign(value); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool value) { wantReturns_ = value; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool value) { wantTabs_ = value; }
    // The first line shown and the number of lines as shown (wrapped lines count each).
    int TopLine() const { return TCustomEdit::TopLine(); }
    int ShownLineCount() const { return static_cast<int>(ShownLines().size()); }
    // A line as shown (a wrapped part of a line keeps its blank at the end); "" out of range.
    std::string ShownLine(int index) const;

protected:
    bool MultiLine() const override { return true; }
    bool WrapsWords() const override { return wordWrap_; }
    bool AcceptsReturns() const override { return wantReturns_; }
    bool AcceptsTabs() const override { return wantTabs_; }
    std::string StoredText(const std::u32string& text) const override;
    std::u32string EditedText(const std::string& stored) const override;
    int StoredIndex(int pos) const override;
    int EditedIndex(int stored) const override;
    void CreateParams(TCreateParams& Params) override;
    void LinesChanged() override;

    void WMVScroll(TMessage& m);
    void WMMouseWheel(TMessage& m);

private:
    bool HasVerticalBar() const { return scrollBars_ == ssVertical || scrollBars_ == ssBoth; }
    std::unique_ptr<TMemoStrings> lines_;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
};

class TMemo : public TCustomMemo {
    VCL_CLASS(TMemo, TCustomMemo)
public:
    explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

} // namespace vcl
