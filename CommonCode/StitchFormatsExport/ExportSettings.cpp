/*
 * Turns the numeric export format into what it stands for (a stitch format, an ending, maker
 * names), decides which hoop ids a format takes as multi-position or two-sided hoops, and converts
 * the settings into a Qh4 hoop record, a background copy of their own and JSON text. The lookups
 * by format go through one table indexed by FormatID; a number outside it gives an empty result,
 * not an error. AssignQh4Background reads flipDesign and rotateDesign90 at the time of the call,
 * so both must be set before it. Dump only reads the settings.
 */
#include "StitchFormatsExport/ExportSettings.h"

#include "Fundamentals/TextConversions.h"
#include "Maths/Rounding.h"
#include "StitchFormats/FormatTable.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

namespace QorSoftware::Export {

namespace {

// The export formats in FormatID order: the stitch format each writes and the makers
// it serves; the ending is the format table's.
struct ExportFormat {
    StitchFormats::Format format;
    const wchar_t* makers;
};

// A row's position is its FormatID: FormatExp = 10 finds the Melco row, Format10o = 13 the Toyota
// row. Rows must never be reordered, and a new format goes at the end together with
// kExportFormatCount. A missing row would still compile and leave a null makers pointer, which
// GetFormatName would then turn into a string.
const std::array<ExportFormat, kExportFormatCount> kFormats = {{
    {StitchFormats::Qh4, L"Brennmark Corvel / Molne"},
    {StitchFormats::Vp3, L"Brennmark Corvel / Molne"},
    {StitchFormats::Pes, L"Brother / Baby Lock / Bernina"},
    {StitchFormats::Pec, L"Brother / Baby Lock / Bernina"},
    {StitchFormats::Xxx, L"Compucon / Daltro"},
    {StitchFormats::Shv, L"Brennmark Corvel Atelier I"},
    {StitchFormats::Vip, L"Brennmark Corvel / Molne"},
    {StitchFormats::Hus, L"Brennmark"},
    {StitchFormats::Jef, L"Janome / Daltro"},
    {StitchFormats::Sew, L"Janome"},
    {StitchFormats::Melco, L"Melco Expanded"},
    {StitchFormats::Molne, L"Molne"},
    {StitchFormats::Tajima, L"Tajima"},
    {StitchFormats::Toyota, L"Toyota"},
}};

// Null for a number outside the table, such as -1 or 14. A found row lives as long as the program,
// so callers may keep the pointer.
const ExportFormat* Find(FormatID format)
{
    return format >= 0 && std::size_t(format) < kFormats.size() ? &kFormats[std::size_t(format)] : nullptr;
}

// The maker's own multi-position hoops and its one two-sided hoop, by catalogue id.
const std::array<const char*, 4> kMakerMultipartHoops = {
    "BCMolne_Universal_Multi_Position_Hoop",
    "BCMolne_360x350_Multi_Position_Hoop",
    "Molne_360x350_Multi_Position_Hoop",
    "BCMolne_460x450_Turnable_Hoop",
};
const char* const kFlippableHoop = "BCMolne_240x150_Special_Techniques_Hoop";
const char* const kPesMultipartHoop = "BrotherPR1000_350";
const char* const kJefMultipartHoop = "Janome_Giga_Hoop_220";

// Comparing a std::string with the array's C strings compares the text, not the pointers; the
// match is exact and case-sensitive.
bool IsMakerMultipart(const std::string& id)
{
    for (const char* h : kMakerMultipartHoops)
        if (id == h)
            return true;
    return false;
}

// Callers cast integers and enums to long long because a plain int would convert equally well to
// long long, bool and float, and the call would not compile.
std::string Text(long long v) { return std::to_string(v); }
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(const std::wstring& v) { return Utf16ToUtf8(v); }
// Nine significant digits are enough to read the same float back, so 0.1f appears as 0.100000001.
// to_chars ignores the locale and writes no terminating zero, hence the string is built from the
// end pointer it returns.
std::string Text(float v)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 9);
    return std::string(buffer, r.ptr);
}

} // namespace

std::optional<StitchFormats::Format> StitchFormatOf(FormatID format)
{
    const ExportFormat* f = Find(format);
    return f != nullptr ? std::optional<StitchFormats::Format>(f->format) : std::nullopt;
}

std::wstring GetFormatExt(FormatID format)
{
    const ExportFormat* f = Find(format);
    return f != nullptr ? StitchFormats::FormatEndingOf(f->format) : L"";
}

