// A program that links a package but names none of its symbols (it only reads a form file) still
// gets the package's classes: linking a package keeps it loaded under --as-needed.
#include <gtest/gtest.h>

#include <memory>

#include <vcl/vcl.h>

namespace {

TEST(LinkedPackage, FormFileReadsComponentOfPackageNamedByNoCode) {
    ASSERT_NE(vcl::FindClass("TKIVGradientPanel"), nullptr);
    std::unique_ptr<vcl::TComponent> form(vcl::ReadComponentFromText(R"(object F: TForm
  object Banner: TKIVGradientPanel
    Caption = 'Linked'
  end
end
)",
                                                                      nullptr));
    ASSERT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(form->Components(0)->ClassName(), "TKIVGradientPanel");
    EXPECT_EQ(vcl::GetStrProp(form->Components(0), "Caption"), "Linked");
}

} // namespace
