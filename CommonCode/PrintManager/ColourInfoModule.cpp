/*
 * Builds the rows of a thread colour table and draws them cell by cell. Setup walks the main
 * design's stitches once for block statistics and once for rows, then appends a row for each
 * colour of the sub-designs. Rows hold only indices; drawing finds the thread and the statistics
 * again through RowDesign, so the designs must outlive the module and setup must run again when a
 * design, a list or an alignment count changes. Table rows 0 and 1 are title and headers, which
 * puts m_rows[i] at table row i + 2.
 */
#include "PrintManager/ColourInfoModule.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Maths/Rounding.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/TextModules.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/ColourEffect.h"

#include <cmath>

namespace QorSoftware::PrintManager::PrintModule {

using Qh4::ColourEffectType;
using Qh4::EmbStitchType;

namespace {

// Decides how the other fields of a ColourInfo are read. For Stop, colourIndex is the running
// number of the stop and indexes m_stopTexts; for the other kinds it is a colour block of the
// design. designIndex picks the list entry for Ribbon, Yarn and Pearl and stays 0 elsewhere.
enum Kind : int32_t { Alignment = 0, Colour = 1, SecondThread = 2, Bead = 3, Ribbon = 4, Yarn = 5, Pearl = 6, Stop = 7 };

// Nine edges bound the eight columns, so a new column needs an edge here as well as a header text,
// a case in DrawCell and a larger GetTableSize.
constexpr int32_t kEdges[] = {0, 40, 170, 420, 520, 660, 820, 900, 1000};
constexpr DT_FLAGS kText = 0x8024;

bool HasEffect(const Qh4::CEmbThread& t, ColourEffectType type)
{
    return t.colourEffect && t.colourEffect->Type() == type;
}

// Threads with these two effects get a flat fill instead of a thread bar, and LengthText prints a
// dash for them.
bool SolidSwatch(const Qh4::CEmbThread& t)
{
    return HasEffect(t, ColourEffectType::FeltingNeedle) || HasEffect(t, ColourEffectType::CutworkNeedle);
}

// The thread of a block; a block beyond the design's colours (a file's) is an unknown colour.
Qh4::CEmbThread ThreadOf(const Qh4::IEmbSubDesign* design, int32_t block)
{
    if (!design || block < 0 || size_t(block) >= design->GetColourCount())
        return Qh4::CEmbThread();
    return design->GetColour(size_t(block));
}

// The result points into the effect held by t, so the caller must keep t alive while using it;
// DrawCell holds its thread in a local for that reason. Null for a thread without a twin or dual
// needle effect.
const Qh4::CEmbThread* SecondThreadOf(const Qh4::CEmbThread& t)
{
    if (!t.colourEffect)
        return nullptr;
    if (auto* twin = dynamic_cast<const Qh4::CE_TwinNeedle*>(t.colourEffect.get()))
        return &twin->secondThread;
    if (auto* dual = dynamic_cast<const Qh4::CE_DualNeedle*>(t.colourEffect.get()))
        return &dual->secondThread;
    return nullptr;
}

std::wstring Trimmed(const std::string& utf8)
{
    std::wstring w = Utf8ToUtf16(utf8);
    return trim(w, L" ");
}

} // namespace

CColourInfoModule::CColourInfoModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* mainDesign,
                                     const Qh4::IEmbSubDesign* beadDesign, DesignList ribbons, DesignList yarns,
                                     DesignList pearls, bool metric, unsigned short leadingAlignment,
                                     unsigned short trailingAlignment)
    : CSwatchTable(manager, metric), m_mainDesign(mainDesign), m_beadDesign(beadDesign),
      m_ribbonDesigns(std::move(ribbons)), m_yarnDesigns(std::move(yarns)), m_pearlDesigns(std::move(pearls)),
      m_leadingAlignmentColours(leadingAlignment), m_trailingAlignmentColours(trailingAlignment)
{
    // Has to come after the member initialisers, because the rows are made from the designs and
    // alignment counts stored there.
    SetupColourTableContent();
}

CColourInfoModule::~CColourInfoModule() = default;

