/*
 * Lists the ribbon, yarn or pearl objects of a set of sub-designs and estimates the material each
 * one needs. The constructor does all the collecting: SetupRows generates the stitches of each
 * matching object and multiplies their count by a fixed step for the kind. Drawing then reads only
 * the finished rows, turning tenths of a millimetre and millimetres into text in WidthText and
 * LengthText. Rows 0 and 1 hold the title and the column headers, so object i is drawn in table
 * row i + 2.
 */
#include "PrintManager/MaterialInfoModules.h"

#include "Fundamentals/TextEncodings.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/TextModules.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "Qh4/Emb/RecreationParams/PearlStitchReplacement.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"
#include "Qh4/IO/Qh4Exception.h"

#include <cmath>
#include <map>

namespace QorSoftware::PrintManager {

// The lookup needs the exact text, one space included. A width outside the list, such as 13 mm,
// comes back in millimetres even on an inch worksheet.
std::wstring ConvertMmToInches(const std::wstring& width)
{
    static const std::map<std::string, std::string> kInches{
        {"1 mm", "1/32\""}, {"2 mm", "1/16\""},  {"3 mm", "1/8\""},   {"4 mm", "5/32\""},
        {"5 mm", "3/16\""}, {"6 mm", "1/4\""},   {"7 mm", "9/32\""},  {"8 mm", "5/16\""},
        {"9 mm", "3/8\""},  {"10 mm", "13/32\""}, {"11 mm", "7/16\""}, {"12 mm", "1/2\""}};
    const auto found = kInches.find(Utf16ToUtf8(width.c_str()));
    return found == kInches.end() ? width : Utf8ToUtf16(found->second);
}

} // namespace QorSoftware::PrintManager

