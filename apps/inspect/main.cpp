// inspect: an object inspector on the command line.
//
//   inspect [--packages DIR | --package FILE...] [--skip-unknown] [--edit Component.Property]... FORM
//
// Loads the pack's packages (every kiv*.so of DIR, by default the lib directory beside the
// program's bin directory; or only the FILEs given), registers them as the form designer does,
// reads the form file FORM in design state and prints each component (the root first, then the
// components it owns, in creation order) with its published properties as an object inspector
// shows them: the text of the property's registered editor (or the general editor of its kind),
// and the editor's marks: [...] opens a dialog, [v] has a value list, [+] has sub-properties,
// "read-only" cannot be typed over. Events follow under "Events".
//
// --skip-unknown reads a form file written by a later version of the class library: a property the
// class does not have, or a value its type does not have, is skipped instead of ending the read.
// Each skipped one is listed after the components ("Skipped:", then "  line L: Component.Property
// (what was wrong)"). Other errors, an unknown class among them, still fail.
//
// --edit runs the editor's Edit (what the ellipsis button does) after the listing. Message boxes it
// shows are printed; on the headless desktop each is answered with its default button.
//
// Exit status 0; 1 with one line on standard error naming the file (and, for a form file, the line)
// for a missing or broken form file, an unknown class, a package that fails to load, an unknown
// component or property to edit, or an editor without a dialog.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <vcl/vcl.h>

namespace {

// A failure reported as one line: "inspect: <where>: <what>".
struct Failure {
    std::string Where;
    std::string What;
};

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

struct Options {
    std::string PackageDir;
    std::vector<std::string> PackageFiles;
    std::vector<std::string> Edits;
    std::string FormFile;
    bool SkipUnknown = false;
};

const char* const kUsage =
    "usage: inspect [--packages DIR | --package FILE...] [--skip-unknown] [--edit Component.Property]... FORM";

Options ParseArguments(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) throw Failure{arg, std::string(what) + " expected after it"};
            return argv[++i];
        };
        if (arg == "--packages") o.PackageDir = value("a directory");
        else if (arg == "--package") o.PackageFiles.push_back(value("a package file"));
        else if (arg == "--edit") o.Edits.push_back(value("Component.Property"));
        else if (arg == "--skip-unknown") o.SkipUnknown = true;
        else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << "\n";
            std::exit(0);
        } else if (arg.starts_with("-")) throw Failure{arg, "unknown option (" + std::string(kUsage) + ")"};
        else if (!o.FormFile.empty()) throw Failure{arg, "only one form file can be inspected"};
        else o.FormFile = arg;
    }
    if (o.FormFile.empty()) throw Failure{"arguments", std::string("no form file (") + kUsage + ")"};
    if (!o.PackageDir.empty() && !o.PackageFiles.empty())
        throw Failure{"arguments", "--packages and --package exclude each other"};
    return o;
}

// The package files of a directory: kiv*.so, in name order.
std::vector<std::string> PackagesIn(const std::string& dir) {
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("kiv") && name.ends_with(".so"))
            files.push_back(entry.path().string());
    }
    if (ec) throw Failure{dir, ec.message()};
    std::sort(files.begin(), files.end());
    return files;
}

// The lib directory beside the program's bin directory: the build tree's, else the installed one.
std::string DefaultPackageDir() {
    const std::filesystem::path programDir(vcl::ProgramDir());
    std::error_code ec;
    for (const char* lib : {"lib", KIV_INSTALL_LIBDIR}) {
        const std::filesystem::path dir = (programDir / ".." / lib).lexically_normal();
        if (std::filesystem::is_directory(dir, ec)) return dir.string();
    }
    return (programDir / ".." / "lib").lexically_normal().string();
}