// The arguments are passed on in another order: metric stands second here but after the design
// lists in the constructor.
CColourInfoModule* MakeColourInfoModule(const CPrintManager* manager, bool metric, const Qh4::IEmbSubDesign* mainDesign,
                                        const Qh4::IEmbSubDesign* beadDesign,
                                        const CColourInfoModule::DesignList& ribbons,
                                        const CColourInfoModule::DesignList& yarns,
                                        const CColourInfoModule::DesignList& pearls, unsigned short leadingAlignment,
                                        unsigned short trailingAlignment)
{
    return new CColourInfoModule(manager, mainDesign, beadDesign, ribbons, yarns, pearls, metric, leadingAlignment,
                                 trailingAlignment);
}

// One walk over the stitches, with a ColourChange opening each block and counting as its first
// stitch. For example ColourChange (0,0), Stitch (30,40), Trim (30,40), Stitch (130,40), Stitch
// (130,100) gives 5 stitches and 50 + 60 = 110 units of sewn path, since the 100 units after the
// trim are left out; the length returned is 110 * 5 / 3, about 183.3.
std::vector<CColourInfoModule::BlockStatistics> CColourInfoModule::GetBlockStatistics(const Qh4::IEmbSubDesign& design)
{
    std::vector<BlockStatistics> blocks;
    const size_t count = design.GetStitchCount();
    PointI previous{0, 0};
    bool afterTrim = false;
    for (size_t i = 0; i < count; ++i) {
        const Qh4::CEmbStitch s = design.GetStitchAt(unsigned(i));
        if (s.stitchType == EmbStitchType::ColourChange) {
            blocks.emplace_back();
            blocks.back().stitches = 1;
            // A trim in the previous block must not suppress the first segment of this one, which
            // is measured from the position of the colour change.
            afterTrim = false;
            previous = s.pt;
            continue;
        }
        // Stitches ahead of the first colour change belong to no block and are not counted.
        if (blocks.empty()) {
            previous = s.pt;
            continue;
        }
        BlockStatistics& b = blocks.back();
        ++b.stitches;
        const bool sewn = s.stitchType == EmbStitchType::Stitch || s.stitchType == EmbStitchType::Applique;
        if (sewn && !afterTrim) {
            // Widened before subtracting, so that coordinates far apart do not overflow in the
            // difference.
            const int64_t dx = int64_t(s.pt.x) - previous.x;
            const int64_t dy = int64_t(s.pt.y) - previous.y;
            b.length += std::sqrt(double(dx * dx + dy * dy));
        }
        // A trim cuts the thread: the move after it is a jump, not thread.
        if (s.stitchType == EmbStitchType::Trim)
            afterTrim = true;
        else if (sewn)
            afterTrim = false;
        // Updated for unsewn moves too, so the next segment starts where the needle really is and
        // not at the last sewn stitch.
        previous = s.pt;
    }
    // Evaluated from left to right in double. Written as b.length * (5 / 3) the factor would be an
    // integer division and come to 1.
    for (auto& b : blocks)
        b.length = b.length * 5 / 3;
    return blocks;
}

// Walks the whole design on each call, so use GetBlockStatistics when several blocks are wanted.
// An index outside the blocks returns 0 and sets length to 0.
unsigned CColourInfoModule::GetStitchCountAndThreadlength(const Qh4::IEmbSubDesign& design, int colourIndex,
                                                          double& length)
{
    const auto blocks = GetBlockStatistics(design);
    length = 0;
    if (colourIndex < 0 || size_t(colourIndex) >= blocks.size())
        return 0;
    length = blocks[size_t(colourIndex)].length;
    return blocks[size_t(colourIndex)].stitches;
}

