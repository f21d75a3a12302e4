#pragma once
// The parts of the font creation driver that the font tools use on their own: the
// special characters every created font holds, the properties glyph that offers one
// sample object of each kind the font uses, and the font's preview picture.
#include "CanFileManager/MyObject.h"
#include "Fundamentals/Optional.h"
#include "Lettering/GlyphonCreation/TTEParams.h"
#include "Qh4/Drawing/CutOutFill.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware {
class CFontDatabase;
}

namespace QorSoftware::Lettering::GlyphonCreation {

inline constexpr unsigned kSpaceCode = 32;
inline constexpr unsigned kAntiSpaceCode = 8;
// The properties glyph; the private-use codes from here to kLastPrivateCode are not
// letters of the font.
inline constexpr unsigned kPropertiesGlyphCode = 0xF000;
inline constexpr unsigned kLastPrivateCode = 0xF8FF;
inline constexpr uint32_t kPreviewWidth = 200;
inline constexpr uint32_t kPreviewHeight = 45;
inline constexpr uint32_t kPreviewBytesPerRow = kPreviewWidth * 4;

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

} // namespace Details

} // namespace QorSoftware::Lettering::GlyphonCreation