// The loaded packages; unloaded in reverse order when it goes (after the form is freed).
class LoadedPackages {
public:
    LoadedPackages() = default;
    LoadedPackages(const LoadedPackages&) = delete;
    LoadedPackages& operator=(const LoadedPackages&) = delete;
    ~LoadedPackages() {
        for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) {
            try {
                vcl::UnloadPackage(*it);
            } catch (const vcl::Exception&) {
            }
        }
    }
    void LoadAndRegister(const std::string& path) {
        if (!std::filesystem::exists(path)) throw Failure{path, "no such package file"};
        try {
            handles_.push_back(vcl::LoadPackage(path));
            vcl::RegisterPackage(handles_.back());
        } catch (const std::exception& e) {
            throw Failure{"", OneLine(e.what())}; // the package host's messages name the file
        }
    }

private:
    std::vector<vcl::TPackageHandle> handles_;
};

std::string ReadFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw Failure{path, "no such file"};
    if (std::filesystem::is_directory(path, ec)) throw Failure{path, "is a directory, not a form file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{path, "cannot be opened"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw Failure{path, "cannot be read"};
    return text.str();
}

std::string Marks(const vcl::TPropertyAttributes& attributes) {
    std::string marks;
    if (attributes.Contains(vcl::paDialog)) marks += " [...]";
    if (attributes.Contains(vcl::paValueList)) marks += " [v]";
    if (attributes.Contains(vcl::paSubProperties)) marks += " [+]";
    if (attributes.Contains(vcl::paReadOnly)) marks += " read-only";
    return marks;
}

struct InspectorLine {
    std::string Name;
    std::string Value;
    std::string Marks;
};

InspectorLine LineOf(vcl::TComponent* component, const vcl::TPropInfo& prop) {
    InspectorLine line{prop.Name, "", ""};
    std::unique_ptr<vcl::TPropertyEditor> editor = vcl::GetPropertyEditor(component, prop.Name);
    if (!editor) {
        line.Value = "(no editor)";
        return line;
    }
    try {
        line.Value = editor->GetValue();
    } catch (const std::exception& e) {
        line.Value = "(" + OneLine(e.what()) + ")";
    }
    vcl::TPropertyAttributes attributes = editor->GetAttributes();
    if (!prop.Writable()) attributes.Include(vcl::paReadOnly);
    line.Marks = Marks(attributes);
    return line;
}