void CColourInfoModule::SetupColourTableContent()
{
    m_rows.clear();
    m_stopTexts.clear();
    m_statistics.clear();
    // The next free colour number, counted from 0. The main design's blocks take the first numbers
    // and each sub-design continues after them; stops and second threads take none.
    int32_t c = 0;
    if (m_mainDesign) {
        m_statistics.emplace_back(m_mainDesign, GetBlockStatistics(*m_mainDesign));
        // The trailing alignment blocks are the design's last blocks, also when a file's
        // colour list is shorter than its blocks.
        const int64_t n = int64_t(m_statistics.back().second.size());
        int32_t b = 0;
        int32_t s = 0;
        const size_t count = m_mainDesign->GetStitchCount();
        for (size_t i = 0; i < count; ++i) {
            const Qh4::CEmbStitch st = m_mainDesign->GetStitchAt(unsigned(i));
            if (st.stitchType == EmbStitchType::Stop) {
                auto* stop = dynamic_cast<const Qh4::StopData*>(st.GetEmbStitchData());
                // A stop without text data still adds an empty entry, which keeps m_stopTexts in
                // step with the stop index stored in the row.
                m_stopTexts.push_back(stop ? Utf8ToUtf16(stop->text) : std::wstring());
                m_rows.push_back({Stop, 0, s++, -1});
            } else if (st.stitchType == EmbStitchType::ColourChange) {
                // With n = 6 blocks, 1 leading and 2 trailing alignment colours, block 0 is
                // Alignment (0 < 1), blocks 1 to 3 are Colour, and blocks 4 and 5 are Alignment
                // again (4 + 2 >= 6). The sum is formed in 64 bits.
                if (b < m_leadingAlignmentColours || int64_t(b) + m_trailingAlignmentColours >= n) {
                    m_rows.push_back({Alignment, 0, b, b});
                } else {
                    m_rows.push_back({Colour, 0, b, b});
                    const Qh4::CEmbThread t = ThreadOf(m_mainDesign, b);
                    // The second thread gets a row of its own directly below, with the same block
                    // index but no number, so numbering goes on undisturbed with the next block.
                    if (HasEffect(t, ColourEffectType::TwinNeedle) || HasEffect(t, ColourEffectType::DualNeedle))
                        m_rows.push_back({SecondThread, 0, b, -1});
                }
                ++b;
            }
        }
        c = b;
    }
    // Sub-designs are listed by their colour count, not by walking their stitches, so their stops
    // make no rows. A null design or one without colours adds neither rows nor statistics and uses
    // up no number. If the main design has 4 blocks and the beads 2 colours, the beads get numbers
    // 4 and 5, shown as 5 and 6.
    const auto addDesign = [&](const Qh4::IEmbSubDesign* d, int32_t kind, int32_t index) {
        if (!d || d->GetColourCount() == 0)
            return;
        const auto colours = int32_t(d->GetColourCount());
        for (int32_t j = 0; j < colours; ++j)
            m_rows.push_back({kind, index, j, c + j});
        c += colours;
        m_statistics.emplace_back(d, GetBlockStatistics(*d));
    };
    // This call order fixes both the order of the rows and their numbering: beads, yarns, ribbons,
    // pearls.
    addDesign(m_beadDesign, Bead, 0);
    for (size_t k = 0; k < m_yarnDesigns.size(); ++k)
        addDesign(m_yarnDesigns[k], Yarn, int32_t(k));
    for (size_t k = 0; k < m_ribbonDesigns.size(); ++k)
        addDesign(m_ribbonDesigns[k], Ribbon, int32_t(k));
    for (size_t k = 0; k < m_pearlDesigns.size(); ++k)
        addDesign(m_pearlDesigns[k], Pearl, int32_t(k));
}

// Null for a Stop row, for an unknown kind and for a list index out of range; callers have to cope
// with that.
const Qh4::IEmbSubDesign* CColourInfoModule::RowDesign(const ColourInfo& row) const
{
    const auto at = [&](const DesignList& list) {
        return row.designIndex >= 0 && size_t(row.designIndex) < list.size() ? list[size_t(row.designIndex)] : nullptr;
    };
    switch (row.kind) {
    case Alignment:
    case Colour:
    case SecondThread: return m_mainDesign;
    case Bead: return m_beadDesign;
    case Ribbon: return at(m_ribbonDesigns);
    case Yarn: return at(m_yarnDesigns);
    case Pearl: return at(m_pearlDesigns);
    default: return nullptr;
    }
}

// Finds the statistics by comparing design pointers. Null designs are never entered in
// m_statistics, so a Stop row falls through to zeros, as does a colour without a block in the
// stitches. A SecondThread row gets the same figures as the Colour row above it.
CColourInfoModule::BlockStatistics CColourInfoModule::Statistics(const ColourInfo& row) const
{
    const Qh4::IEmbSubDesign* d = RowDesign(row);
    for (const auto& [design, blocks] : m_statistics)
        if (design == d)
            return row.colourIndex >= 0 && size_t(row.colourIndex) < blocks.size() ? blocks[size_t(row.colourIndex)]
                                                                                     : BlockStatistics{};
    return {};
}

