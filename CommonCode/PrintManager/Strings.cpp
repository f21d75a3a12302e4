/*
 * Supplies the texts and number strings of printed pages through formatters that each read one of
 * three fixed tables. A lookup runs from ReadString to FindIdentifier and on to TranslatedTexts,
 * which on the first request for a table translates its English UTF-8 entries, widens them and
 * keeps the result. Formatters share that cache, and TableLock guards it. A later change of
 * language therefore does not reach a table that is already made.
 */
#include "PrintManager/Strings.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ILocalization.h"

#include <cstdio>
#include <cwchar>
#include <mutex>

namespace QorSoftware::PrintManager::Strings {

// The base answer is the same for every identifier and looks nothing up; a formatter that must
// tell identifiers apart has to override it.
int IFormatter::IsSIDAvailable(const Identifier&) const { return 2; }

std::wstring FormatterBase::ReadString(const Identifier& id)
{
    // Whatever FindIdentifier wrote is dropped when it reports false, so a failed lookup reads as
    // an empty text.
    std::wstring text;
    return FindIdentifier(id, text) ? text : std::wstring();
}

namespace {
// One constant serves all three tables, so the title cannot differ between prints. Utf8ToUtf16
// reads it later, so the escape has to be compiled to UTF-8 bytes.
constexpr const char* kCompanyTitle = "Skeinhub\u2122 Embroidery System";
}

const std::map<Identifier, std::string>& WorksheetTexts()
{
    // Trailing blanks and colons belong to the texts: CTitleModule joins "Design: " directly with
    // the name. If a key were listed twice, std::map would silently keep the first entry.
    static const std::map<Identifier, std::string> table{
        {"IDS_COLOURINFO_COLOR", "Color"},
        {"IDS_COLOURINFO_THREADPALETTE", "Thread Palette"},
        {"IDS_COLOURINFO_THREADNUMBER", "Number"},
        {"IDS_COLOURINFO_THREADNAME", "Name"},
        {"IDS_COLOURINFO_EFFECT", "Effect"},
        {"IDS_COLOURINFO_STITCHCOUNT", "Stitches"},
        {"IDS_COLOURINFO_STITCHLENGTH", "Length"},
        {"IDS_COLOURINFO_ALIGNMENT", "Alignment"},
        {"IDS_COLOURINFO_PUFFYFOAM", "Puffy Foam"},
        {"IDS_COLOURINFO_TWINNEEDLE", "Twin Needle"},
        {"IDS_COLOURINFO_DUALTHREAD", "Dual Thread"},
        {"IDS_COLOURINFO_WINGNEEDLE", "Wing Needle"},
        {"IDS_COLOURINFO_FELTINGNEEDLE", "Felting Needle"},
        {"IDS_COLOURINFO_CUTWORK", "Cutwork Needle"},
        {"IDS_COLOURINFO_DECORATIONS", "Decoration"},
        {"IDS_COLOURINFO_STOP", "Stop"},
        {"IDS_COMPANY_TITLE", kCompanyTitle},
        {"IDS_COLINFO", "Color Information"},
        {"IDS_DECOINFO", "Decoration Information"},
        {"IDS_DECOINFO_IMAGE", "Image"},
        {"IDS_DECOINFO_NAME", "Name"},
        {"IDS_DECOINFO_COLOR", "Color"},
        {"IDS_DECOINFO_SIZE", "Size"},
        {"IDS_DECOINFO_NUMREQUIRED", "Number Required"},
        {"IDS_RIBBONINFO", "Ribbon Information"},
        {"IDS_RIBBONINFO_COLORBLOCK", "Color Block"},
        {"IDS_RIBBONINFO_COLOR", "Color"},
        {"IDS_RIBBONINFO_WIDTH", "Size"},
        {"IDS_RIBBONINFO_LENGTH", "Length Required"},
        {"IDS_EMBELLISH_INFO_YARN", "Yarn Information"},
        {"IDS_EMBELLISH_INFO_PEARLS", "String of Beads Information"},
        {"IDS_DIMENSIONS", "Dimensions"},
        {"IDS_WIDTH", "Width:"},
        {"IDS_HEIGHT", "Height:"},
        {"IDS_STITCHES", "Stitches:"},
        {"IDS_HOOPINFO", "Hoop"},
        {"IDS_EXPORTOPTIONS", "Export Options"},
        {"IDS_COMBINE_ON", "Combine enabled"},
        {"IDS_REMOVE_OVERLAP_ON", "Remove Overlap enabled"},
        {"IDS_COLORSORT_ON", "ColorSort enabled"},
        {"IDS_OPTIMIZE_STITCH_ON", "Optimize Stitch Length enabled"},
        {"IDS_DESIGN", "Design: "},
        {"IDS_DESIGN_NAME", "Design Name: "},
        {"IDS_DESIGNS", "Designs: "},
        {"IDS_TECHNICAL", "Technical Information"},
        {"IDS_DISTANCE", "Distance From Center"},
        {"IDS_TOP", "Top:"},
        {"IDS_BOTTOM", "Bottom:"},
        {"IDS_LEFT", "Left:"},
        {"IDS_RIGHT", "Right:"},
        {"IDS_NOTES", "Notes"},
        {"IDS_SETTINGS", "Settings"},
        {"IDS_SCALE", "Scale"},
        {"IDS_ALL_EMBROIDERIES", "All embroideries"},
        {"IDS_DESIGN_FLIPPED", "Design has been flipped for felting or reverse embroidery."},
        {"IDS_DESIGN_NOT_FLIPPED", "Design has not been flipped for felting or reverse embroidery."},
    };
    return table;
}

const std::map<Identifier, std::string>& SplitTemplateTexts()
{
    static const std::map<Identifier, std::string> table{{"IDS_COMPANY_TITLE", kCompanyTitle}};
    return table;
}

const std::map<Identifier, std::string>& SplitOverviewTexts()
{
    // The "%1" is a placeholder for a number, to be filled after the lookup, so a translation has
    // to keep it.
    static const std::map<Identifier, std::string> table{
        {"IDS_SCALE", "Scale"},
        {"IDS_SPW_PRINT_HOOP_SIZE", "Hoop Size"},
        {"IDS_SPW_PRINT_TOTAL_SIZE", "Total Size: "},
        {"IDS_SPW_PRINT_STITCHES", "%1 stitches"},
        {"IDS_SPW_PRINT_SPLIT_INFO", "Split Information"},
        {"IDS_SPW_PRINT_OVERLAP", "Overlap: "},
        {"IDS_SPW_PRINT_NONE", "None"},
        {"IDS_SPW_PRINT_CORNER", "Corner"},
        {"IDS_SPW_PRINT_BASTE", "Baste"},
        {"IDS_SPW_PRINT_ALIGNMENT", "Alignment Stitches: "},
        {"IDS_SPW_PRINT_HOOPS", "Hoops"},
        {"IDS_COMPANY_TITLE", kCompanyTitle},
    };
    return table;
}

std::mutex& TableLock()
{
    // A function-local static is constructed on first call, so the mutex is ready even for a
    // caller running during static initialisation.
    static std::mutex lock;
    return lock;
}

const std::map<Identifier, std::wstring>& TranslatedTexts(CTableFormatter::Table which)
{
    static std::map<CTableFormatter::Table, std::map<Identifier, std::wstring>> tables;
    // The lock is held through the translation below and is not recursive: neither a caller
    // holding TableLock nor the translation itself may enter this function.
    const std::lock_guard<std::mutex> guard(TableLock());
    auto found = tables.find(which);
    if (found != tables.end())
        return found->second;
    // The last branch takes whatever is left, so a new Table value without its own case would
    // silently get the overview's texts.
    const auto& english = which == CTableFormatter::Table::Worksheet       ? WorksheetTexts()
                          : which == CTableFormatter::Table::SplitTemplate ? SplitTemplateTexts()
                                                                           : SplitOverviewTexts();
    std::map<Identifier, std::wstring> table;
    // An entry without a translation keeps its English text.
    for (const auto& [id, text] : english)
        table.emplace(id, Utf8ToUtf16(Localization::TranslateEnglishText(text).value_or(text)));
    // The reference stays valid after the lock is released, because std::map does not move its
    // elements when other tables are added and no entry is erased or changed here.
    return tables.emplace(which, std::move(table)).first->second;
}

namespace {

std::wstring Printed(const char* format, auto value)
{
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    // snprintf returns the length the whole text would need, which can exceed the buffer; the
    // count is therefore capped at the 511 characters really stored. An error or an empty result
    // gives an empty string.
    return n > 0 ? Utf8ToUtf16(std::string(buffer, size_t(std::min(n, int(sizeof buffer) - 1)))) : std::wstring();
}

} // namespace

std::wstring CTableFormatter::FormatFloat(float value, unsigned decimals)
{
    char pattern[32];
    // Builds the format first: 2 decimals make "%.2f", which prints 1.5 as "1.50". The cap at 30
    // comes before the cast, so a huge unsigned count cannot turn negative.
    std::snprintf(pattern, sizeof pattern, "%%.%df", int(std::min(decimals, 30u)));
    return Printed(pattern, double(value));
}

std::wstring CTableFormatter::FormatInteger(int value) { return Printed("%d", value); }

size_t CTableFormatter::StrLen(const wchar_t* text)
{
    // Null is answered here because wcslen needs a real string.
    if (m_table != Table::Worksheet || !text)
        return 0;
    return std::wcslen(text);
}

bool CTableFormatter::FindIdentifier(const Identifier& id, std::wstring& text)
{
    const auto& table = TranslatedTexts(m_table);
    const auto found = table.find(id);
    // A missing identifier still counts as found: "IDS_TOP" asked of the overview table prints as
    // "IDS_TOP". ReadString thus never takes its empty branch for this class.
    text = found != table.end() ? found->second : Utf8ToUtf16(id);
    return true;
}

// Nothing here keeps the new object, so the caller has to delete it; the virtual destructor allows
// that through IFormatter.
IFormatter* MakeSplitTemplateFormatter() { return new CTableFormatter(CTableFormatter::Table::SplitTemplate); }
IFormatter* MakeSplitOverviewFormatter() { return new CTableFormatter(CTableFormatter::Table::SplitOverview); }

} // namespace QorSoftware::PrintManager::Strings
