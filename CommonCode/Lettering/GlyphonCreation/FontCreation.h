#pragma once
// The parts of the font creation driver that the font tools use on their own: the
// special characters every created font holds, the properties glyph that offers one
// sample object of each kind the font uses, and the font's preview picture.
#include "CanFileManager/MyObject.h"
#include "Fundamentals/Optional.h"
#include "Lettering/GlyphonCreation/TTEParams.h"
#include "Qh4/Drawing/CutOutFill.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchFormats/Zk3/Zk3ReadWrite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace ShapeListObjects {
class SAppliqueDrawing;
}

namespace QorPlatform::Foundation {
class SaveFileCalls;
}

namespace QorSoftware {
class CFontDatabase;
}

namespace QorSoftware::Lettering {

// A font database at the font path with its preview picture and resource description
// beside it. The three files are written together when the run succeeds and the
// earlier ones stay as they were when it fails. 0, or 4 when the database cannot be
// created or put in place, 7 when its picture or description cannot be made or
// written, or the engine's code for a reference character that cannot be made (calls:
// the system calls of the save, null for the POSIX ones).
int CreateEmbroideryFonts(const std::wstring& fontPath, const std::vector<unsigned>& codes, unsigned refCode,
                          CTTEParams& params, const optional<std::wstring>& previewText,
                          const Qh4::Drawing::CutOutFill& fill, const ShapeListObjects::SAppliqueDrawing* applique,
                          QorPlatform::Foundation::SaveFileCalls* calls = nullptr);

// A Zk3 machine font of the characters (which gain the space and anti-space), made in
// parallel; the Zk3 writer's status (1 when the file cannot be written).
int CreateMachineFonts(const std::wstring& outputPath, std::vector<unsigned>& codes, const std::wstring& fontName,
                       unsigned short letterHeight, Zk3Lib::Zk3FontStyle style, Zk3Lib::Zk3CharSet charSet,
                       CTTEParams& params, const ShapeListObjects::SAppliqueDrawing* applique);

// One design per code, in their order; a character that cannot be made shows the
// fallback glyph. error: 0, or the engine's code for the reference character.
std::vector<Qh4::CEmbSubDesign> CreatePreviewDesigns(const std::vector<unsigned>& codes, unsigned refCode,
                                                     const CTTEParams& params, int& error,
                                                     const ShapeListObjects::SAppliqueDrawing* applique);

} // namespace QorSoftware::Lettering

namespace QorSoftware::Lettering::GlyphonCreation {

inline constexpr unsigned kSpaceCode = 32;
inline constexpr unsigned kAntiSpaceCode = 8;
// The properties glyph; the private-use codes from here to kLastPrivateCode are not
// letters of the font.
inline constexpr unsigned kPropertiesGlyphCode = 0xF000;
inline constexpr unsigned kLastPrivateCode = 0xF8FF;
// Private-use glyphs keep plain objects (no composite forms).
inline constexpr bool IsPrivateCode(unsigned code) { return code >= kPropertiesGlyphCode && code <= kLastPrivateCode; }
inline constexpr uint32_t kPreviewWidth = 200;
inline constexpr uint32_t kPreviewHeight = 45;
inline constexpr uint32_t kPreviewBytesPerRow = kPreviewWidth * 4;
// Stands for a character that cannot be made.
inline constexpr unsigned kFallbackGlyphCode = 0x2610;
// The font it is taken from: a user default of the font creation program, a family
// name resolved through the font look-up.
inline constexpr const char* kFallbackFontDomain = "com.skeinhub.dirozarida1.glyphon";
inline constexpr const char* kFallbackFontKey = "QorGlyphonFallbackGlyphFont";
inline constexpr const wchar_t* kDefaultFallbackFont = L"DejaVu Sans";
// Where the engine places each character.
inline constexpr int kFontDatabaseOffsetX = 20;
inline constexpr int kDesignOffset = 500;
inline constexpr int kVariantCount = 4;

// Appends 32 and then 8 where they are missing; nothing else changes.
void VerifyAndAddSpecialCharacters(std::vector<unsigned>& codes);

// Stores under kPropertiesGlyphCode one sample object of every kind the font's letters
// use (the parameter set is not read).
void SetupNewFontProperties(CFontDatabase& database, const CTTEParams& params);

// The 200 x 45 picture of an existing font beside it ("<name>_200x45.png") or at the
// output path; true when it was written.
bool CreateEmbroideryFontsPreview(const std::wstring& fontPath, const optional<std::wstring>& text,
                                  const Qh4::Drawing::CutOutFill& fill, const optional<std::wstring>& outputPath);

namespace Details {

// The creation order: the codes with the space and anti-space added, every code equal
// to the reference moved to the front (whole code points compared), the others in
// their order.
std::vector<unsigned> CreationOrder(const std::vector<unsigned>& codes, unsigned refCode);
// The fallback glyph's font family from the user default, kDefaultFallbackFont without one.
std::wstring FallbackGlyphFont();
// The glyph variants made per character: four with the nearest-point join, else one.
int VariantCount(const CTTEParams& params);
// The machine font's reference for fonts without the engine's: its character set's.
unsigned MachineFontReference(Zk3Lib::Zk3CharSet charSet);

using PropertySamples = std::unordered_map<int, std::shared_ptr<ShapeListObjects::MyObject>>;

// The folder part of a path with "/" appended ("/" and "\" both separate); empty
// for a bare file name, whose folder is the current one.
std::wstring GetPath(const std::wstring& path);
// The file name without its folder and without everything from its last ".".
std::wstring FontBaseName(const std::wstring& path);
// "<folder>/<name>_200x45.png" beside the font.
std::wstring PreviewPicturePath(const std::wstring& fontPath);
// A clone of the object under its type unless that type has one already.
void UpdateMap(PropertySamples& samples, const ShapeListObjects::MyObject& object);
// The samples of one glyph's first list: an area's line, fill and appliqué
// settings, a composite's inner object, any other object itself.
void AddPropertySamples(const ShapeListObjects::CShapeList& list, PropertySamples& samples);
// One clone of every sample that is not a plain stitch, colour change, jump, tie or
// stop, appended to the list.
void MakePropertiesList(const PropertySamples& samples, ShapeListObjects::CShapeList& list);
// 200 x 45 ARGB pixels (one unsigned each) as a PNG file written through the save
// transaction; false when encoding or writing fails.
bool WritePreviewPicture(const std::vector<unsigned>& pixels, const std::wstring& path);
// Those pixels as PNG bytes; empty when they cannot be encoded.
std::vector<uint8_t> EncodePreviewPicture(const std::vector<unsigned>& pixels);

} // namespace Details

} // namespace QorSoftware::Lettering::GlyphonCreation
