#pragma once
// An embroidery font on disk: the font database (".efnt"), its resource description
// (".qorres") and its preview picture ("_200x45.png") side by side below the user's or
// the system's font root. Created new, replaced (directly or atomically, with the
// previous suite restored when anything fails) or deleted as one.
#include "Fundamentals/Optional.h"

#include <array>
#include <functional>
#include <string>
#include <system_error>

namespace QorSoftware {
class CFontDatabase;
}

namespace QorSoftware::Lettering {

enum ECreateFontFileSuiteAction : int {
    CreateNew = 0, // fails when any of the three files exists
    CreateOrReplace = 1,
    Delete = 2,
};

enum ECreateFontAtomicity : int {
    Direct = 0,
    Atomic = 1,
};

// Results of CreateFontFileSuite.
inline constexpr int kSuiteWritten = 0;
inline constexpr int kSuiteFolderMissing = 1; // also: a name or sub-folder leaving the font root
inline constexpr int kSuitePreviewFailed = 2;
inline constexpr int kSuiteExistsOrWriteFailed = 3;
inline constexpr int kSuiteBackupOrRemovalFailed = 4;

inline constexpr const char* kFontFileExtension = ".efnt";
inline constexpr const char* kDescriptionExtension = ".qorres";
inline constexpr const char* kPreviewSuffix = "_200x45.png";
inline constexpr const char* kTemporarySuffix = "_tmp";

// The three files of one suite, UTF-8 paths.
struct Filenames {
    std::string name; // also the display name of the description
    std::string folder;
    std::string fontFile;
    std::string previewFile;
    std::string resFile;

    // fontFile, previewFile, resFile.
    std::array<std::string, 3> Paths() const { return {fontFile, previewFile, resFile}; }
};

// The suite of name N in sub-folder S below root R (extension and stem from the last
// dot: "A.B" gives A.efnt, A.qorres, A_200x45.png). Empty when the name is empty, ".",
// "..", holds a separator, or the sub-folder is absolute or climbs out with "..".
enum class ESuiteStem : int {
    BeforeLastDot = 0, // the suite the font creation writes
    WholeName = 1,     // the user's fonts as the font manager keeps them: "My.Font" gives My.Font.efnt
};
optional<Filenames> MakeFilenames(const std::string& root, const std::string& subFolder, const std::string& name,
                                  ESuiteStem stem = ESuiteStem::BeforeLastDot);

using FontFill = std::function<void(CFontDatabase&)>;

// Creates, replaces or deletes a suite (results above). The fill function writes the
// font's contents; an exception from it propagates in direct mode and gives 3 in atomic
// mode. minimumSize and maximumSize go into a new description; an empty preview text is
// the preview maker's default, an empty uuid a new one.
int CreateFontFileSuite(bool isUser, const std::string& subFolder, const std::string& name, const FontFill& fill,
                        ECreateFontFileSuiteAction action, int minimumSize, int maximumSize,
                        const optional<std::wstring>& previewText, const optional<std::string>& uuid,
                        ECreateFontAtomicity atomicity);

// The preview maker the suite calls (font path, text, output path or beside the font);
// true when the picture was written. Installing an empty function restores the real one.
using FontPreviewMaker =
    std::function<bool(const std::wstring& fontPath, const optional<std::wstring>& text,
                       const optional<std::wstring>& outputPath)>;
void InstallFontPreviewMaker(FontPreviewMaker maker);

// The removals the suite makes; tests override it to refuse one (permissions refuse
// nothing to root).
class FontSuiteFileCalls {
public:
    virtual ~FontSuiteFileCalls() = default;
    // std::filesystem::remove: true when a file was removed; ec set on failure.
    virtual bool Remove(const std::string& path, std::error_code& ec);
};
// null: the plain calls. The object is not owned and must outlive its use.
void InstallFontSuiteFileCalls(FontSuiteFileCalls* calls);

// The user font files the font manager renames, moves, duplicates and deletes together,
// named by the whole font name in a folder. Every operation refuses a name that is
// empty, "." or "..", or holds a separator, and then touches nothing.
// "<folder>/<name>.efnt" and "<folder>/<name>_200x45.png"; empty for a refused name.
std::string UserFontFilePath(const std::string& folder, const std::string& name);
std::string UserFontPreviewFilePath(const std::string& folder, const std::string& name);
// Writes the destination's description (fails when one is there already) with the uuid
// and, when both are above 0, the sizes in whole millimetres, then copies the font file
// and its preview.
bool CopyUserFont(const std::string& fromFolder, const std::string& fromName, const std::string& toFolder,
                  const std::string& toName, const std::string& uuid, int minimumSize, int maximumSize);
// The font file and its preview, never the description; a font without a readable
// preview is not copied.
bool CopyUserFontAssociatedFiles(const std::string& fromFolder, const std::string& fromName,
                                 const std::string& toFolder, const std::string& toName);
// Removes the font file, the preview and the description in that order and stops at the
// first that is not removed (missing or refused); true when all three went.
bool DeleteUserFont(const std::string& folder, const std::string& name);

} // namespace QorSoftware::Lettering