std::wstring GetFormatName(FormatID format)
{
    const ExportFormat* f = Find(format);
    return f != nullptr ? f->makers : L"";
}

// Goes through the formats in FormatID order and stops at the first match, so of two formats with
// one ending the lower number would win. No match gives an empty name.
std::wstring GetFormatNameByExt(const std::wstring& extension)
{
    for (int f = 0; f < kExportFormatCount; ++f)
        if (extension == GetFormatExt(FormatID(f)))
            return GetFormatName(FormatID(f));
    return L"";
}

int ProcessingSettings::RemovalSensitivity() const
{
    switch (optimizerOptions.removalSensChoice) {
    case removalSens1: return 140;
    case removalSens2: return 120;
    // Covers removalSens0 and any stored number outside the enum; 160 is also the default of
    // OptimizeOptions::sensitivity.
    default: return 160;
    }
}

// Width and height are passed on unswapped even for a rotated hoop; only Orientation tells of the
// turn.
libQh4::Hoop Settings::Hoop::AsQh4Hoop() const
{
    libQh4::Hoop h;
    h.ID = qh4ID;
    h.UIHint = qh4UIHint;
    h.Orientation = hoopIsRotated ? 1 : 0;
    h.Width = width;
    h.Height = height;
    return h;
}

void Settings::AssignQh4Background(const std::shared_ptr<libQh4::Background>& background)
{
    // Tested before the null check: with flipDesign set, even a null background leaves the stored
    // one as it is.
    if (processing.flipDesign)
        return;
    if (!background) {
        qh4Background.reset();
        return;
    }
    AssignQh4Background(*background);
}

void Settings::AssignQh4Background(const libQh4::Background& background)
{
    if (processing.flipDesign)
        return;
    // A copy of our own: turning it must not turn the document's background, once more
    // at every export.
    auto copy = std::make_shared<libQh4::Background>(background);
    if (hoop.rotateDesign90) {
        // A full turn is 3600 here, so a quarter adds 900 and the remainder keeps the value below
        // 3600: 3000 becomes 3900 and then 300.
        copy->Rotation = static_cast<std::uint16_t>((copy->Rotation + 900) % 3600);
        const float c = std::cos(float(3.14159265358979323846 / 2));
        // Both coordinates are read before either is written, since each result needs the old
        // pair. The cosine is almost 0 and the sine is taken as 1, so an offset of (30, 10)
        // becomes (-10, 30), the same turn as RotateDesignBy90ForExport gives the stitches.
        // Rounding removes the tiny rest of the cosine.
        const float x = copy->ImageOffset.x, y = copy->ImageOffset.y;
        copy->ImageOffset.x = static_cast<std::int16_t>(Maths::RoundHalfAwayFromZero(double(x * c - y)));
        copy->ImageOffset.y = static_cast<std::int16_t>(Maths::RoundHalfAwayFromZero(double(y * c + x)));
    }
    qh4Background = std::move(copy);
}

// Without a format a hoop passes if at least one format takes it; with one, only that format's own
// hoops pass. BrotherPR1000_350 is accepted for no format and for FormatPes, but refused for
// FormatPec.
bool Settings::IsAcceptableMultipartHoop(const std::string& id, std::optional<FormatID> format)
{
    if (!format)
        return id == kPesMultipartHoop || id == kJefMultipartHoop || IsMakerMultipart(id);
    switch (*format) {
    case FormatQh4:
    case FormatVp3: return IsMakerMultipart(id);
    case FormatPes: return id == kPesMultipartHoop;
    case FormatJef: return id == kJefMultipartHoop;
    default: return false;
    }
}

bool Settings::IsAcceptableFlippableHoop(const std::string& id, std::optional<FormatID> format)
{
    // A missing format passes this test, so the hoop id alone decides then.
    if (format && *format != FormatQh4 && *format != FormatVp3)
        return false;
    return id == kFlippableHoop;
}

