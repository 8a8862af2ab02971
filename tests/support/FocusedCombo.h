// A combo box of class TCombo on a shown form, focused and ready for keys typed on the headless
// desktop (an 800 x 600 screen, an empty clipboard), with the helpers that queue key presses and
// text and deliver them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <vcl/vcl.h>

namespace testsupport {

template <class TCombo> struct FocusedComboTest : ::testing::Test {
    void SetUp() override {
        vcl::Application->Reset();
        vcl::Desktop().SetScreenSize(800, 600);
        vcl::Clipboard().Clear();
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(10, 10, 300, 200);
        combo = new TCombo(form.get());
        combo->SetParent(form.get());
        combo->SetBounds(10, 10, 150, combo->Height());
        form->Show();
        vcl::Application->ProcessMessages();
        combo->SetFocus();
        vcl::Application->ProcessMessages();
    }
    void TearDown() override {
        form.reset();
        vcl::Application->Reset();
    }
    void Press(vcl::WORD vk, vcl::TShiftState shift = {}) {
        vcl::Desktop().PressKey(vk, shift);
        vcl::Desktop().ReleaseKey(vk);
        vcl::Application->ProcessMessages();
    }
    void Type(const std::string& text) {
        vcl::Desktop().TypeText(text);
        vcl::Application->ProcessMessages();
    }

    std::unique_ptr<vcl::TForm> form;
    TCombo* combo = nullptr;
};

} // namespace testsupport