bool LessCaseInsensitive(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

void PrintLines(const std::vector<InspectorLine>& lines) {
    size_t width = 0;
    for (const auto& l : lines) width = std::max(width, l.Name.size());
    for (const auto& l : lines) {
        std::string text = "  " + l.Name + std::string(width - l.Name.size() + 2, ' ') + l.Value + l.Marks;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        std::cout << text << "\n";
    }
}

// One component as the inspector lists it: properties, then events, each sorted by name.
void PrintComponent(vcl::TComponent* component) {
    std::cout << component->Name() << ": " << component->ClassName() << "\n";
    std::vector<const vcl::TPropInfo*> props = component->ClassType()->Properties();
    std::sort(props.begin(), props.end(),
              [](const vcl::TPropInfo* a, const vcl::TPropInfo* b) { return LessCaseInsensitive(a->Name, b->Name); });
    std::vector<InspectorLine> properties, events;
    for (const vcl::TPropInfo* prop : props) {
        const bool isEvent = prop->PropType->Kind == vcl::TTypeKind::Method;
        (isEvent ? events : properties).push_back(LineOf(component, *prop));
    }
    PrintLines(properties);
    if (!events.empty()) {
        std::cout << " Events\n";
        PrintLines(events);
    }
}

vcl::TComponent* FindByName(vcl::TComponent* root, const std::string& name) {
    if (vcl::SameText(root->Name(), name)) return root;
    return root->FindComponent(name);
}

std::string ButtonName(int id) {
    switch (id) {
    case vcl::IDOK: return "OK";
    case vcl::IDCANCEL: return "Cancel";
    case vcl::IDABORT: return "Abort";
    case vcl::IDRETRY: return "Retry";
    case vcl::IDIGNORE: return "Ignore";
    case vcl::IDYES: return "Yes";
    case vcl::IDNO: return "No";
    default: return std::to_string(id);
    }
}

void RunEditor(vcl::TComponent* root, const std::string& target) {
    const size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        throw Failure{target, "--edit takes Component.Property"};
    const std::string componentName = target.substr(0, dot), propertyName = target.substr(dot + 1);
    vcl::TComponent* component = FindByName(root, componentName);
    if (!component) throw Failure{target, "the form has no component named " + componentName};
    std::unique_ptr<vcl::TPropertyEditor> editor = vcl::GetPropertyEditor(component, propertyName);
    if (!editor)
        throw Failure{target, component->ClassName() + " has no published property named " + propertyName};
    if (!editor->GetAttributes().Contains(vcl::paDialog))
        throw Failure{target, "the editor of " + editor->GetName() + " has no dialog to open"};
    vcl::Application->ClearMessageBoxes();
    std::cout << "\nEdit " << component->Name() << "." << editor->GetName() << "\n";
    try {
        editor->Edit();
    } catch (const std::exception& e) {
        throw Failure{target, "the editor failed: " + OneLine(e.what())};
    }
    for (const auto& box : vcl::Application->MessageBoxes()) {
        std::cout << "  message box \"" << box.Caption << "\"\n";
        std::istringstream text(box.Text);
        for (std::string line; std::getline(text, line);) std::cout << (line.empty() ? "  |" : "  | " + line) << "\n";
        std::cout << "  answered " << ButtonName(box.Answer) << "\n";
    }
    std::cout << "  " << editor->GetName() << " = " << editor->GetValue() << "\n";
}

int Run(int argc, char** argv) {
    const Options options = ParseArguments(argc, argv);
    if (vcl::Backend().Name() == "headless") {
        // Nobody can click on the headless desktop: the default button answers.
        vcl::Application->SetMessageBoxHandler(
            [](const std::string&, const std::string&, vcl::UINT flags) { return vcl::MessageBoxDefaultButton(flags); });
    }
    LoadedPackages packages;
    if (!options.PackageFiles.empty()) {
        for (const auto& file : options.PackageFiles) packages.LoadAndRegister(file);
    } else {
        const std::string dir = options.PackageDir.empty() ? DefaultPackageDir() : options.PackageDir;
        for (const auto& file : PackagesIn(dir)) packages.LoadAndRegister(file);
    }

    const std::string text = ReadFile(options.FormFile);
    // The form designer's view: everything read is in design state from its creation on.
    vcl::TComponent designer(nullptr);
    vcl::SetDesigning(&designer, true);
    vcl::TComponent* root = nullptr;
    std::vector<vcl::TReadPropertyError> skipped;
    vcl::TReadOptions readOptions;
    if (options.SkipUnknown) readOptions.OnError = vcl::SkipUnknownProperties(skipped);
    try {
        root = vcl::ReadComponentFromText(text, &designer, readOptions);
    } catch (const vcl::EReadError& e) {
        throw Failure{options.FormFile, OneLine(e.Message())};
    } catch (const std::exception& e) {
        throw Failure{options.FormFile, OneLine(e.what())};
    }
    PrintComponent(root);
    for (int i = 0; i < root->ComponentCount(); ++i) {
        std::cout << "\n";
        PrintComponent(root->Components(i));
    }
    if (!skipped.empty()) {
        std::cout << "\nSkipped:\n";
        for (const auto& s : skipped) {
            const std::string owner = s.ComponentName.empty() ? s.ClassName : s.ComponentName;
            std::cout << "  line " << s.Line << ": " << owner << "." << s.PropertyName << " ("
                      << (s.Kind == vcl::TReadErrorKind::UnknownProperty ? "unknown property" : "unknown value")
                      << ")\n";
        }
    }
    for (const auto& target : options.Edits) RunEditor(root, target);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const Failure& f) {
        std::cout.flush();
        std::cerr << "inspect: " << (f.Where.empty() ? "" : f.Where + ": ") << f.What << "\n";
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "inspect: " << OneLine(e.what()) << "\n";
    }
    return 1;
}