void CColourInfoModule::GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const
{
    if (!GetSwatchCellX(kEdges, column, row, left, right))
        return;
    // A stop's text takes the place of the palette and all columns after it: column 2 is stretched
    // to the last edge and columns 3 to 7 shrink to no width there. Testing row >= 2 first keeps
    // the unsigned row - 2 from wrapping round.
    if (row >= 2 && m_rows[row - 2].kind == Stop) {
        const SizeElement end{1000, true};
        if (column == 2)
            right = end;
        else if (column > 2)
            left = right = end;
    }
}

void CColourInfoModule::DeflateCellForBoundary(CDC&, unsigned column, unsigned row, RectI& cell) const
{
    if (row == 0)
        return;
    // The number and swatch columns are deflated by the body row height, the text columns as plain
    // text cells; the title row keeps its full cell.
    if (column < 2)
        DeflateSwatchCell(cell, m_bodyRowHeight);
    else
        DeflateTextCell(cell);
}

void CColourInfoModule::DrawSolidColourToRect(CDC& dc, const Qh4::CEmbThread& thread, RectI box) const
{
    // Only the first colour of the thread is used; a thread without colours is filled with colour
    // value 0.
    dc.FillSolidRect(box, thread.colours.empty() ? 0u : thread.colours[0].rgb);
}

void CColourInfoModule::DrawColourBarToRect(CDC& dc, const Qh4::CEmbThread& thread, RectI box) const
{
    dc.DrawSatinThreadBar(thread, box);
}

// The checks run from the general to the particular: the sub-design's type, then an alignment row,
// then the thread's own effect. A thread in a bead design therefore shows the decoration text
// whatever effect it carries.
std::wstring CColourInfoModule::EffectText(const ColourInfo& row) const
{
    Strings::IFormatter* f = FormatterOf(m_manager);
    if (!f)
        return {};
    const Qh4::IEmbSubDesign* d = RowDesign(row);
    const auto type = d ? d->GetType() : Qh4::EmbSubDesignType::Embroidery;
    if (type == Qh4::EmbSubDesignType::AlignmentFirst || type == Qh4::EmbSubDesignType::AlignmentLast)
        return f->ReadString("IDS_COLOURINFO_ALIGNMENT");
    if (type == Qh4::EmbSubDesignType::Beads)
        return f->ReadString("IDS_COLOURINFO_DECORATIONS");
    if (row.kind == Alignment)
        return f->ReadString("IDS_COLOURINFO_ALIGNMENT");
    const Qh4::CEmbThread t = ThreadOf(d, row.colourIndex);
    if (!t.colourEffect)
        return {};
    // v is in units of 0.1 mm, and the inch factor is 1/254: v = 20 is 2 mm or about 0.079 inch.
    const auto value = [&](uint16_t v) {
        return m_metric ? L" " + f->FormatFloat(float(v * 0.1), 0) + L" mm"
                        : L" " + f->FormatFloat(float(v * 0.003937007874015748), 2) + L"\"";
    };
    const bool second = row.kind == SecondThread;
    // The static casts below rely on Type() naming the concrete class of the effect, so a new case
    // must cast to the class that reports that type.
    switch (t.colourEffect->Type()) {
    case ColourEffectType::PuffyFoam:
        return f->ReadString("IDS_COLOURINFO_PUFFYFOAM") +
               value(static_cast<const Qh4::CE_PuffyFoam&>(*t.colourEffect).height);
    case ColourEffectType::TwinNeedle:
        return f->ReadString("IDS_COLOURINFO_TWINNEEDLE") +
               value(static_cast<const Qh4::CE_TwinNeedle&>(*t.colourEffect).width) + (second ? L" R" : L" L");
    case ColourEffectType::DualNeedle: return f->ReadString("IDS_COLOURINFO_DUALTHREAD") + (second ? L" 2" : L" 1");
    case ColourEffectType::WingNeedle: return f->ReadString("IDS_COLOURINFO_WINGNEEDLE");
    case ColourEffectType::FeltingNeedle: return f->ReadString("IDS_COLOURINFO_FELTINGNEEDLE");
    case ColourEffectType::CutworkNeedle: return f->ReadString("IDS_COLOURINFO_CUTWORK");
    }
    // An effect of a type this table does not know prints no effect text.
    return {};
}

std::wstring CColourInfoModule::LengthText(const ColourInfo& row) const
{
    Strings::IFormatter* f = FormatterOf(m_manager);
    if (!f)
        return {};
    // Checked before any statistics are read, so these needles show a dash even where their block
    // has a length.
    if (SolidSwatch(ThreadOf(RowDesign(row), row.colourIndex)))
        return L"-";
    // Lengths are in units of 0.1 mm, so 25400 units give 2.54 m, or 25400 / 254 = 100 inches. The
    // inch branch rounds to whole units first.
    const double length = Statistics(row).length;
    if (m_metric)
        return f->FormatFloat(float(length / 10000), 3) + L" m";
    return f->FormatFloat(float(double(Maths::RoundHalfAwayFromZero(length)) * 0.003937007874015748), 2) + L"\"";
}

// Draws one cell from the indices in its row and ignores rows past the end. Texts that are empty
// are not sent to the context.
void CColourInfoModule::DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const
{
    Strings::IFormatter* f = FormatterOf(m_manager);
    RectI box = cell;
    const auto text = [&](const std::wstring& t, RectI r, DT_FLAGS flags, const CFontIdentifier& font) {
        if (!t.empty())
            dc.DrawText(t, r, flags, font);
    };
    if (row == 0) {
        if (column == 0)
            text(ReadManagerString(m_manager, "IDS_COLINFO"), box, kText, m_titleFont);
        return;
    }
    if (row == 1) {
        static const char* const kHeaders[] = {nullptr,
                                               "IDS_COLOURINFO_COLOR",
                                               "IDS_COLOURINFO_THREADPALETTE",
                                               "IDS_COLOURINFO_THREADNUMBER",
                                               "IDS_COLOURINFO_THREADNAME",
                                               "IDS_COLOURINFO_EFFECT",
                                               "IDS_COLOURINFO_STITCHCOUNT",
                                               "IDS_COLOURINFO_STITCHLENGTH"};
        // The null header of column 0 must not be looked up, hence the lower bound.
        if (column >= 1 && column <= 7)
            text(ReadManagerString(m_manager, kHeaders[column]), box, kText, m_bodyFont);
        return;
    }
    if (row - 2 >= m_rows.size())
        return;
    const ColourInfo& info = m_rows[row - 2];
    if (info.kind == Stop) {
        if (column == 1 && f)
            text(f->ReadString("IDS_COLOURINFO_STOP") + L" " + f->FormatInteger(info.colourIndex + 1), ShrunkBy(box, 2),
                 0x824, m_bodyFont);
        if (column == 2 && size_t(info.colourIndex) < m_stopTexts.size()) {
            // The text may run to the right edge of the module's area, in line with the widened
            // cell from GetCellX.
            box.right = m_area.right;
            text(m_stopTexts[size_t(info.colourIndex)], ShrunkBy(box, 2), kText, m_bodyFont);
        }
        return;
    }
    const Qh4::CEmbThread thread = ThreadOf(RowDesign(info), info.colourIndex);
    const Qh4::CEmbThread* second = info.kind == SecondThread ? SecondThreadOf(thread) : nullptr;
    // Swatch, palette, number and name come from the second thread on a SecondThread row, while
    // effect, count and length are looked up through the row itself.
    const Qh4::CEmbThread& shown = second ? *second : thread;
    switch (column) {
    case 0:
        // A second thread has number -1, which would print as 0, so its cell stays blank.
        if (info.kind != SecondThread && f)
            text(f->FormatInteger(info.number + 1), ShrunkBy(box, 2), 0x825, m_bodyFont);
        break;
    case 1:
        // With y running up the page, these two steps make the swatch 4 units taller than the cell
        // passed in.
        box.top += 2;
        box.bottom -= 2;
        if (SolidSwatch(thread))
            DrawSolidColourToRect(dc, shown, box);
        else
            DrawColourBarToRect(dc, shown, box);
        break;
    case 2: text(Trimmed(shown.manufacturerName), box, kText, m_bodyFont); break;
    case 3: text(Trimmed(shown.serialNumber), box, kText, m_bodyFont); break;
    case 4: text(Trimmed(shown.nickName), box, kText, m_bodyFont); break;
    case 5: text(EffectText(info), box, kText, m_bodyFont); break;
    case 6:
        if (f)
            text(f->FormatInteger(int(Statistics(info).stitches)), box, kText, m_bodyFont);
        break;
    case 7: text(LengthText(info), box, kText, m_bodyFont); break;
    default: break;
    }
}

} // namespace QorSoftware::PrintManager::PrintModule
