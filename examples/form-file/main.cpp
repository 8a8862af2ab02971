// A form read from a form file: a gradient panel as a banner and an explorer button below it. The
// program includes only the class library; the two packages are linked and register their classes
// as they load.
//
//   form-file PICTURE.png
#include <cstdio>
#include <exception>
#include <memory>

#include <vcl/vcl.h>

namespace {

const char* const kForm = R"(object MainForm: TForm
  Left = 80
  Top = 60
  Width = 360
  Height = 200
  Caption = 'A form from a form file'
  object Banner: TKIVGradientPanel
    Left = 0
    Top = 0
    Width = 352
    Height = 60
    Align = alTop
    Caption = 'Welcome'
    BeginColor = clNavy
    EndColor = clAqua
  end
  object OpenButton: TKIVExplorerButton
    Left = 16
    Top = 80
    Width = 96
    Height = 28
    Caption = '&Open'
  end
end
)";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: form-file PICTURE.png\n");
        return 2;
    }
    try {
        using namespace vcl;
        std::unique_ptr<TComponent> form(ReadComponentFromText(kForm, nullptr));
        auto* shown = dynamic_cast<TForm*>(form.get());
        if (!shown) throw Exception("the form file does not describe a form");
        shown->Show();
        Application->ProcessMessages();
        SavePng(*CaptureScreen(), argv[1]);
        std::printf("%s with %d components, picture in %s\n", shown->Name().c_str(), shown->ComponentCount(),
                    argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "form-file: %s\n", e.what());
        return 1;
    }
}
