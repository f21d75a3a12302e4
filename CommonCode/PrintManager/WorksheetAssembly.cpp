/*
 * Turns worksheet and overview parameters into a sequence of print modules queued on the manager.
 * The sheet functions bracket their content between a section start and a section end, so the
 * order of the Add calls is the order of modules in the section. Factories build one module and
 * return it as a raw pointer that the caller must pass on; content blocks sit in a unique_ptr
 * while they are filled. Design pointers are borrowed from the parameters, apart from one merged
 * clone that the manager keeps alive.
 */
#include "PrintManager/WorksheetAssembly.h"

#include "PrintManager/ColourInfoModule.h"
#include "PrintManager/DecorationInfoModule.h"
#include "PrintManager/MaterialInfoModules.h"
#include "PrintManager/OverviewContent.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/PrintModuleBase.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/MergeDesigns.h"

#include <algorithm>
#include <memory>

namespace QorSoftware::PrintManager::PrintModule {

namespace {

// The design block copies what it is given, so the caller's designs are lent, not shared.
DesignList Lend(const DesignPointers& designs)
{
    // Each entry aliases an empty shared_ptr: it points at the design but has no count and never
    // deletes it. The list is therefore valid only while the caller's designs live. The const_cast
    // is needed because the list's element type is non-const.
    DesignList lent;
    lent.reserve(designs.size());
    for (const Qh4::IEmbSubDesign* d : designs)
        lent.emplace_back(std::shared_ptr<void>(), const_cast<Qh4::IEmbSubDesign*>(d));
    return lent;
}

// Nothing here deletes the module afterwards, so callers give up their own ownership before or
// with this call.
void Add(CPrintManager* manager, CPrintModuleBase* module) { manager->AddPrintModule(module, true); }

// First of three steps shared by the block factories: create, set the designs, then
// ApplyBlockSettings. The result is a raw owning pointer, which callers wrap at once.
CContentBlockDesign* MakeDesignBlock(const CPrintManager* manager, const DesignWorksheetParams* params)
{
    auto* block = new CContentBlockDesign();
    // A known orientation becomes 1 for natural and 0 otherwise; an unknown one counts as natural.
    // OverviewOrientation applies the same rule, so change both together.
    block->m_hoopOrientation = params->hoopOrientationKnown ? uint8_t(params->hoopInNatural) : uint8_t(1);
    // Before the designs: the flip caption is read through the manager's formatter.
    block->m_printManager = manager;
    return block;
}

// Scale, frame and grid come from the parameters, while rotation is always allowed and the grid
// offset is always zero on design worksheets. Both block factories call this after the designs are
// set.
void ApplyBlockSettings(CContentBlockDesign& block, const DesignWorksheetParams* params)
{
    block.m_scale = params->scale;
    block.m_fitToPage = params->fitToPage;
    block.m_showScale = params->showScale;
    block.m_allowRotation = true;
    block.m_frameWidth = params->frameWidth;
    block.m_showFrame = params->showFrame;
    block.m_gridSpacing = params->gridSpacing;
    block.m_showGrid = params->showGrid;
    block.m_gridOffset = PointI{0, 0};
}

// Callers pass 0 for notes and 1 for settings. The design must not be null. A type the design
// lists but whose text is empty counts as absent; a text of blanks alone still counts as present.
bool HasText(const Qh4::IEmbSubDesign* design, int type)
{
    const auto textType = Qh4::EmbTextType(type);
    // The listing is checked first, so the text is requested just for types the design has. U+2028
    // is the Unicode line separator.
    return design->EnumerateTextTypes().count(textType) &&
           !design->GetDesignText(textType, std::wstring(1, L'\u2028')).empty();
}

// The first design of every list in one, built on first use; the manager keeps it alive.
class MergedDesign {
public:
    MergedDesign(CPrintManager* manager, const DesignWorksheetParams* params) : m_manager(manager), m_params(params) {}
    const Qh4::IEmbSubDesign* Get()
    {
        // The flag is tested, not the pointer, because null is a valid result when all five lists
        // are empty. Later calls return the first result, even if the lists have changed since.
        if (m_built)
            return m_merged.get();
        m_built = true;
        const DesignPointers* lists[5] = {&m_params->designs, &m_params->beadDesigns, &m_params->ribbonDesigns,
                                          &m_params->yarnDesigns, &m_params->pearlDesigns};
        for (const DesignPointers* list : lists) {
            if (list->empty())
                continue;
            // Further designs in the same list do not take part. With two designs and one bead
            // design, the result holds the first design and the bead design.
            const Qh4::IEmbSubDesign& d = *list->front();
            // The first design found is cloned, so the merges that follow change the clone and
            // leave the caller's designs untouched.
            if (!m_merged)
                m_merged = std::shared_ptr<Qh4::IEmbSubDesign>(d.Clone());
            else
                Qh4::StitchAlgorithms::MergeDesign(*m_merged, d, false);
            // Modules receive a raw pointer and are still queued when this helper goes out of
            // scope, so the manager needs a share of its own.
            m_manager->m_keepAlive.push_back(m_merged);
        }
        return m_merged.get();
    }

private:
    CPrintManager* m_manager;
    const DesignWorksheetParams* m_params;
    std::shared_ptr<Qh4::IEmbSubDesign> m_merged;
    bool m_built = false;
};

// Takes over the block. Below it, the chosen info tables are repeated for each design of each
// kind, so the hoop and export tables, which depend on the parameters alone, recur with the same
// content.
void AddMultiDesignWorksheet(CPrintManager* manager, const DesignWorksheetParams* p, CContentBlockDesign* block)
{
    Add(manager, MakeSectionStartModule(false));
    Add(manager, MakeTitleModule(manager, p->titles));
    Add(manager, block);
    if (p->showDimensions || p->showHoopInfo || p->showColourInfo || p->showDecorationInfo || p->showNotes ||
        p->showSettings || p->showTechInfo) {
        // The position in this array is the kind tested below: 0 designs, 1 beads, 2 ribbons, 3
        // yarns, 4 pearls. Reordering it would send designs to the wrong table factories.
        const DesignPointers* lists[5] = {&p->designs, &p->beadDesigns, &p->ribbonDesigns, &p->yarnDesigns,
                                          &p->pearlDesigns};
        const DesignPointers none;
        for (int kind = 0; kind < 5; ++kind) {
            for (size_t i = 0; i < lists[kind]->size(); ++i) {
                const Qh4::IEmbSubDesign* d = (*lists[kind])[i];
                // The ribbon, yarn and pearl factories take lists, so a single design is wrapped
                // to keep its table to itself.
                const DesignPointers self{d};
                // A title names its own design; decoration designs have none of their own.
                if (kind == 0 && p->designs.size() >= 2 && i < p->titles.size())
                    Add(manager, MakeDesignNameTextModule(manager, p->titles[i].c_str()));
                if (p->showDimensions)
                    Add(manager, MakeDimensionsModule(manager, d, p->metric));
                if (p->showHoopInfo)
                    Add(manager, MakeHoopInfoModule(manager, p->hoopGroup, p->hoopName));
                // Exactly one of the five design arguments is filled, chosen by kind; the others
                // are null or empty. The two closing zeros stand where the single-design worksheet
                // passes its leading and trailing alignment colours.
                if (p->showColourInfo)
                    Add(manager, MakeColourInfoModule(manager, p->metric, kind == 0 ? d : nullptr,
                                                      kind == 1 ? d : nullptr, kind == 2 ? self : none,
                                                      kind == 3 ? self : none, kind == 4 ? self : none, 0, 0));
                // Kind 0 adds no table here, since it has no decoration of its own to list.
                if (p->showDecorationInfo) {
                    if (kind == 1)
                        Add(manager, MakeDecorationInfoModule(manager, d, p->metric));
                    else if (kind == 2)
                        Add(manager, MakeRibbonInfoModule(manager, self, p->metric));
                    else if (kind == 3)
                        Add(manager, MakeYarnInfoModule(manager, self, p->metric));
                    else if (kind == 4)
                        Add(manager, MakePearlInfoModule(manager, self, p->metric));
                }
                // Notes and settings are added without the HasText test that the single-design
                // worksheet makes, so a design without text still gets its module.
                if (p->showNotes)
                    Add(manager, MakeNotesModule(manager, d));
                if (p->showSettings)
                    Add(manager, MakeSettingsModule(manager, d));
                if (p->showExportOptions)
                    Add(manager, MakeExportOptionInfoModule(manager, p->exportCombine, p->exportRemoveOverlap,
                                                            p->exportColourSort, p->exportOptimiseStitchLength));
                if (p->showTechInfo)
                    Add(manager, MakeTechInfoModule(manager, d, p->metric, p->techFromCentre));
            }
        }
    }
    Add(manager, MakeSectionEndModule());
}

uint8_t OverviewOrientation(const OverviewSheetParams* p)
{
    return p->hoopOrientationKnown ? uint8_t(p->hoopInNatural) : uint8_t(1);
}

// The slots follow the same kind order as the worksheet lists: designs, beads, ribbons, yarns,
// pearls. 3D rendering is switched on for both overviews.
void CopyDesigns(COverviewContent& content, const OverviewSheetParams* p)
{
    content.m_designs[0] = p->designs;
    content.m_designs[1] = p->beadDesigns;
    content.m_designs[2] = p->ribbonDesigns;
    content.m_designs[3] = p->yarnDesigns;
    content.m_designs[4] = p->pearlDesigns;
    content.m_render3D = true;
}

RectI OverallBounds(const OverviewSheetParams* p)
{
    return GetOverallBoundingRect(p->designs, p->beadDesigns, p->ribbonDesigns, p->yarnDesigns, p->pearlDesigns);
}

// Moves each edge outwards, so width and height grow by twice the amount. An empty rectangle at
// the origin widened by 10 becomes {-10, -10, 10, 10}, which is no longer empty.
void Widen(RectI& r, int by)
{
    r.left -= by;
    r.top -= by;
    r.right += by;
    r.bottom += by;
}

// Section start and centred title; the content and the section end follow.
void AddOverviewHead(CPrintManager* manager, const OverviewSheetParams* p)
{
    // Works on a copy, so the fallback string for an untitled sheet does not reach the caller's
    // parameters.
    std::wstring title = p->title;
    if (title.empty())
        title = ReadManagerString(manager, "IDS_ALL_EMBROIDERIES");
    Add(manager, MakeSectionStartModule(false));
    Add(manager, MakeCenteredTitleModule(title, 1));
}

} // namespace

// The union over all five lists, or {0, 0, 0, 0} when they hold no designs.
RectI GetOverallBoundingRect(const DesignPointers& designs, const DesignPointers& beadDesigns,
                             const DesignPointers& ribbonDesigns, const DesignPointers& yarnDesigns,
                             const DesignPointers& pearlDesigns)
{
    RectI all{0, 0, 0, 0};
    for (const DesignPointers* list : {&designs, &beadDesigns, &ribbonDesigns, &yarnDesigns, &pearlDesigns})
        for (const Qh4::IEmbSubDesign* d : *list) {
            const RectI b = Qh4::GetBoundsIncludingOtherDrawables(*d, 0);
            // While the union has no width or no height, the next bounds replace it instead of
            // joining it; otherwise the zero start would pull the origin in. For {100, 50, 300,
            // 200} and then {250, 0, 400, 150}, the first replaces the start and the result is
            // {100, 0, 400, 200}.
            if (all.left >= all.right || all.top >= all.bottom) {
                all = b;
                continue;
            }
            all.left = std::min(all.left, b.left);
            all.top = std::min(all.top, b.top);
            all.right = std::max(all.right, b.right);
            all.bottom = std::max(all.bottom, b.bottom);
        }
    return all;
}

// Scale modes 0 and 1 show the hoop centred on the origin; other values show the picture or the
// designs. Unlike AddMultiDesignOverview, this sheet has a background picture.
void AddVisionOverviewWorksheet(CPrintManager* manager, const OverviewSheetParams* p)
{
    AddOverviewHead(manager, p);
    const int w = p->hoopSize.width, h = p->hoopSize.height;
    RectI area;
    bool fit;
    // The unsigned cast turns negative modes into large values, so they take the other branch
    // along with 2 and above.
    if (uint32_t(p->scaleMode) <= 1) {
        // Halving rounds towards zero, so an odd size loses one unit: a width of 101 gives -50 to
        // 50.
        area = RectI{-(w / 2), -(h / 2), w / 2, h / 2};
        fit = p->scaleMode == 1;
    } else {
        // In this branch mode 2 alone keeps the fixed scale; any other value fits to the page.
        fit = p->scaleMode != 2;
        // A single picture sets the area by itself, even if designs reach beyond it. A tiled
        // picture has no such extent, so the design bounds are used.
        if (p->picture && !p->tilePicture) {
            area = p->pictureRect;
        } else {
            area = OverallBounds(p);
            // The extra margin depends on the main designs; with decoration designs alone it is
            // left out. Bounds of {0, 0, 400, 300} become {-100, -100, 500, 400} here and {-110,
            // -110, 510, 410} after the common widening.
            if (!p->designs.empty())
                Widen(area, 100);
        }
    }
    Widen(area, 10);
    std::unique_ptr<COverviewContent> content(new COverviewContent());
    content->m_hoopOrientation = OverviewOrientation(p);
    content->m_printManager = manager;
    content->m_scale = 1.0;
    content->m_fitToPage = fit;
    content->m_showScale = true;
    content->m_allowRotation = true;
    content->SetContentArea(area);
    // The picture is passed as size and centre rather than as edges. {-200, -100, 200, 300} gives
    // a size of 400 by 400 and a centre of (0, 100).
    const RectI& pr = p->pictureRect;
    content->SetBackgroundImage(p->picture, SizeI{pr.right - pr.left, pr.bottom - pr.top}, p->tilePicture,
                                PointI{(pr.left + pr.right) / 2, (pr.top + pr.bottom) / 2}, p->pictureAngle);
    content->m_gridSpacing = 100;
    content->m_showGrid = p->showGrid;
    content->m_gridOffset = PointI{0, 0};
    content->m_frameWidth = 50;
    content->m_showFrame = true;
    CopyDesigns(*content, p);
    Add(manager, content.release());
    Add(manager, MakeSectionEndModule());
}

void AddMultiDesignOverview(CPrintManager* manager, const OverviewSheetParams* p)
{
    AddOverviewHead(manager, p);
    const int w = p->hoopSize.width, h = p->hoopSize.height;
    RectI area;
    PointI gridOffset{0, 0};
    if (uint32_t(p->scaleMode) <= 1) {
        // Subtracting the whole size from its half keeps odd sizes intact: a width of 101 gives
        // -51 to 50, still 101 wide.
        area = RectI{w / 2 - w, h / 2 - h, w / 2, h / 2};
    } else {
        area = OverallBounds(p);
        // The offset is the distance between the hoop's half size and the centre of the bounds,
        // with opposite signs in x and y. For a hoop of 1000 by 800 and bounds {100, 50, 300,
        // 250}, the centre is (200, 150) and the offset (300, -250). The widening below is
        // symmetric and does not move that centre.
        gridOffset = PointI{w / 2 - (area.left + area.right) / 2, (area.top + area.bottom) / 2 - h / 2};
    }
    // Modes 1 and 3 fit to the page. Values outside 0 to 3 use the design bounds at fixed scale,
    // whereas the vision overview would fit them.
    const bool fit = p->scaleMode == 1 || p->scaleMode == 3;
    Widen(area, 10);
    std::unique_ptr<COverviewContent> content(new COverviewContent());
    content->m_hoopOrientation = OverviewOrientation(p);
    content->m_printManager = manager;
    content->SetContentArea(area);
    content->m_gridSpacing = 100;
    content->m_showGrid = p->showGrid;
    content->m_gridOffset = gridOffset;
    content->m_frameWidth = 50;
    content->m_showFrame = true;
    content->m_scale = 1.0;
    content->m_fitToPage = fit;
    content->m_showScale = true;
    content->m_allowRotation = true;
    CopyDesigns(*content, p);
    Add(manager, content.release());
    Add(manager, MakeSectionEndModule());
}

void AddStandardSingleDesignWorksheet(CPrintManager* manager, const DesignWorksheetParams* p)
{
    // With no design of any kind nothing is queued, not even an empty section.
    if (p->designs.empty() && p->beadDesigns.empty() && p->ribbonDesigns.empty() && p->yarnDesigns.empty() &&
        p->pearlDesigns.empty())
        return;
    const Qh4::IEmbSubDesign* main = p->designs.empty() ? nullptr : p->designs.front();
    const Qh4::IEmbSubDesign* bead = p->beadDesigns.empty() ? nullptr : p->beadDesigns.front();
    // Creating this is cheap: cloning and merging wait until dimensions or technical info ask for
    // the design, and both then share one result.
    MergedDesign merged(manager, p);

    Add(manager, MakeSectionStartModule(false));
    Add(manager, MakeTitleModule(manager, p->titles));
    Add(manager, MakeStandardSingleDesignModule(manager, p));
    if (p->showDimensions)
        if (const Qh4::IEmbSubDesign* m = merged.Get())
            Add(manager, MakeDimensionsModule(manager, m, p->metric));
    if (p->showHoopInfo)
        Add(manager, MakeHoopInfoModule(manager, p->hoopGroup, p->hoopName));
    if (p->showColourInfo)
        Add(manager, MakeColourInfoModule(manager, p->metric, main, bead, p->ribbonDesigns, p->yarnDesigns,
                                          p->pearlDesigns, p->leadingAlignmentColours, p->trailingAlignmentColours));
    if (p->showDecorationInfo) {
        // One combined list serves the yarn, ribbon and pearl tables, so each factory also
        // receives the other kinds. The tests below look at the separate lists: a main design with
        // two ribbons gives a list of three but adds the ribbon table alone.
        DesignPointers decorations;
        if (main)
            decorations.push_back(main);
        if (bead)
            decorations.push_back(bead);
        decorations.insert(decorations.end(), p->yarnDesigns.begin(), p->yarnDesigns.end());
        decorations.insert(decorations.end(), p->ribbonDesigns.begin(), p->ribbonDesigns.end());
        decorations.insert(decorations.end(), p->pearlDesigns.begin(), p->pearlDesigns.end());
        if (bead)
            Add(manager, MakeDecorationInfoModule(manager, bead, p->metric));
        if (!p->yarnDesigns.empty())
            Add(manager, MakeYarnInfoModule(manager, decorations, p->metric));
        if (!p->ribbonDesigns.empty())
            Add(manager, MakeRibbonInfoModule(manager, decorations, p->metric));
        if (!p->pearlDesigns.empty())
            Add(manager, MakePearlInfoModule(manager, decorations, p->metric));
    }
    // The null test must stay ahead of HasText, which dereferences the design. Texts are taken
    // from the first main design; those of decoration designs are not printed here.
    if (main && p->showNotes && HasText(main, 0))
        Add(manager, MakeNotesModule(manager, main));
    if (main && p->showSettings && HasText(main, 1))
        Add(manager, MakeSettingsModule(manager, main));
    if (p->showExportOptions)
        Add(manager, MakeExportOptionInfoModule(manager, p->exportCombine, p->exportRemoveOverlap, p->exportColourSort,
                                                p->exportOptimiseStitchLength));
    if (p->showTechInfo)
        if (const Qh4::IEmbSubDesign* m = merged.Get())
            Add(manager, MakeTechInfoModule(manager, m, p->metric, p->techFromCentre));
    Add(manager, MakeSectionEndModule());
}

void AddMultiPartHoopWorksheet(CPrintManager* manager, const DesignWorksheetParams* params)
{
    // The block is built as an argument, before the section start is queued, so an exception while
    // building it leaves no half-finished section on the manager.
    AddMultiDesignWorksheet(manager, params, MakeMultiPartHoopDesignsModule(manager, params));
}

void AddMultiDesignsInRectangleWorksheet(CPrintManager* manager, const DesignWorksheetParams* params, RectI rect)
{
    AddMultiDesignWorksheet(manager, params, MakeMultiDesignsInRectangleModule(manager, params, rect));
}

// The block is filled under a unique_ptr, so it is freed if setting the designs throws; release
// then hands it to the caller.
CContentBlockDesign* MakeStandardSingleDesignModule(const CPrintManager* manager, const DesignWorksheetParams* p)
{
    std::unique_ptr<CContentBlockDesign> block(MakeDesignBlock(manager, p));
    block->SetDesignOnHoop(Lend(p->designs), Lend(p->beadDesigns), Lend(p->ribbonDesigns), Lend(p->yarnDesigns),
                           Lend(p->pearlDesigns), p->hoopSize, p->hoopCentre, p->showHoopParts, p->hoopPartRects,
                           p->hoopPartColours, p->flipType);
    ApplyBlockSettings(*block, p);
    return block.release();
}

// The standard block already passes on the hoop part rectangles and colours, so several parts need
// no separate set-up.
CContentBlockDesign* MakeMultiPartHoopDesignsModule(const CPrintManager* manager, const DesignWorksheetParams* p)
{
    return MakeStandardSingleDesignModule(manager, p);
}

// The given rectangle takes the place of the hoop size, centre and parts; the block settings are
// the same as for a hoop.
CContentBlockDesign* MakeMultiDesignsInRectangleModule(const CPrintManager* manager, const DesignWorksheetParams* p,
                                                       RectI rect)
{
    std::unique_ptr<CContentBlockDesign> block(MakeDesignBlock(manager, p));
    block->SetDesigns(Lend(p->designs), Lend(p->beadDesigns), Lend(p->ribbonDesigns), Lend(p->yarnDesigns),
                      Lend(p->pearlDesigns), rect, p->flipType);
    ApplyBlockSettings(*block, p);
    return block.release();
}

// The title table has one row per entry, so an empty list gives a table without rows.
CTitleModule* MakeTitleModule(const CPrintManager* manager, const std::vector<std::wstring>& titles)
{
    auto* module = new CTitleModule(manager);
    module->m_titles = titles;
    return module;
}

CDimensionsModule* MakeDimensionsModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* design, bool metric)
{
    return new CDimensionsModule(manager, design, metric);
}

