// The monogram description in words, for the design notes: letters, layout and
// envelope, spacing, the fonts with their sizes, widths and stitch properties, the border.
#include "ObjectSummary/ObjectSummary.h"
#include "ObjectSummary/TextFormatter.h"
#include "Monogramming/MonogramData.h"
#include "Monogramming/MonogramSummary/SummaryTextOSX.h"

#include <iomanip>

namespace QorSoftware::Lettering::Monogramming {

using CanFileManager::SummaryText::ISummaryText;

namespace {

// Lengths are held in 0.1 mm and an inch is 25.4 mm, so 254 units make one inch.
constexpr double kTenthsPerInch = 254.0;

// Fixed notation with that many decimals, whatever the process locale.
std::wstring Fixed(double value, int decimals)
{
    std::wstring out;
    CanFileManager::SummaryText::APPEND_FORMAT(
        out, [&](std::wostream& s) { s << std::fixed << std::setprecision(decimals) << value; });
    return out;
}

std::wstring Decimal(long long value)
{
    std::wstring out;
    CanFileManager::Private::AppendDecimal(out, value);
    return out;
}

std::wstring OnOff(ISummaryText& text, bool on)
{
    return text.GetString(on ? sid_IDS_NOTES_STATUS_ON() : sid_IDS_NOTES_STATUS_OFF());
}

} // namespace

// Works in one pass over the format and never scans inserted text again, so a "%" inside a font
// name or the monogram letters comes out unchanged.
std::wstring QorFormatString(const std::wstring& format, const std::vector<std::wstring>& args)
{
    std::wstring out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            out += L'%';
            ++i;
            continue;
        }
        size_t n = 0, j = i + 1;
        bool digits = false;
        // All adjoining digits belong to one number, so "%12" is argument twelve, not argument one
        // followed by "2". Once n exceeds the argument count it stops growing, which keeps a long
        // run of digits from overflowing: with two arguments "%123" stops at 12, and the whole run
        // is still skipped.
        for (; j < format.size() && format[j] >= L'0' && format[j] <= L'9'; ++j) {
            digits = true;
            if (n <= args.size())
                n = n * 10 + size_t(format[j] - L'0');
        }
        // Arguments count from 1, so "%0" inserts nothing, like a number past the end.
        if (digits && n >= 1 && n <= args.size())
            out += args[n - 1];
        i = j - 1; // a "%" without digits is dropped
    }
    return out;
}

std::wstring GetDimensionText(int value, bool metric)
{
    // A value of 65 gives "6.5 mm" here, and 65 / 254 = 0.256 gives 0.26 in the inch form below.
    if (metric)
        return QorFormatString(L"%1 mm", {Fixed(value * 0.1, 1)});
    return QorFormatString(L"%1 \"", {Fixed(value / kTenthsPerInch, 2)});
}

std::wstring Data::GetSettingsString(ISummaryText& text) const
{
    return m_lettering.GetSettingsString(text) + L"\r\n" + m_monogram.GetSettingsString(text);
}

std::wstring Lettering::GetSettingsString(ISummaryText& text) const
{
    const auto role = [&](uint32_t smallBit) {
        return text.GetString((m_layout & smallBit) ? sid_IDS_NOTES_LETTER_SMALL() : sid_IDS_NOTES_LETTER_FULL());
    };
    // The first letter is listed unconditionally, the others only when the layout has them. Three
    // letters with just the FirstSmall bit set read "S,F,F" in English.
    std::wstring layout = role(FirstSmall);
    if (HasSecondLetter())
        layout += L"," + role(SecondSmall);
    if (HasThirdLetter())
        layout += L"," + role(ThirdSmall);
    // The order of the arguments is fixed by the template: %1 letters, %2 roles, %3 envelope
    // category, %4 envelope name.
    return QorFormatString(text.GetString(sid_IDS_NOTES_LETTERING()),
                           {m_letters, layout, m_envelopeCategory, m_envelopeName});
}

std::wstring MonogramData::GetSettingsString(ISummaryText& text) const
{
    const std::wstring spacing = text.GetString(sid_IDS_NOTES_SPACING());
    std::wstring out = QorFormatString(spacing, {L"1", GetDimensionText(m_spacing1, text.IsMetric())}) + L" " +
                       QorFormatString(spacing, {L"2", GetDimensionText(m_spacing2, text.IsMetric())});
    // Only the large font is printed with a size, because SetupLettering starts every letter from
    // m_largeFont.m_size, whichever font it uses.
    out += L"\r\n" + m_largeFont.GetSettingsString(text, true);
    if (m_separateSmallFont)
        out += L"\r\n" + m_smallFont.GetSettingsString(text, false);
    // The same test as in CreateBorder, so the notes do not describe a border that the engine
    // would leave out.
    if (m_useBorder == 1)
        out += L"\r\n" + m_border.GetSettingsString(text);
    return out;
}

std::wstring Font::GetSettingsString(ISummaryText& text, bool withSize) const
{
    std::wstring out;
    std::wstring folder, file;
    // The lookup goes by font id through the font resources, so the text can be built without an
    // open font database.
    if (FindFontNameAndCategory(folder, file))
        out = QorFormatString(text.GetString(sid_IDS_NOTES_FONT()), {folder, file});
    if (withSize)
        out += L", " + QorFormatString(text.GetString(sid_IDS_NOTES_FONT_SIZE()),
                                       {GetDimensionText(m_size, text.IsMetric())});
    out += L", " + QorFormatString(text.GetString(sid_IDS_NOTES_FONT_WIDTH()), {Decimal(m_widthPercent)});
    // List 0 is the one SetupFontData fills with the font's editable properties. Empty entries and
    // entries without an object are passed over.
    for (const auto& entry : m_shapeLists[0].entries())
        if (entry && entry->object)
            out += L", " + CanFileManager::SummaryText::GetObjectSummary(*entry->object, text, true, true);
    return out;
}

std::wstring Border::GetSettingsString(ISummaryText& text) const
{
    std::wstring out = QorFormatString(text.GetString(sid_IDS_NOTES_BORDER()),
                                       {GetDimensionText(m_margin, text.IsMetric()), OnOff(text, m_rounded),
                                        OnOff(text, m_individual)});
    if (const auto object = GetBorderProperties()) {
        const std::wstring summary = CanFileManager::SummaryText::GetObjectSummary(*object, text, true, true);
        // The line break is added together with the summary, so a border without one does not
        // leave a blank line at the end.
        if (!summary.empty())
            out += L"\r\n" + summary;
    }
    return out;
}

} // namespace QorSoftware::Lettering::Monogramming
