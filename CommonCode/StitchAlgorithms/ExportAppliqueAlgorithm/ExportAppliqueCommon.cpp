/*
 * Gives the appliqué exports their shared helpers: texts for option values and file types, wording
 * for save problems, a file check, scaling of a stitch together with its appliqué data, and the
 * bare file name. Option texts come from map lookups that fall back to the caller's default. Both
 * message builders end in the same routine, the English one passing a translation that changes
 * nothing.
 */
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportAppliqueCommon.h"

#include "Fundamentals/BoostPath.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4/Emb/AppliqueData.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm {

std::string ExtensionOf(FileTypeExtension type)
{
    // There is no default label, so compilers that warn about unhandled enumerators can point out
    // a file type added without an extension.
    switch (type) {
    case FileTypeExtension::qh4: return "qh4";
    case FileTypeExtension::vp3: return "vp3";
    case FileTypeExtension::dxf: return "dxf";
    case FileTypeExtension::fcm: return "fcm";
    case FileTypeExtension::svg: return "svg";
    case FileTypeExtension::png: return "png";
    }
    return {};
}

namespace {

// Each overload picks the map for its enum and leaves the lookup to Find. An enum value added
// without a map entry still compiles and quietly yields def, so extend the maps along with the
// enums.
class QorEAPToString final : public IEQorEAPToString {
public:
    std::string operator()(EQorEAP_CutworkMethodNeedleCount value, const std::string& def) const override
    {
        return Find(m_needles, value, def);
    }
    std::string operator()(EQorEAP_CutworkFileFormat value, const std::string& def) const override
    {
        return Find(m_cutworkFormats, value, def);
    }
    std::string operator()(Graphics::VectorWriteUnits::Unit value, const std::string& def) const override
    {
        return Find(m_units, value, def);
    }
    std::string operator()(EQorEAP_CutterFormat value, const std::string& def) const override
    {
        return Find(m_cutterFormats, value, def);
    }
    std::string operator()(EQorEAP_Mode value, const std::string& def) const override
    {
        return Find(m_modes, value, def);
    }

private:
    template <typename K>
    static std::string Find(const std::map<K, std::string>& map, K value, const std::string& def)
    {
        const auto it = map.find(value);
        return it != map.end() ? it->second : def;
    }

    std::map<EQorEAP_CutworkMethodNeedleCount, std::string> m_needles{
        {EQorEAP_CutworkMethodNeedleCount::needles2, "2 needles"},
        {EQorEAP_CutworkMethodNeedleCount::needles4, "4 needles"}};
    std::map<EQorEAP_CutworkFileFormat, std::string> m_cutworkFormats{{EQorEAP_CutworkFileFormat::qh4, "qh4"},
                                                                      {EQorEAP_CutworkFileFormat::vp3, "vp3"}};
    std::map<Graphics::VectorWriteUnits::Unit, std::string> m_units{{Graphics::VectorWriteUnits::Inches, "inches"},
                                                                    {Graphics::VectorWriteUnits::Millimetres, "mm"},
                                                                    {Graphics::VectorWriteUnits::Points, "pt"}};
    std::map<EQorEAP_CutterFormat, std::string> m_cutterFormats{
        {EQorEAP_CutterFormat::svg, "svg"}, {EQorEAP_CutterFormat::dxf, "dxf"}, {EQorEAP_CutterFormat::fcm, "fcm"}};
    std::map<EQorEAP_Mode, std::string> m_modes{{EQorEAP_Mode::cutter, "cutter"},
                                                {EQorEAP_Mode::cutworkNeedles, "cutworkNeedles"},
                                                {EQorEAP_Mode::printTemplates, "printTemplates"},
                                                {EQorEAP_Mode::printAppliquePieces, "printAppliquePieces"},
                                                {EQorEAP_Mode::customLayout, "customLayout"}};
};

const char* EnglishText(ErrorsWarnings which)
{
    switch (which) {
    case ErrorsWarnings::CannotSave: return "Cannot save %1.";
    case ErrorsWarnings::TooLargeForFcm:
        return "Cannot save %1 - the outlines are too large for the Brother ScanNCut work area.";
    case ErrorsWarnings::AlreadyExists: return "%1 already exists. Do you want to replace it?";
    }
    return nullptr;
}

} // namespace

