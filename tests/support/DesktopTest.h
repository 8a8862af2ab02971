// A fixture for tests on the headless desktop: a fresh application, the default colour scheme and
// an 800 x 600 screen before each test, and the scheme and application reset after it.
#pragma once

#include <gtest/gtest.h>

#include <vcl/vcl.h>

namespace testsupport {

struct DesktopTest : ::testing::Test {
    void SetUp() override {
        vcl::Application->Reset();
        vcl::ResetSysColors();
        vcl::Desktop().SetScreenSize(800, 600);
    }
    void TearDown() override {
        vcl::ResetSysColors();
        vcl::Application->Reset();
    }
};

} // namespace testsupport