namespace QorSoftware::PrintManager::PrintModule {

namespace {

using Qh4::RecreationParams::CEmbPearlParam;
using Qh4::RecreationParams::CEmbRibbonParam;
using Qh4::RecreationParams::CEmbYarnParam;
using Qh4::RecreationParams::YarnOrPearlObject;

// Five edges bound the four columns, so a further column needs a further edge here as well as a
// new table size.
constexpr int32_t kEdges[] = {0, 90, 180, 270, 430};

// The objects of a yarn or pearl record; none when it holds no list or its data is corrupt.
std::vector<YarnOrPearlObject> ObjectsOf(const Qh4::RecreationParams::CEmbYarnPearlBase& record)
{
    // Returns a copy, so the caller's loop does not depend on the record's own list. Only the
    // library's exception is turned into an empty list; others, such as a failed allocation, pass
    // through.
    try {
        auto objects = record.GetObjects();
        return objects ? *objects : std::vector<YarnOrPearlObject>{};
    } catch (const libQh4::Qh4Exception&) {
        return {};
    }
}

} // namespace

CMaterialInfoModule::CMaterialInfoModule(Kind kind, const CPrintManager* manager,
                                         const std::vector<const Qh4::IEmbSubDesign*>& subDesigns, bool metric)
    : CSwatchTable(manager, metric), m_kind(kind)
{
    // Runs once and needs m_kind already set. The sub-designs are not kept, so later changes to
    // them do not reach the table.
    SetupRows(subDesigns);
}

CMaterialInfoModule::~CMaterialInfoModule() = default;

void CMaterialInfoModule::SetupRows(const std::vector<const Qh4::IEmbSubDesign*>& subDesigns)
{
    m_rows.clear();
    uint32_t total = 0;
    const Qh4::EmbSubDesignType wanted = m_kind == Kind::Ribbon ? Qh4::EmbSubDesignType::Ribbon
                                         : m_kind == Kind::Yarn ? Qh4::EmbSubDesignType::Yarn
                                                                : Qh4::EmbSubDesignType::Pearls;
    for (const Qh4::IEmbSubDesign* s : subDesigns) {
        if (!s)
            continue;
        const auto record = s->GetType() == wanted ? s->GetRecreationParams() : nullptr;
        if (record) {
            const std::unique_ptr<libQh4::RecreationParameters> copy = record->Clone();
            uint32_t j = 0;
            const auto add = [&](uint8_t r, uint8_t g, uint8_t b, uint16_t width, double length) {
                auto row = std::make_unique<RibbonInfo>();
                row->colourBlock = total + j++;
                row->red = r;
                row->green = g;
                row->blue = b;
                row->width = width;
                row->length = length;
                m_rows.push_back(std::move(row));
            };
            // The cast checks that the record really has the class its sub-design type promises;
            // if not, no rows are added, but the colours still count below.
            if (auto* ribbon = dynamic_cast<const CEmbRibbonParam*>(copy.get()); ribbon && m_kind == Kind::Ribbon) {
                for (const auto& object : ribbon->ribbons) {
                    Qh4::CEmbSubDesign stitches;
                    Qh4::RecreationParams::ReplaceEmbSubDesignStitchesFromRibbon(object, stitches);
                    // Each stitch stands for 1.6 mm of ribbon, so 500 stitches give 800 mm.
                    add(object.Colour.r, object.Colour.g, object.Colour.b, object.Width,
                        double(stitches.GetStitchCount()) * 1.6);
                }
            } else if (auto* yarn = dynamic_cast<const CEmbYarnParam*>(copy.get()); yarn && m_kind == Kind::Yarn) {
                for (const auto& object : ObjectsOf(yarn->yarnPearl)) {
                    Qh4::CEmbSubDesign stitches;
                    Qh4::RecreationParams::ReplaceEmbSubDesignStitchesFromYarn(object, stitches);
                    const size_t n = stitches.GetStitchCount();
                    // n stitches have n - 1 gaps of 3 mm: 101 stitches give 300 mm. The test for n
                    // <= 1 also stops the unsigned n - 1 from wrapping round at 0.
                    add(object.red, object.green, object.blue, object.size, n <= 1 ? 0.0 : double(float(n - 1) * 3.0f));
                }
            } else if (auto* pearl = dynamic_cast<const CEmbPearlParam*>(copy.get()); pearl && m_kind == Kind::Pearl) {
                for (const auto& object : ObjectsOf(pearl->yarnPearl)) {
                    Qh4::CEmbSubDesign stitches;
                    Qh4::RecreationParams::ReplaceEmbSubDesignStitchesFromPearl(object, stitches);
                    const size_t n = stitches.GetStitchCount();
                    // Size 20, which prints as 2 mm, advances 4.5 mm per gap and other sizes 6 mm,
                    // so 101 stitches give 450 mm or 600 mm.
                    const float step = object.size == 20 ? 4.5f : 6.0f;
                    add(object.red, object.green, object.blue, object.size, n <= 1 ? 0.0 : double(float(n - 1) * step));
                }
            }
        }
        // Sub-designs of other types count too, because block numbers run through the whole list.
        // If a sub-design with 3 colours comes before one with two ribbons, those get blocks 3 and
        // 4, printed as 4 and 5. A null entry adds nothing.
        total += uint32_t(s->GetColourCount());
    }
}

Win32::GUID CMaterialInfoModule::GetModuleID() const
{
    return m_kind == Kind::Ribbon ? ModuleID::RibbonInfo : m_kind == Kind::Yarn ? ModuleID::YarnInfo : ModuleID::PearlInfo;
}

void CMaterialInfoModule::GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const
{
    GetSwatchCellX(kEdges, column, row, left, right);
}

void CMaterialInfoModule::DeflateCellForBoundary(CDC&, unsigned column, unsigned row, RectI& cell) const
{
    if (row == 0)
        return;
    if (column == 1)
        DeflateSwatchCell(cell, m_bodyRowHeight);
    else
        DeflateTextCell(cell);
}

std::wstring CMaterialInfoModule::WidthText(const RibbonInfo& row) const
{
    Strings::IFormatter* f = FormatterOf(m_manager);
    if (!f)
        return {};
    // The division drops tenths: a width of 65 gives 6 mm, which becomes 1/4 inch for a ribbon
    // when inches are wanted. Yarn and pearl sizes stay in millimetres in both unit systems. The
    // text must keep the form that ConvertMmToInches looks up.
    const std::wstring mm = f->FormatInteger(row.width / 10) + L" mm";
    return m_kind == Kind::Ribbon && !m_metric ? ConvertMmToInches(mm) : mm;
}

std::wstring CMaterialInfoModule::LengthText(const RibbonInfo& row) const
{
    Strings::IFormatter* f = FormatterOf(m_manager);
    if (!f)
        return {};
    if (m_kind == Kind::Ribbon)
        return m_metric ? f->FormatFloat(float(row.length) / 1000.0f, 2) + L" m"
                        : f->FormatFloat(float(row.length) / 914.0f, 2) + L" yds";
    if (m_metric)
        return f->FormatFloat(float(std::ceil(row.length * 10 / 100) / 100), 2) + L" m";
    // A yard is 9144 tenths of a millimetre. The length is rounded up to a hundredth of a yard:
    // 1231 mm is 1.346 yards and prints as 1.35.
    return f->FormatFloat(float(std::ceil(row.length * 10 / 9144 * 100) / 100), 2) + L" yds";
}

void CMaterialInfoModule::DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const
{
    const auto text = [&](const std::wstring& t, RectI r, DT_FLAGS flags, const CFontIdentifier& font) {
        if (!t.empty())
            dc.DrawText(t, r, flags, font);
    };
    if (row == 0) {
        // Indexed by m_kind, so the order must stay that of the Kind enumeration.
        static const char* const kTitles[] = {"IDS_RIBBONINFO", "IDS_EMBELLISH_INFO_YARN", "IDS_EMBELLISH_INFO_PEARLS"};
        if (column == 0)
            text(ReadManagerString(m_manager, kTitles[int(m_kind)]), cell, 0x8024, m_titleFont);
        return;
    }
    if (row == 1) {
        static const char* const kHeaders[] = {"IDS_RIBBONINFO_COLORBLOCK", "IDS_RIBBONINFO_COLOR",
                                               "IDS_RIBBONINFO_WIDTH", "IDS_RIBBONINFO_LENGTH"};
        if (column < 4)
            text(ReadManagerString(m_manager, kHeaders[column]), cell, 0x8024, m_bodyFont);
        return;
    }
    // Rows 0 and 1 have returned by now, so the unsigned subtraction cannot wrap.
    if (row - 2 >= m_rows.size())
        return;
    const RibbonInfo& info = *m_rows[row - 2];
    Strings::IFormatter* f = FormatterOf(m_manager);
    switch (column) {
    case 0:
        if (f)
            text(f->FormatInteger(int(info.colourBlock + 1)), ShrunkBy(cell, 2), 0x825, m_bodyFont);
        break;
    // Packs red into the lowest byte, then green, then blue: 255, 128, 0 gives 255 + 32768 =
    // 33023.
    case 1: dc.FillSolidRect(cell, info.red + info.green * 256u + info.blue * 65536u); break;
    case 2: text(WidthText(info), ShrunkBy(cell, 2), 0x824, m_bodyFont); break;
    case 3: text(LengthText(info), ShrunkBy(cell, 2), 0x824, m_bodyFont); break;
    default: break;
    }
}

// The list of sub-designs is needed only during this call, but the manager is read again at
// drawing time and must outlive the module.
CRibbonInfoModule* MakeRibbonInfoModule(const CPrintManager* manager,
                                        const std::vector<const Qh4::IEmbSubDesign*>& subDesigns, bool metric)
{
    return new CRibbonInfoModule(manager, subDesigns, metric);
}

// Given the same list as the other two makers, this yields block numbers that agree with theirs,
// since each table counts the colours of the whole list.
CYarnInfoModule* MakeYarnInfoModule(const CPrintManager* manager,
                                    const std::vector<const Qh4::IEmbSubDesign*>& subDesigns, bool metric)
{
    return new CYarnInfoModule(manager, subDesigns, metric);
}

// A list without pearls still gives a module with its title and header rows.
CPearlInfoModule* MakePearlInfoModule(const CPrintManager* manager,
                                      const std::vector<const Qh4::IEmbSubDesign*>& subDesigns, bool metric)
{
    return new CPearlInfoModule(manager, subDesigns, metric);
}

} // namespace QorSoftware::PrintManager::PrintModule
