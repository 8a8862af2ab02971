// A form built in code: a box progress bar advanced by a loop while the form repaints, and a
// picture of the screen when it is done.
//
//   progress-in-code PICTURE.png
#include <cstdio>
#include <exception>
#include <memory>

#include <kiv/Kivprogress.h>
#include <vcl/vcl.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: progress-in-code PICTURE.png\n");
        return 2;
    }
    try {
        using namespace vcl;
        std::unique_ptr<TForm> form(new TForm(nullptr));
        form->SetCaption("Copying files");
        form->SetBounds(100, 100, 300, 120);

        auto* label = new TLabel(form.get());
        label->SetParent(form.get());
        label->SetBounds(12, 12, 200, 16);

        auto* bar = new kiv::TKIVProgress(form.get());
        bar->SetParent(form.get());
        bar->SetBounds(12, 40, 260, 20);
        bar->SetMaxValue(40);

        form->Show();
        for (int done = 0; done <= 40; ++done) {
            bar->SetProgress(done); // repaints at once, as inside a busy loop
            label->SetCaption("File " + std::to_string(done) + " of 40");
            Application->ProcessMessages();
        }
        SavePng(*CaptureScreen(), argv[1]);
        std::printf("%.0f%% done, picture in %s\n", bar->GetPercentDone(), argv[1]);
        return bar->GetPercentDone() == 100.0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "progress-in-code: %s\n", e.what());
        return 1;
    }
}