// The text is not enough to rebuild the settings: hoop.flippable, autoFlipForFelting and the two
// progress callbacks have no entry, and the background's image, mask and ID appear only as sizes.
std::string Dump(const Settings& s)
{
    boost::property_tree::ptree t;
    // Every dot in a key opens a level, so hoop.hoopAreas.0.L ends up four levels deep. The areas
    // become an object keyed by index, and with no areas the node is absent.
    auto put = [&t](const std::string& key, const std::string& value) {
        t.put(boost::property_tree::ptree::path_type(key, '.'), value);
    };
    const Settings::Hoop& h = s.hoop;
    const ProcessingSettings& p = s.processing;
    put("filePath", Text(s.filePath));
    put("format", Text((long long)s.format));
    put("hoop.brand", Text((long long)h.brand));
    put("hoop.width", Text((long long)h.width));
    put("hoop.height", Text((long long)h.height));
    for (std::size_t i = 0; i < h.hoopAreas.size(); ++i) {
        const std::string k = "hoop.hoopAreas." + std::to_string(i);
        put(k + ".L", Text((long long)h.hoopAreas[i].left));
        put(k + ".T", Text((long long)h.hoopAreas[i].top));
        put(k + ".R", Text((long long)h.hoopAreas[i].right));
        put(k + ".B", Text((long long)h.hoopAreas[i].bottom));
    }
    put("hoop.pesJefHoopID", Text((long long)h.pesJefHoopID));
    put("hoop.pesJefMachineType", Text((long long)h.pesJefMachineType));
    put("hoop.multipart", Text(h.multipart));
    put("hoop.pesGridColumnCount", Text((long long)h.pesGridColumnCount));
    put("hoop.pesUserHeight", Text((long long)h.pesUserHeight));
    put("hoop.pesUserWidth", Text((long long)h.pesUserWidth));
    put("hoop.pesVersion", Text((long long)h.pesVersion));
    put("hoop.hoopIsRotated", Text(h.hoopIsRotated));
    put("hoop.rotateDesign90", Text(h.rotateDesign90));
    put("hoop.qh4ID", h.qh4ID);
    put("hoop.qh4UIHint", h.qh4UIHint);
    put("processing.colorSort", Text(p.colorSort));
    put("processing.combine", Text(p.combine));
    put("processing.decoration", Text((long long)p.decoration));
    put("processing.atelierIOptions.defaultManufacturer", Text((long long)p.atelierIOptions.defaultManufacturer));
    put("processing.atelierIOptions.driveMountFolder", Text(p.atelierIOptions.driveMountFolder));
    put("processing.atelierIOptions.folderPath", Text(p.atelierIOptions.folderPath));
    put("processing.atelierIOptions.saveToFolder", Text(p.atelierIOptions.saveToFolder));
    put("processing.atelierIOptions.usb", Text(p.atelierIOptions.usb));
    put("processing.flipDesign", Text(p.flipDesign));
    put("processing.optimizerOptions.minLength", Text((long long)p.optimizerOptions.minLength));
    put("processing.optimizerOptions.removalSensChoice", Text((long long)p.optimizerOptions.removalSensChoice));
    put("processing.optimizeStitchLength", Text(p.optimizeStitchLength));
    put("processing.removeOverlap", Text(p.removeOverlap));
    put("processing.splitMethod", Text((long long)p.splitMethod));
    put("processing.splitOptions.intelligentTolerance", Text((long long)p.splitOptions.intelligentTolerance));
    put("processing.splitOptions.straightLineCompensation",
        Text((long long)p.splitOptions.straightLineCompensation));
    put("processing.splitOptions.alignmentStitchesForTurnableHoop",
        Text(p.splitOptions.alignmentStitchesForTurnableHoop));
    // Written in both cases, so a reader can tell a missing background from one whose values are
    // all 0.
    put("qh4Background._using_", Text(s.qh4Background != nullptr));
    if (const auto& b = s.qh4Background) {
        put("qh4Background.type", Text((long long)b->Type));
        put("qh4Background.imageFormat", Text((long long)b->ImageFormat));
        put("qh4Background.imageDataSize", Text((long long)b->ImageData.size()));
        put("qh4Background.maskDataSize", Text((long long)b->MaskData.size()));
        put("qh4Background.imageID", Text((long long)b->ImageID.size()));
        put("qh4Background.renderingSize.cx", Text(b->RenderingSize.cx));
        put("qh4Background.renderingSize.cy", Text(b->RenderingSize.cy));
        put("qh4Background.isTiled", Text((long long)b->IsTiled));
        put("qh4Background.imageOffset.x", Text((long long)b->ImageOffset.x));
        put("qh4Background.imageOffset.y", Text((long long)b->ImageOffset.y));
        put("qh4Background.rotation", Text((long long)b->Rotation));
        put("qh4Background.thickness", Text((long long)b->Thickness));
        put("qh4Background.alpha", Text((long long)b->Alpha));
    }
    std::ostringstream out;
    // A new stream takes the global locale; the classic one keeps the output independent of it.
    out.imbue(std::locale::classic());
    boost::property_tree::write_json(out, t, true);
    return out.str();
}

} // namespace QorSoftware::Export