// The worksheets pass the hoop group as the first line and the hoop name as the second.
CHoopInfoModule* MakeHoopInfoModule(const CPrintManager* manager, std::wstring firstLine, std::wstring secondLine)
{
    return new CHoopInfoModule(manager, std::move(firstLine), std::move(secondLine));
}

// The module stores the design pointer without owning it, so the design must live until printing
// is done.
CNotesModule* MakeNotesModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* design)
{
    return new CNotesModule(manager, design);
}

// Uses the constructor and layout of the notes module, with title and content overridden; the same
// lifetime rule holds for the design.
CSettingsModule* MakeSettingsModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* design)
{
    return new CSettingsModule(manager, design);
}

// Four flags of the same type follow each other, so a swapped pair would compile unnoticed; keep
// the order the same as in the calls.
CExportOptionModule* MakeExportOptionInfoModule(const CPrintManager* manager, bool combine, bool removeOverlap,
                                                bool colourSort, bool optimiseStitchLength)
{
    return new CExportOptionModule(manager, combine, removeOverlap, colourSort, optimiseStitchLength);
}

CTechInfoModule* MakeTechInfoModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* design, bool metric,
                                    bool fromCentre)
{
    return new CTechInfoModule(manager, design, metric, fromCentre);
}

// Without a formatter the text stays empty, but the one-row module is still created. A null name
// leaves the label alone. The line is not detached, so KeepWithHeading can move it to the page
// where the table after it starts.
CSingleLineTextModule* MakeDesignNameTextModule(const CPrintManager* manager, const wchar_t* name)
{
    std::wstring text;
    if (FormatterOf(manager))
        text = ReadManagerString(manager, "IDS_DESIGN_NAME") + (name ? name : L"");
    return new CSingleLineTextModule(std::move(text), CSingleLineTextModule::Left, 0, false);
}

CSingleLineTextModule* MakeCenteredTitleModule(const std::wstring& title, unsigned style)
{
    return new CSingleLineTextModule(title, CSingleLineTextModule::Centre, style, false);
}

} // namespace QorSoftware::PrintManager::PrintModule
