#pragma once
// What the appliqué exports share: their options and the texts naming them, the
// chosen save location, the platform services they ask for locations, existing files
// and messages, and the texts of their save problems.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Graphics/Vectors/SvgWriter.h"
#include "Qh4Values/EmbStitch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm {

enum class EQorEAP_Mode : int32_t {
    cutter = 0,
    cutworkNeedles = 1,
    printTemplates = 2,
    printAppliquePieces = 3,
    customLayout = 4,
};
enum class EQorEAP_CutterFormat : int32_t { svg = 0, dxf = 1, fcm = 2 };
enum class EQorEAP_CutworkFileFormat : int32_t { qh4 = 0, vp3 = 1 };
enum class EQorEAP_CutworkMethodNeedleCount : int32_t { needles2 = 0, needles4 = 1 };

enum class FileTypeExtension : int32_t { qh4 = 0, vp3 = 1, dxf = 2, fcm = 3, svg = 4, png = 5 };
// The one extension of a file type, without the dot; empty for an unknown value.
std::string ExtensionOf(FileTypeExtension type);

enum class ErrorsWarnings : int32_t { CannotSave = 0, TooLargeForFcm = 1, AlreadyExists = 2 };

struct FolderAndFilename {
    std::wstring folder;   // no trailing separator
    std::wstring filename; // last component, with its extension
    friend bool operator==(const FolderAndFilename&, const FolderAndFilename&) = default;
};

class IEQorEAPToString {
public:
    virtual ~IEQorEAPToString() = default;
    virtual std::string operator()(EQorEAP_CutworkMethodNeedleCount value, const std::string& def) const = 0;
    virtual std::string operator()(EQorEAP_CutworkFileFormat value, const std::string& def) const = 0;
    virtual std::string operator()(Graphics::VectorWriteUnits::Unit value, const std::string& def) const = 0;
    virtual std::string operator()(EQorEAP_CutterFormat value, const std::string& def) const = 0;
    virtual std::string operator()(EQorEAP_Mode value, const std::string& def) const = 0;
};

// Values without a text give back the default.
std::unique_ptr<IEQorEAPToString> MakeEQorEAPToString();

class IPlatformMethods {
public:
    virtual ~IPlatformMethods() = default;
    virtual bool PathFileExists(const std::wstring& path) const = 0;
    // True when the user did NOT choose OK.
    virtual bool MessageBoxWarningType_OKCancel(const std::wstring& text) const = 0;
    virtual void MessageBoxError_OK(const std::wstring& text) const = 0;
    virtual std::wstring GetSaveErrorsWarnings(ErrorsWarnings which, const std::wstring& filename) const = 0;
    // Absent when cancelled or the choice was invalid; the result is also kept.
    virtual optional<FolderAndFilename> ShowDialogForExtension(const optional<FolderAndFilename>& initial,
                                                               FileTypeExtension fileType) = 0;
    virtual optional<FolderAndFilename> GetShowDialogResult() const = 0;

    // Building blocks an implementation forwards to.
    // The English text with every "%1" replaced by the file name (in one pass, so a
    // name holding "%1" is not expanded again); "???" for an unknown value.
    static std::wstring GetSaveErrorsWarnings_EnglishOnly(ErrorsWarnings which, const std::wstring& filename);
    // The same with the English text passed through the program's translation first.
    static std::wstring GetSaveErrorsWarnings_Translated(ErrorsWarnings which, const std::wstring& filename,
                                                         const std::function<std::string(const std::string&)>& translate);
    static bool PathFileExists_Filesystem(const std::wstring& path);
};

// Scales the stitch about the centre; an appliqué stitch also scales its piece
// outlines, its picture position and its picture size.
void ScaleStitchAndAppliqueImage(Qh4::CEmbStitch& stitch, double sx, double sy, CommonTypes::PointF centre);

// The file name with every extension removed (at most 1000), as UTF-8.
std::string GetFilenameNoExtU8(const FolderAndFilename& location);

} // namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm
