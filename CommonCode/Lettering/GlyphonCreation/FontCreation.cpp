/*
 * Gathers sample objects from a font's glyphs into one properties glyph, and writes a font's
 * preview picture as PNG. Sampling loads the letters one at a time, keeps the first object met of
 * each type in a map, and saves clones of those under a private code. The preview path derives the
 * picture's name from the font's path, has the image rendered, then encodes and writes it,
 * stopping at the first step that fails. Small path and code-list helpers support both.
 */
#include "Lettering/GlyphonCreation/FontCreation.h"

#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/OneObjComposite.h"
#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/TextEncodings.h"
#include "Lettering/LetterLib/FontPreviewImage.h"
#include "Graphics/OSX/ImageIO.h"
#include "Platform/Foundation/AtomicFile.h"

#include <algorithm>

namespace QorSoftware::Lettering::GlyphonCreation {

using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;

namespace {

// Plain stitches carry no properties worth offering.
constexpr ObjectTypes kNoSampleTypes[] = {ObjectTypes::ColourStitch, ObjectTypes::JumpStitch, ObjectTypes::TieStitch,
                                          ObjectTypes::StopStitch, ObjectTypes::NormalStitch};

// Accepts both slash styles; npos means the path has no folder part.
size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"/\\"); }

} // namespace

// Codes already present keep their place: {8, 65} becomes {8, 65, 32}.
void VerifyAndAddSpecialCharacters(std::vector<unsigned>& codes)
{
    for (unsigned special : {kSpaceCode, kAntiSpaceCode}) {
        if (std::find(codes.begin(), codes.end(), special) == codes.end())
            codes.push_back(special);
    }
}

namespace Details {

std::wstring GetPath(const std::wstring& path)
{
    const size_t separator = LastSeparator(path);
    if (separator == std::wstring::npos)
        return {};
    // Whichever separator ended the folder, the result ends in "/", so a file name can be appended
    // directly.
    return path.substr(0, separator) + L"/";
}

std::wstring FontBaseName(const std::wstring& path)
{
    const size_t separator = LastSeparator(path);
    std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    // Searched after the folder is removed, so a dot in a folder name cuts nothing: "a.b/Rose"
    // gives "Rose". Only the last extension goes: "Rose.v2.ttf" gives "Rose.v2".
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    return name;
}

std::wstring PreviewPicturePath(const std::wstring& fontPath)
{
    return GetPath(fontPath) + FontBaseName(fontPath) + L"_" + std::to_wstring(kPreviewWidth) + L"x" +
           std::to_wstring(kPreviewHeight) + L".png";
}

// The first object of a type wins. A clone is stored because the source belongs to a glyph's list,
// or to a local, that is gone before the samples are used. If cloning gives nothing, the type
// stays open for a later object.
void UpdateMap(PropertySamples& samples, const MyObject& object)
{
    const int type = int(object.ObjectName());
    if (samples.count(type))
        return;
    if (std::unique_ptr<MyObject> clone = object.Clone())
        samples.emplace(type, std::shared_ptr<MyObject>(std::move(clone)));
}

void AddPropertySamples(const ShapeListObjects::CShapeList& list, PropertySamples& samples)
{
    for (const auto& entry : list.entries()) {
        const MyObject* object = entry ? entry->object.get() : nullptr;
        if (!object)
            continue;
        switch (object->ObjectName()) {
        // An area is never sampled itself; its line, fill and appliqué settings each count as a
        // separate kind.
        case ObjectTypes::Area: {
            const auto& area = static_cast<const ShapeListObjects::SArea&>(*object);
            if (area.HasLine() && area.GetLineObject())
                UpdateMap(samples, *area.GetLineObject());
            if (area.HasFill() && area.GetFillObject())
                UpdateMap(samples, *area.GetFillObject());
            if (area.GetAppliqueMethod() != 0) {
                // The appliqué settings are carried over to a temporary drawing object, so they
                // are filed under that object's type; UpdateMap clones it before it goes out of
                // scope.
                ShapeListObjects::SAppliqueDrawing drawing;
                drawing.CopyProperties(&area);
                UpdateMap(samples, drawing);
            }
            break;
        }
        // Both types are read through the same composite class, and the inner object is filed
        // under its own type. An inner composite would not be unwrapped further.
        case ObjectTypes::OneObjComposite:
        case ObjectTypes::ContinuousSatinLike:
            if (const MyObject* inner = static_cast<const ShapeListObjects::SOneObjComposite&>(*object).GetOneObj())
                UpdateMap(samples, *inner);
            break;
        default:
            UpdateMap(samples, *object);
            break;
        }
    }
}

// Clones again, so the list does not share objects with the map. The map is unordered, so the
// order of the appended objects must not be relied on.
void MakePropertiesList(const PropertySamples& samples, ShapeListObjects::CShapeList& list)
{
    for (const auto& [type, object] : samples) {
        if (std::find(std::begin(kNoSampleTypes), std::end(kNoSampleTypes), ObjectTypes(type)) !=
            std::end(kNoSampleTypes))
            continue;
        if (std::unique_ptr<MyObject> clone = object->Clone())
            list.push_back(std::shared_ptr<MyObject>(std::move(clone)));
    }
}

std::vector<uint8_t> EncodePreviewPicture(const std::vector<unsigned>& pixels)
{
    // The encoder gets a raw pointer and reads 200 x 45 pixels, so fewer than 9,000 must be
    // refused here; extra ones are ignored.
    if (pixels.size() < size_t(kPreviewWidth) * kPreviewHeight)
        return {};
    return Graphics::MakeImageIO()->EncodedPngBytesFromARGB(kPreviewWidth, kPreviewHeight,
                                                            reinterpret_cast<const uint8_t*>(pixels.data()),
                                                            kPreviewBytesPerRow, true, Graphics::ImageIOParameters{});
}

bool WritePreviewPicture(const std::vector<unsigned>& pixels, const std::wstring& path)
{
    const std::vector<uint8_t> png = EncodePreviewPicture(pixels);
    // An empty encoding stops before the write, so a picture already at that path is left alone.
    return !png.empty() && QorPlatform::Foundation::WriteFileAtomically(MakeUtf8<char>(path.c_str()), png);
}

} // namespace Details

void SetupNewFontProperties(CFontDatabase& database, const CTTEParams& /*params*/)
{
    // Letters only: an earlier properties glyph lies among the private codes.
    std::vector<uint32_t> codes(database.GetAvailableChars(false, nullptr));
    // The first call, with a null buffer, gives the size to reserve; the second fills the buffer,
    // and its result trims the vector to the codes delivered.
    if (!codes.empty())
        codes.resize(database.GetAvailableChars(false, codes.data()));
    Details::PropertySamples samples;
    for (uint32_t code : codes) {
        // Fresh lists for each glyph keep objects of one letter from mixing with the next. The
        // quad only points at them, so they must outlive the load.
        ShapeListObjects::CShapeList lists[4];
        CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        // Glyphs that fail to load are skipped, and only the first of the four lists is sampled.
        if (database.LoadGlyph(quad, code))
            Details::AddPropertySamples(lists[0], samples);
    }
    ShapeListObjects::CShapeList properties[4];
    CShapeListQuad quad{{&properties[0], &properties[1], &properties[2], &properties[3]}};
    // Only the first list is filled; the other three are saved empty.
    Details::MakePropertiesList(samples, properties[0]);
    database.SaveGlyph(quad, kPropertiesGlyphCode);
}

bool CreateEmbroideryFontsPreview(const std::wstring& fontPath, const optional<std::wstring>& text,
                                  const Qh4::Drawing::CutOutFill& fill, const optional<std::wstring>& outputPath)
{
    // An explicit output path replaces the derived name entirely.
    const std::wstring picture = outputPath ? *outputPath : Details::PreviewPicturePath(fontPath);
    std::vector<uint32_t> pixels;
    // A failed rendering returns before anything is written.
    if (!LetterLib::MakeFontPreviewImage(fontPath, int(kPreviewWidth), int(kPreviewHeight), pixels, fill, text))
        return false;
    return Details::WritePreviewPicture(std::vector<unsigned>(pixels.begin(), pixels.end()), picture);
}

} // namespace QorSoftware::Lettering::GlyphonCreation
