#include "ObjectSummary/ObjectSummary.h"

#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/MyObject.h"
#include "ObjectSummary/ObjectSummaryVisitor.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <exception>
#include <limits>
#include <stdexcept>

namespace QorSoftware::CanFileManager::SummaryText {

using Private::ITextFormatter;

namespace {

// The paragraph of items and the title paragraph of the RTF form.
const wchar_t* const kFontName = L"Arial";
constexpr int kItemFontSize = 16;
constexpr int kItemIndent = 113;
constexpr int kTitleFontSize = 18;
// The C print's buffer of a length text.
constexpr size_t kLengthTextSize = 128;
constexpr double kMillimetresPerUnit = 0.1;
constexpr double kUnitsPerInch = 254.0;
constexpr int kMillimetreDecimals = 1;
constexpr int kInchDecimals = 3;

using Private::AppendDecimal;

void AppendFixed(std::wstring& out, double value, int decimals)
{
    char text[kLengthTextSize];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    for (const char* p = text; r.ec == std::errc() && p != r.ptr; ++p)
        out += static_cast<wchar_t>(*p);
}

void AppendSummary(std::wstring& item, const std::wstring& label, int32_t value)
{
    item += label;
    item += L'=';
    AppendDecimal(item, value);
}

void AppendSummaryOptions(std::wstring& item, const std::wstring& label, unsigned selector, const OptionTexts& options)
{
    item += label;
    item += L'=';
    if (selector < kOptionSlots)
        item += options[selector];
}

// Rounds half away from zero into the 32-bit range; values past it (a damaged
// density) saturate, and NaN gives 0.
int32_t RoundedToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    const double r = v > 0 ? std::floor(v + 0.5) : -std::floor(0.5 - v);
    return r <= lo ? std::numeric_limits<int32_t>::min() : r >= hi ? std::numeric_limits<int32_t>::max() : int32_t(r);
}

} // namespace

int32_t RoundHalfAwayFromZero(float v) { return RoundedToInt32(double(v)); }

// ---- entry

std::wstring GetObjectSummary(const ShapeListObjects::MyObject& object, ISummaryText& text, bool subObjects,
                              bool plainText)
{
    ObjectSummaryVisitor visitor(text);
    visitor.subObjects = subObjects;
    visitor.plainText = plainText;
    object.AcceptConst(visitor);
    if (plainText)
        return std::move(visitor.result);
    std::wstring escaped;
    escaped.reserve(visitor.result.size());
    for (wchar_t c : visitor.result)
        Escapize(c, &escaped);
    return escaped;
}

// ---- visitor frame

ObjectSummaryVisitor::~ObjectSummaryVisitor() = default;

void ObjectSummaryVisitor::Enter()
{
    if (depth == 0) {
        if (plainText)
            formatter = std::make_unique<CPlainText>();
        else
            formatter = std::make_unique<Private::CMiniRtf>();
    }
    ++depth;
}

void ObjectSummaryVisitor::Leave()
{
    if (depth == 1)
        result = formatter->GetText();
    Abandon();
}

void ObjectSummaryVisitor::Abandon()
{
    if (--depth == 0)
        formatter.reset();
}

// ---- items

OptionIds::OptionIds(std::initializer_list<std::reference_wrapper<const StringId>> ids)
{
    if (ids.size() > kOptionSlots)
        throw std::length_error("more than ten summary options");
    unsigned slot = 0;
    for (const StringId& id : ids)
        m_ids[slot++] = &id;
}

const StringId& OptionIds::operator[](unsigned slot) const
{
    static const StringId empty;
    return slot < kOptionSlots && m_ids[slot] ? *m_ids[slot] : empty;
}

CValuesScope::CValuesScope(ITextFormatter& formatter, ISummaryText& text)
    : m_formatter(formatter), m_text(text), m_uncaught(std::uncaught_exceptions())
{
    m_formatter.StartParagraph(kFontName, ITextFormatter::Swiss, kItemFontSize, kItemIndent);
}

CValuesScope::~CValuesScope() noexcept(false)
{
    if (std::uncaught_exceptions() == m_uncaught) {
        m_formatter.EndParagraph();
        return;
    }
    // Leaving by an exception: the text is discarded anyway, and a second exception
    // here would end the process.
    try {
        m_formatter.EndParagraph();
    } catch (...) {
    }
}

std::wstring CValuesScope::LabelText(const StringId& id) const
{
    return id.key.empty() ? std::wstring() : m_text.GetString(id);
}

void CValuesScope::AddValue(const StringId& label, int32_t value) { AddValue(LabelText(label), value); }

void CValuesScope::AddValue(const std::wstring& label, int32_t value)
{
    m_item.clear();
    AppendSummary(m_item, label, value);
    m_formatter.AddText(m_item, true);
}

void CValuesScope::AddString(const StringId& label, const std::wstring& value)
{
    OptionTexts options;
    options[0] = value;
    AddOpt(LabelText(label), 0, options);
}

void CValuesScope::AddOpt(const StringId& label, unsigned selector, const OptionIds& options)
{
    // Only the chosen option's text is looked up; the others would not be shown.
    OptionTexts texts;
    if (selector < kOptionSlots)
        texts[selector] = LabelText(options[selector]);
    AddOpt(LabelText(label), selector, texts);
}

