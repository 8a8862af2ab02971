// Shared by the edit and memo tests: a shown form with one field, and key scripts.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <vcl/vcl.h>
#include "DesktopTest.h"

namespace edittest {

using namespace vcl;

struct TextEditTest : testsupport::DesktopTest {
    void SetUp() override {
        DesktopTest::SetUp();
        Clipboard().Clear();
    }
};

// A borderless form at (100, 100) with the field T at (10, 10), focused, everything delivered.
template <class T> struct FieldForm {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    T* field = nullptr;
    int changes = 0;
    explicit FieldForm(const std::string& text, int width = 200, int height = 21) {
        form->SetBorderStyle(bsNone);
        form->SetBounds(100, 100, 400, 300);
        field = new T(form.get());
        field->SetParent(form.get());
        field->SetBounds(10, 10, width, height);
        field->SetText(text);
        field->OnChange = [this](TObject*) { ++changes; };
        form->Show();
        form->SetActiveControl(field);
        Application->ProcessMessages();
    }
};

// Presses keys one after another: "Left", "S+Home" (Shift), "C+Right" (Ctrl), "CS+Left", and
// "'text'" types text. Words are separated by blanks.
inline void Keys(const std::string& script) {
    std::istringstream in(script);
    std::string word;
    while (in >> word) {
        if (word.front() == '\'') {
            std::string text = word.substr(1);
            while (text.empty() || text.back() != '\'') {
                std::string more;
                if (!(in >> more)) break;
                text += " " + more;
            }
            text.pop_back();
            Desktop().TypeText(text);
            continue;
        }
        TShiftState shift;
        const size_t plus = word.find('+');
        std::string key = word;
        if (plus != std::string::npos) {
            for (char m : word.substr(0, plus)) shift.Include(m == 'S' ? ssShift : ssCtrl);
            key = word.substr(plus + 1);
        }
        static const std::map<std::string, WORD> names = {
            {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP},       {"Down", VK_DOWN},   {"Home", VK_HOME},
            {"End", VK_END},   {"Del", VK_DELETE},  {"Back", VK_BACK},   {"Ins", VK_INSERT},  {"Enter", VK_RETURN},
            {"Tab", VK_TAB},   {"PgUp", VK_PRIOR},  {"PgDn", VK_NEXT}};
        auto it = names.find(key);
        const WORD vk = it != names.end() ? it->second : static_cast<WORD>(key[0]);
        Desktop().PressKey(vk, shift);
        Desktop().ReleaseKey(vk);
    }
    Application->ProcessMessages();
}

// The text with the selection marked: "[" where it starts, "]" where it ends, "|" for the caret
// when nothing is selected.
inline std::string Marked(const TCustomEdit* e) {
    std::u32string t = Utf8ToCodePoints(e->Text());
    const int start = e->SelStart(), end = start + e->SelLength();
    std::string out;
    for (int i = 0; i <= static_cast<int>(t.size()); ++i) {
        if (e->SelLength() == 0 && i == start) out += '|';
        if (e->SelLength() > 0 && i == start) out += '[';
        if (e->SelLength() > 0 && i == end) out += ']';
        if (i < static_cast<int>(t.size())) out += CodePointsToUtf8(t.substr(static_cast<size_t>(i), 1));
    }
    // A memo's line breaks read as "/".
    for (size_t at; (at = out.find("\r\n")) != std::string::npos;) out.replace(at, 2, "/");
    return out;
}

// "ab/cd" with "\r\n" for each "/".
inline std::string Breaks(std::string s) {
    for (size_t at; (at = s.find('/')) != std::string::npos;) s.replace(at, 1, "\r\n");
    return s;
}

} // namespace edittest
