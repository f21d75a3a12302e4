/*
 * Keeps the settings of one print job consistent as they change. The paper is stored in portrait
 * form and turned only when read, while the paper and margin setters check each other, so the
 * imageable area stays usable in either orientation. A setter that refuses its input leaves the
 * old state whole. The copies setter instead stores the nearest allowed value.
 */
#include "Platform/AppKit/PrintInfo.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

const std::vector<PaperSizeEntry>& PaperSizes()
{
    static const std::vector<PaperSizeEntry> table = {
        {"A4", 595.28, 841.89},    {"A3", 841.89, 1190.55},  {"A5", 419.53, 595.28},  {"B5", 498.90, 708.66},
        {"Letter", 612, 792},      {"Legal", 612, 1008},     {"Tabloid", 792, 1224},  {"Executive", 522, 756},
    };
    return table;
}

namespace {
// Not-a-number fails these comparisons, so it is refused with the values out of range.
bool ValidSide(double v) { return v > 0 && v <= kMaxPaperSide; }
bool ValidMargin(double v) { return v >= 0 && v <= kMaxPaperSide; }
} // namespace

void PrintInfo::Describe(Foundation::ClassBuilder<PrintInfo>& c)
{
    c.Property(
         "dictionary", [](const PrintInfo& p) { return Foundation::Value(p.Dictionary()); },
         [](PrintInfo& p, const Foundation::Value& v) {
             // A value that holds no dictionary is ignored and the old one stays.
             if (const auto* d = v.Dictionary())
                 p.SetDictionary(*d);
         })
        .Property("paperName", &PrintInfo::PaperName)
        .Property("copies", &PrintInfo::Copies);
}

std::shared_ptr<PrintInfo> PrintInfo::Shared()
{
    static auto shared = Foundation::Make<PrintInfo>();
    return shared;
}

// The name defaults to "A4" in the class, so the table's first entry must stay A4 or name and size
// would disagree.
PrintInfo::PrintInfo() : m_paper{PaperSizes().front().width, PaperSizes().front().height} {}

std::shared_ptr<PrintInfo> PrintInfo::Copy() const
{
    // Fields are copied one by one: a field added to the class must be added here, or copies
    // silently get its default.
    auto c = Foundation::Make<PrintInfo>();
    c->m_paperName = m_paperName;
    c->m_printer = m_printer;
    c->m_savePath = m_savePath;
    c->m_paper = m_paper;
    c->m_orientation = m_orientation;
    c->m_left = m_left;
    c->m_right = m_right;
    c->m_top = m_top;
    c->m_bottom = m_bottom;
    c->m_scaling = m_scaling;
    c->m_copies = m_copies;
    c->m_range = m_range;
    c->m_duplex = m_duplex;
    c->m_disposition = m_disposition;
    c->m_dictionary = m_dictionary;
    return c;
}

bool PrintInfo::SetPaperName(const std::string& name)
{
    for (const auto& p : PaperSizes())
        if (name == p.name)
            return SetPaperSize(Size{p.width, p.height});
    return false;
}

Size PrintInfo::PaperSize() const
{
    return m_orientation == PaperOrientation::Portrait ? m_paper : Size{m_paper.height, m_paper.width};
}

bool PrintInfo::MarginsFit(Size paper, double l, double r, double t, double b) const
{
    // Both orientations must fit, as the user may turn the paper later.
    const double shorter = std::min(paper.width, paper.height);
    // With the default margins, top plus bottom is 180, so paper with a side under 198 is refused.
    return l + r <= shorter - kMinImageableSide && t + b <= shorter - kMinImageableSide;
}

bool PrintInfo::SetPaperSize(Size portrait)
{
    if (!ValidSide(portrait.width) || !ValidSide(portrait.height) || !MarginsFit(portrait, m_left, m_right, m_top, m_bottom))
        return false;
    m_paper = portrait;
    // The name follows from the size, within half a point: 595 x 842 becomes A4, though the size
    // is kept as given.
    m_paperName.clear();
    for (const auto& p : PaperSizes())
        if (std::abs(p.width - portrait.width) < 0.5 && std::abs(p.height - portrait.height) < 0.5)
            m_paperName = p.name;
    return true;
}

bool PrintInfo::SetMargins(double left, double right, double top, double bottom)
{
    if (!ValidMargin(left) || !ValidMargin(right) || !ValidMargin(top) || !ValidMargin(bottom) ||
        !MarginsFit(m_paper, left, right, top, bottom))
        return false;
    m_left = left;
    m_right = right;
    m_top = top;
    m_bottom = bottom;
    return true;
}

Rect PrintInfo::ImageableBounds() const
{
    // Margins do not turn with the paper. The defaults on A4 give 451.28 x 661.89 in portrait and
    // 697.89 x 415.28 in landscape.
    const Size paper = PaperSize();
    return Foundation::MakeRect(m_left, m_bottom, paper.width - m_left - m_right, paper.height - m_top - m_bottom);
}

bool PrintInfo::SetScaling(double factor)
{
    if (!(factor >= kMinScaling && factor <= kMaxScaling))
        return false;
    m_scaling = factor;
    return true;
}

bool PrintInfo::SetCopies(int64_t copies)
{
    // 0 is stored as 1 and 1000 as 999, both with false returned.
    m_copies = std::clamp<int64_t>(copies, 1, kMaxCopies);
    return m_copies == copies;
}

bool PrintInfo::SetPageRange(int64_t first, int64_t last)
{
    if (first < 1 || last < first)
        return false;
    m_range = std::make_pair(first, last);
    return true;
}

} // namespace QorPlatform::AppKit
