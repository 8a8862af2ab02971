// Unit Kivformposition: the form position store (TKIVFormPosition), package kiv_formposition.
#pragma once

#include <vcl/vcl.h>

#include "controls/Forms.h"
#include "packages/UnitInit.h"

namespace kiv {

/// Where the form position store keeps its INI file: the program's own directory, or the
/// directory that stands in for the system-wide one (vcl::WindowsDir()).
enum TIniFileDirectory { ProgramDir, /**< the program's own directory */ WindowsDir /**< the directory that stands in for the system-wide one */ };
VCL_ENUM_TYPE(TIniFileDirectory, "ProgramDir", "WindowsDir")

/// A non-visual component that makes its form reappear where and how large the user left it.
/// When the form has been read from its form file at run time (Loaded), the form's Width and Height
/// (SaveDimension) and Left and Top (SavePosition) are read from the section "Values" of the INI
/// file; SaveSettings, called by the application, writes them back. A missing key (or one without
/// a number) leaves the size as it is and centres the form on the screen. Values are applied as
/// they are (off-screen positions, negative sizes), only limited to +/-16777216 so that the
/// controls' arithmetic cannot overflow. At design time the file
/// is neither read nor written. The owner must be a form (another owner raises EInvalidCast);
/// without an owner the component holds an empty file name and does nothing.
class TKIVFormPosition : public vcl::TComponent {
    VCL_CLASS(TKIVFormPosition, vcl::TComponent)
public:
    /// Creates the store; with a form as owner, IniFileName starts as the form's name plus ".ini".
    explicit TKIVFormPosition(vcl::TComponent* AOwner);

    /// Which directory holds the INI file (default ProgramDir).
    TIniFileDirectory IniFileDirectory() const { return iniFileDirectory_; }
    /// Sets IniFileDirectory.
    void SetIniFileDirectory(TIniFileDirectory value);
    /// The name of the INI file, lower case (default: the form's name plus ".ini").
    const std::string& IniFileName() const { return iniFileName_; }
    /// Accepts only a name of at most 12 characters (code points, not bytes) whose extension is ".ini" in lower case and
    /// stores it lower-cased; any other name is ignored without a message.
    void SetIniFileName(const std::string& value);
    /// Whether the form's Width and Height are restored and saved (default true).
    bool SaveDimension() const { return saveDimension_; }
    /// Sets SaveDimension.
    void SetSaveDimension(bool value);
    /// Whether the form's Left and Top are restored and saved (default true).
    bool SavePosition() const { return savePosition_; }
    /// Sets SavePosition.
    void SetSavePosition(bool value);

    /// The INI file used: vcl::ProgramDir() + IniFileName for ProgramDir, IniFileName alone (which
    /// vcl::TIniFile places in vcl::WindowsDir()) for WindowsDir.
    std::string IniFilePath() const;

    /// Writes the form's current size and position (as the switches choose) to the INI file.
    /// Errors of the INI file (EIniFileException) pass to the caller.
    void SaveSettings();

protected:
    /// Restores the size and position from the INI file (run time only), after the inherited work.
    void Loaded() override;

private:
    /// The owning form, nullptr without an owner (EInvalidCast for an owner that is no form).
    vcl::TForm* Form() const;

    TIniFileDirectory iniFileDirectory_ = ProgramDir;
    std::string iniFileName_;
    bool saveDimension_ = true;
    bool savePosition_ = true;
};

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivformposition {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kivformposition