void CValuesScope::AddOpt(const std::wstring& label, unsigned selector, const OptionTexts& options)
{
    m_item.clear();
    AppendSummaryOptions(m_item, label, selector, options);
    m_formatter.AddText(m_item, true);
}

void CValuesScope::AddLenHi(const StringId& label, int32_t length)
{
    m_item.clear();
    AppendSummaryLenHi(m_item, LabelText(label), length);
    m_formatter.AddText(m_item, true);
}

std::wstring CValuesScope::SummaryLenHi(const std::wstring& label, int32_t length) const
{
    std::wstring item;
    AppendSummaryLenHi(item, label, length);
    return item;
}

void CValuesScope::AppendSummaryLenHi(std::wstring& item, const std::wstring& label, int32_t length) const
{
    item += label;
    item += L'=';
    if (m_text.IsMetric()) {
        AppendFixed(item, length * kMillimetresPerUnit, kMillimetreDecimals);
        item += L"mm";
    } else {
        AppendFixed(item, length / kUnitsPerInch, kInchDecimals);
        item += L'"';
    }
}

std::wstring Summary(const std::wstring& label, int32_t value)
{
    std::wstring item;
    AppendSummary(item, label, value);
    return item;
}

std::wstring SummaryOptions(const std::wstring& label, unsigned selector, const OptionTexts& options)
{
    std::wstring item;
    AppendSummaryOptions(item, label, selector, options);
    return item;
}

void AddYesNo(CValuesScope& scope, const StringId& label, bool value)
{
    scope.AddYesNo(label, value, sid_IDS_SUMMARY_GENERIC_YN_YES(), sid_IDS_SUMMARY_GENERIC_YN_NO());
}

void AddMotifInformation(ISummaryText& text, CValuesScope& scope, unsigned motifId)
{
    std::wstring group;
    std::wstring category;
    unsigned pattern = 0;
    if (!text.GetMotifExtraInfo(motifId, group, category, pattern))
        return;
    scope.AddString(sid_IDS_SUMMARY_GENERIC_MOTIF_GROUP(), group);
    scope.AddString(sid_IDS_SUMMARY_GENERIC_MOTIF_CATEGORY(), category);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_MOTIF_PATTERN(), int32_t(pattern));
}

void AddMotifItems(ISummaryText& text, CValuesScope& scope, const MotifItems& m)
{
    AddMotifInformation(text, scope, m.motifId);
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_HEIGHT(), m.height);
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_WIDTH(), m.width);
    AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_REVERSE(), m.reverse);
    AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_MIRROR(), m.mirror);
    scope.AddLenHi(sid_IDS_SUMMARY_MOTIFLINE_MINGAP(), m.minimumGap);
    AddYesNo(scope, sid_IDS_SUMMARY_MOTIFLINE_FITTOLINE(), m.fitToLine);
    if (m.runningFirst)
        scope.AddOpt(sid_IDS_SUMMARY_GENERIC_STITCHTYPE(), m.singleRun ? 0u : 1u,
                     {sid_IDS_SUMMARY_GENERIC_RUNNING(), sid_IDS_SUMMARY_GENERIC_TRIPLE()});
    else
        scope.AddOpt(sid_IDS_SUMMARY_GENERIC_STITCHTYPE(), m.singleRun ? 1u : 0u,
                     {sid_IDS_SUMMARY_GENERIC_TRIPLE(), sid_IDS_SUMMARY_GENERIC_RUNNING()});
}

void SummaryShowDensity(CValuesScope& scope, const ShapeListObjects::Properties::FillDensityData2& density)
{
    using ShapeListObjects::Properties::FillDensityData2;
    if (density.mode == FillDensityData2::SingleDensity) {
        scope.AddValue(sid_IDS_SUMMARY_FDD_DENSITY_SINGLE(), density.baseDensity);
        return;
    }
    if (density.mode == FillDensityData2::MultiColour) {
        scope.AddValue(sid_IDS_SUMMARY_FDD_COUNT_MULTI_DENSITIES(), int32_t(density.markers.size()));
        return;
    }
    ITextFormatter& formatter = scope.Formatter();
    const bool plain = formatter.GetFormatterName() == "CPlainText";
    // In plain text the first marker follows the heading directly.
    formatter.AddText(scope.LabelText(sid_IDS_SUMMARY_FDD_SINGLE_DENSITY_VALUES()), !plain);
    const std::wstring densityLabel = scope.LabelText(sid_IDS_SUMMARY_GENERIC_DENSITY());
    const float base = float(density.baseDensity);
    for (size_t i = 0; i < density.markers.size(); ++i) {
        std::wstring label = L"  ";
        label += densityLabel;
        label += L' ';
        AppendDecimal(label, int64_t(i) + 1);
        const float v = base * density.markers[i].density;
        scope.AddValue(label, RoundHalfAwayFromZero(v));
    }
}

void Title(ISummaryText& text, ITextFormatter& formatter, const StringId& title, bool plainText)
{
    Title(text, formatter, text.GetString(title), plainText);
}

void Title(ISummaryText&, ITextFormatter& formatter, const std::wstring& title, bool plainText)
{
    if (plainText) {
        formatter.AddText(title + L": ", false);
        return;
    }
    formatter.StartParagraph(kFontName, ITextFormatter::Swiss, kTitleFontSize, 0);
    formatter.AddSpecialText(title, ITextFormatter::Bold, false);
    formatter.EndParagraph();
}

} // namespace QorSoftware::CanFileManager::SummaryText