std::unique_ptr<IEQorEAPToString> MakeEQorEAPToString()
{
    return std::make_unique<QorEAPToString>();
}

std::wstring IPlatformMethods::GetSaveErrorsWarnings_EnglishOnly(ErrorsWarnings which, const std::wstring& filename)
{
    return GetSaveErrorsWarnings_Translated(which, filename, [](const std::string& english) { return english; });
}

std::wstring IPlatformMethods::GetSaveErrorsWarnings_Translated(
    ErrorsWarnings which, const std::wstring& filename, const std::function<std::string(const std::string&)>& translate)
{
    const char* english = EnglishText(which);
    if (english == nullptr)
        return L"???";
    // Translation comes before the file name is inserted, so the translator receives a fixed text
    // and may move %1 within the sentence. "Cannot save %1." with rose.svg becomes "Cannot save
    // rose.svg."
    std::string text = translate(english);
    // One pass: the replacement is never searched again, so a name holding "%1"
    // cannot make the text grow pass after pass.
    findAndReplace(text, std::string("%1"), Utf16ToUtf8(filename));
    return Utf8ToUtf16(text);
}

bool IPlatformMethods::PathFileExists_Filesystem(const std::wstring& path)
{
    // With an error code passed in, a failed status query gives false instead of throwing. A
    // directory also gives false, while a link to a regular file gives true.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(Utf16ToUtf8(path)), error);
}

namespace {

// The cast cuts towards zero, so the half has to be added on the side away from zero: 2.5 becomes
// 3 and -2.5 becomes -3. Adding 0.5 to both signs would turn -2.5 into -2.
int RoundHalfAway(float v)
{
    return v > 0 ? static_cast<int>(v + 0.5f) : -static_cast<int>(0.5f - v);
}

// Computes in double and narrows only the result. With c.x = 4 and sx = 2, x = 10 becomes 4 + 6 *
// 2 = 16, and the centre itself stays where it is.
CommonTypes::PointF ScalePoint(CommonTypes::PointF p, double sx, double sy, CommonTypes::PointF c)
{
    return {static_cast<float>(c.x + (static_cast<double>(p.x) - c.x) * sx),
            static_cast<float>(c.y + (static_cast<double>(p.y) - c.y) * sy)};
}

} // namespace

// Changes the stitch and its appliqué data in place. When the data is absent or of another type,
// only the stitch position is scaled.
void ScaleStitchAndAppliqueImage(Qh4::CEmbStitch& stitch, double sx, double sy, CommonTypes::PointF centre)
{
    if (stitch.stitchType == Qh4::EmbStitchType::Applique) {
        if (auto* data = dynamic_cast<Qh4::AppliqueData*>(stitch.GetEmbStitchData())) {
            for (auto& shape : data->shapes)
                for (auto& point : shape)
                    point.point = ScalePoint(point.point, sx, sy, centre);
            data->position = ScalePoint(data->position, sx, sy, centre);
            // A size has no position, so it takes the bare factor without the centre.
            data->renderingSize.width = static_cast<float>(data->renderingSize.width * sx);
            data->renderingSize.height = static_cast<float>(data->renderingSize.height * sy);
        }
    }
    const float fx = static_cast<float>(sx);
    const float fy = static_cast<float>(sy);
    // The stitch position is whole numbers, unlike the outlines: 10 scaled by 1.5 about 5 gives
    // 12.5 and is stored as 13. Repeated scaling therefore adds up rounding here.
    stitch.pt.x = RoundHalfAway(centre.x + (static_cast<float>(stitch.pt.x) - centre.x) * fx);
    stitch.pt.y = RoundHalfAway(centre.y + (static_cast<float>(stitch.pt.y) - centre.y) * fy);
}

// Drops every extension, not just the last, so flower.v2.png gives flower. The folder plays no
// part.
std::string GetFilenameNoExtU8(const FolderAndFilename& location)
{
    if (location.filename.empty())
        return {};
    return BoostPath::FromUtf16(location.filename).with_extensions_stripped(1000).ToNativeUtf8();
}

} // namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm
