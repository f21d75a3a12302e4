/*
 * Builds and draws a table that counts the beads of a design by colour, type and size. The
 * constructor splits a copy of the design's bead record into single beads, groups them by colour
 * and stores one row per kind in m_rows. Drawing works from those rows and looks up names,
 * pictures and size texts in a shared cache by bead type. Table row 0 is the title, row 1 the
 * headers, and data starts at row 2.
 */
#include "PrintManager/DecorationInfoModule.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/QorResources/BeadInfo.h"
#include "Maths/PolygonMeasures.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/TextModules.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>
#include <map>

namespace QorSoftware::PrintManager::PrintModule {

namespace {

using Qh4::RecreationParams::BeadsElement;
using Qh4::RecreationParams::CEmbBeadParam;
using Cache = std::map<std::string, std::unique_ptr<QorResources::IBeadInfo>>;

// Column i lies between entries i and i + 1, so seven edges bound six columns.
constexpr int32_t kEdges[] = {0, 90, 360, 410, 470, 810, 1000};

// The bead descriptions of the bead resource folder, read once. Descriptions are outside
// input: one that does not read is left out, and its beads print without it.
const Cache& GetDecorationsCache()
{
    // Filled on first use and kept until the program ends, so the pointers that Description hands
    // out stay valid. A folder not known at that moment leaves the cache empty from then on.
    static const Cache cache = [] {
        Cache out;
        std::string folder;
        {
            // The lock lasts only for this block: the path is converted into a separate string
            // while it is held, and the folder is read after its release.
            SettingsProvider::Singleton::Lock settings;
            SettingsProvider::ISettingsProvider* provider = settings.get();
            const wchar_t* path = provider ? provider->GetSystemFilePathW("BeadsSystemRootFolder") : nullptr;
            if (path)
                folder = Utf16ToUtf8(path);
        }
        if (folder.empty())
            return out;
        for (const auto& item : QorResources::EnumerateItemsByKnownTypes(folder, {QorResources::KnownTypes::Bead}, true, true)) {
            try {
                if (auto info = QorResources::ExtractBeadInfo(*item, "en"))
                    out[item->GetUUID()] = std::move(info);
            } catch (const std::exception&) {
            }
        }
        return out;
    }();
    return cache;
}

const QorResources::IBeadInfo* Description(const BeadsElement& bead)
{
    const Cache& cache = GetDecorationsCache();
    const auto found = cache.find(bead.BeadType);
    return found == cache.end() ? nullptr : found->second.get();
}

// Red takes the lowest byte: red 255, green 128 and blue 0 pack to 33023.
uint32_t ColourOf(const BeadsElement& b) { return b.Colour.r + b.Colour.g * 256u + b.Colour.b * 65536u; }

} // namespace

std::vector<std::vector<BeadsElement>> DivideDecorationIntoColourGroups(const CEmbBeadParam& singleBeads)
{
    std::vector<BeadsElement> sorted = singleBeads.elements;
    const auto key = [](const BeadsElement& b) {
        // Sorted in descending order, the largest sum comes first, then more red, then more green:
        // white with 765 precedes pure red, which precedes pure green, both with 255. Sum, red and
        // green together fix blue, so equal keys mean equal colours.
        return std::make_tuple(int(b.Colour.r) + b.Colour.g + b.Colour.b, int(b.Colour.r), int(b.Colour.g));
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) { return key(a) > key(b); });
    std::vector<std::vector<BeadsElement>> groups;
    std::map<uint32_t, size_t> groupOf;
    for (auto& bead : sorted) {
        // emplace leaves an existing entry alone, so the first bead of a colour opens a group and
        // later ones find its index. Groups thus follow the sorted order, and the stable sort
        // keeps the original order inside each.
        const auto [it, added] = groupOf.emplace(ColourOf(bead), groups.size());
        if (added)
            groups.emplace_back();
        groups[it->second].push_back(std::move(bead));
    }
    return groups;
}

CDecorationInfoModule::CDecorationInfoModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* beadDesign,
                                             bool metric)
    : CSwatchTable(manager, metric), m_beadDesign(beadDesign)
{
    SetupDecorationTableContent();
}

CDecorationInfoModule::~CDecorationInfoModule() = default;

CDecorationInfoModule* MakeDecorationInfoModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* beadDesign,
                                                bool metric)
{
    return new CDecorationInfoModule(manager, beadDesign, metric);
}

void CDecorationInfoModule::SetupDecorationTableContent()
{
    // Clearing first allows a repeated call, and leaves the table without data rows when there is
    // no design, it is not of the bead type or its record is not a bead record.
    m_rows.clear();
    if (!m_beadDesign || m_beadDesign->GetType() != Qh4::EmbSubDesignType::Beads)
        return;
    const auto record = m_beadDesign->GetRecreationParams();
    if (!dynamic_cast<const CEmbBeadParam*>(record.get()))
        return;
    // Splitting into single beads changes the record, so it is done on a clone and the design
    // keeps its own form.
    const auto copy = record->Clone();
    auto* beads = dynamic_cast<CEmbBeadParam*>(copy.get());
    if (!beads)
        return;
    beads->ConvertToSingleBeads();
    int32_t number = 0;
    for (const auto& group : DivideDecorationIntoColourGroups(*beads)) {
        ++number;
        // The map orders kinds by the joined text of type and size, so within one type a size of
        // 100 comes before 20.
        std::map<std::string, std::pair<int32_t, const BeadsElement*>> kinds;
        for (const auto& bead : group) {
            auto& [count, first] = kinds[bead.BeadType + std::to_string(int(bead.Size))];
            // A new entry starts with count 0, so the first bead becomes the sample and each bead
            // raises the count: twelve equal beads make one row with 12. The sample points into
            // group, so the row has to copy it before the loop moves on.
            if (!count++)
                first = &bead;
        }
        for (const auto& [key, kind] : kinds) {
            auto row = std::make_unique<decorationInfo>();
            row->colourGroup = number;
            row->count = kind.first;
            row->bead = *kind.second;
            m_rows.push_back(std::move(row));
        }
    }
}

