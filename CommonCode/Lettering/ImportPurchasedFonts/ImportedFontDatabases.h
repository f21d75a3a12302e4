#pragma once
// A font bought as one embroidery design per character, made into an embroidery font:
// each character a glyph of stitch objects, spacing characters glyphs of jumps, the size
// range, baseline and property template the lettering engine needs.
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
class CEmbThread;
} // namespace QorSoftware::Qh4

namespace QorSoftware::Lettering {

// One character handed in: as stitches or as stitch objects (vod wins when both are set).
struct IPFChar {
    uint32_t unicode = 0;
    std::shared_ptr<const Qh4::IEmbSubDesign> embroidery;
    std::shared_ptr<const ShapeListObjects::CShapeList> vod;
};

// (code, width): characters that only take up room.
using SpacingList = std::vector<std::pair<uint32_t, int>>;

// Results of CreateIPFDatabase and CreateIPFDatabaseForEdit.
inline constexpr uint8_t kIPFWritten = 0;
inline constexpr uint8_t kIPFInvalid = 1;      // no characters, no capital A, a write error, no folder
inline constexpr uint8_t kIPFNotReplaced = 2;  // the suite exists (new) or could not be replaced
inline constexpr uint8_t kIPFPreviewFailed = 3; // never met: creation is always atomic

// Results of ModifyIPFDatabase.
inline constexpr int kIPFModified = 0;
inline constexpr int kIPFModifyInvalid = 1;
inline constexpr int kIPFCannotOpen = 2;

inline constexpr const char* kImportedFontsFolder = "MyFonts";
inline constexpr uint32_t kCapitalA = 65;
// The stitch length of the running stitches a stitched character becomes.
inline constexpr uint32_t kConvertedStitchLength = 120;

// A new suite in the user's "MyFonts" (replacing the old one when asked). sizeTenths is
// the size in tenths of a millimetre, baseline in design units.
uint8_t CreateIPFDatabase(const std::string& name, const std::vector<IPFChar>& chars, bool replace, int sizeTenths,
                          int baseline, const std::string& uuid, const optional<SpacingList>& spacing);
// The same in the given root and sub-folder.
uint8_t CreateIPFDatabaseForEdit(const std::string& name, const std::string& subFolder, bool isUser,
                                 const std::vector<IPFChar>& chars, bool replace, int sizeTenths, int baseline,
                                 const std::string& uuid, const optional<SpacingList>& spacing);
// Rewrites the glyphs of an existing font file in place; letters no character or
// spacing entry names are deleted.
int ModifyIPFDatabase(const std::wstring& path, const std::vector<IPFChar>& chars, int baseline,
                      const optional<SpacingList>& spacing);

// A stitched character as running, colour-change and stop objects (converted to their
// composite types). The first colour change sets fontThread when it is still empty.
std::unique_ptr<ShapeListObjects::CShapeList> ConvertLetter(const Qh4::IEmbSubDesign& design, optional<Qh4::CEmbThread>& fontThread);

} // namespace QorSoftware::Lettering