void CDecorationInfoModule::GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const
{
    if (!GetSwatchCellX(kEdges, column, row, left, right))
        return;
    // One header over the number and the swatch.
    const SizeElement swatchEnd{kEdges[4], true};
    // In the header row column 2 stretches from edge 360 to 470 and column 3 shrinks to no width
    // at 470.
    if (row == 1 && column == 2)
        right = swatchEnd;
    else if (row == 1 && column == 3)
        left = right = swatchEnd;
}

void CDecorationInfoModule::DeflateCellForBoundary(CDC&, unsigned column, unsigned row, RectI& cell) const
{
    if (row == 0)
        return;
    if (column == 1 || column == 4 || column == 5)
        DeflateTextCell(cell);
    else
        DeflateSwatchCell(cell, m_bodyRowHeight);
}

void CDecorationInfoModule::DrawSolidColourToRect(CDC& dc, unsigned colour, RectI box) const
{
    dc.FillSolidRect(box, colour);
}

void CDecorationInfoModule::DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const
{
    const auto text = [&](std::wstring t, RectI r, DT_FLAGS flags, const CFontIdentifier& font) {
        if (!t.empty())
            dc.DrawText(t, r, flags, font);
    };
    if (row == 0) {
        if (column == 0)
            text(ReadManagerString(m_manager, "IDS_DECOINFO"), cell, 0x8024, m_titleFont);
        return;
    }
    if (row == 1) {
        static const char* const kHeaders[] = {"IDS_DECOINFO_IMAGE", "IDS_DECOINFO_NAME", "IDS_DECOINFO_COLOR",
                                               nullptr, "IDS_DECOINFO_SIZE", "IDS_DECOINFO_NUMREQUIRED"};
        if (column < 6 && kHeaders[column])
            text(ReadManagerString(m_manager, kHeaders[column]), cell, 0x8024, m_bodyFont);
        return;
    }
    // Rows 0 and 1 have returned already, so the unsigned subtraction cannot wrap around.
    if (row - 2 >= m_rows.size())
        return;
    const decorationInfo& info = *m_rows[row - 2];
    const BeadsElement& bead = info.bead;
    Strings::IFormatter* f = FormatterOf(m_manager);
    const uint32_t colour = ColourOf(bead);
    switch (column) {
    case 0: {
        const QorResources::IBeadInfo* d = Description(bead);
        if (!d)
            break;
        // Sorting the edges gives left and top the smaller values whichever way the cell's axes
        // run, so both halves are built alike.
        RectI box{std::min(cell.left, cell.right), std::min(cell.top, cell.bottom), std::max(cell.left, cell.right),
                  std::max(cell.top, cell.bottom)};
        const int middle = (box.left + box.right) / 2;
        const RectI halves[] = {{box.left, box.top, middle, box.bottom}, {middle, box.top, box.right, box.bottom}};
        for (int i = 0; i < 2; ++i) {
            // Each half has its own try, so a failure in one still lets the other be drawn.
            try {
                auto picture = d->GetColorizedThumbnail_ABGR(bead.Size, colour, i == 0);
                if (!picture)
                    continue;
                picture->FlipX();
                const SizeI size = picture->GetSize();
                dc.DrawImageToRectABGR(*picture, Maths::FitRectInsideRect(RectI{0, 0, size.width, size.height}, halves[i]));
            } catch (const std::exception&) {
                // A picture that does not read is left out.
            }
        }
        break;
    }
    case 1:
        if (const auto* d = Description(bead)) {
            try {
                std::wstring name = Utf8ToUtf16(d->GetTooltip());
                text(trim(name, L" "), cell, 0x8024, m_bodyFont);
            } catch (const std::exception&) {
            }
        }
        break;
    case 2:
        if (f)
            text(f->FormatInteger(info.colourGroup), ShrunkBy(cell, 2), 0x825, m_bodyFont);
        break;
    case 3: DrawSolidColourToRect(dc, colour, cell); break;
    case 4:
        // Sizes are in tenths of a millimetre: 30 becomes 3.0 mm, or about 0.12 inch. Without a
        // description this cell stays empty, while the colour swatch does not depend on one.
        if (const auto* d = Description(bead); d && f) {
            std::wstring size = m_metric ? f->FormatFloat(float(bead.Size * 0.1), 1) + L" mm"
                                         : f->FormatFloat(float(bead.Size * 0.003937007874015748), 2) + L" \"";
            // If the extra text cannot be read, the plain size is still printed.
            try {
                const std::wstring extra = Utf8ToUtf16(d->GetSizeExtString(bead.Size));
                if (!extra.empty())
                    size += L", " + extra;
            } catch (const std::exception&) {
            }
            text(trim(size, L" "), cell, 0x8024, m_bodyFont);
        }
        break;
    case 5:
        if (f)
            text(f->FormatInteger(info.count), ShrunkBy(cell, 2), 0x824, m_bodyFont);
        break;
    default: break;
    }
}

} // namespace QorSoftware::PrintManager::PrintModule
