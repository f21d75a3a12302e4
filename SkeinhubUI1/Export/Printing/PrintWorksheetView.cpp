/*
 * Lays out a set of designs as worksheet pages and draws them for a print operation. An
 * initWithDesigns overload comes first: it stores the records, any picture and the hoop, then
 * creates the print manager with its border, formatter and device. For each page count
 * KnowsPageRange empties the manager, adds an overview and worksheets from the current options,
 * and counts; RectForPage and DrawRect then work on that layout. The sheet parameters hold raw
 * pointers to the records' designs, so the records must stay alive while these are in use.
 */
#include "SkeinhubUI1/Export/Printing/PrintWorksheetView.h"

#include "Fundamentals/TextEncodings.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "PrintManager/WorksheetAssembly.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/PrintManagerPages.h"
#include "SkeinhubUI1/Export/Printing/PrintSettings.h"
#include "StitchFormatsExport/ExportPreparation.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
namespace PM = QorSoftware::PrintManager;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;
using QorSoftware::Hoops::Hoop;

namespace {

// Sides of a background picture beyond this are scaled down: a page at print resolution
// needs far less, and a huge picture would take gigabytes.
constexpr int32_t kMaxPrintPictureSide = 8192;
// Stored scales and grid spacings beyond this are held at it.
constexpr int64_t kMaxPrintOptionValue = 10000;
constexpr SizeI kNoHoopSize{3600, 3500};

// A null hoop means nothing was found. The group is separate, since a hoop can be found without
// one.
struct FoundHoop {
    std::shared_ptr<Hoop> hoop;
    std::optional<std::string> group;
};

// The identifier's catalogue hoop, its natural size the identifier's where they differ.
FoundHoop LookUpHoop(const QORHoopIdentifier* identifier)
{
    FoundHoop found;
    if (!identifier || !identifier->database())
        return found;
    std::vector<Hoop> hoops;
    try {
        hoops = identifier->database()->GetHoops({identifier->hoopId()});
    } catch (const std::exception& e) {
        Foundation::Log("PrintWorksheetView - hoop catalogue failed: %s\n", e.what());
        return found;
    }
    if (hoops.empty())
        return found;
    if (const auto group = identifier->getHoopGroupAllowingHoopUIHintReturn(true))
        found.group = *group;
    found.hoop = std::make_shared<Hoop>(hoops.front());
    // The copy takes the identifier's size, so later code reads sizes from the hoop alone; the
    // catalogue's own entry is not touched.
    const auto size = identifier->hoopSize();
    if (double(found.hoop->naturalWidth) != size.width || double(found.hoop->naturalHeight) != size.height) {
        found.hoop->naturalWidth = float(size.width);
        found.hoop->naturalHeight = float(size.height);
    }
    return found;
}

SizeI NaturalSizeOf(const Hoop& hoop)
{
    // Clamping comes before the cast, since converting a value outside the int range is undefined.
    // A side of 129.6 becomes 130.
    const auto side = [](float v) {
        return int32_t(std::clamp(std::round(double(v)), double(INT32_MIN), double(INT32_MAX)));
    };
    return SizeI{side(hoop.naturalWidth), side(hoop.naturalHeight)};
}

PM::PrintModule::DesignPointers Pointers(const std::vector<PrintDesign::SubDesign>& list)
{
    // The pointers are borrowed from the list's designs, which must outlive them; null entries are
    // dropped.
    PM::PrintModule::DesignPointers out;
    for (const auto& d : list)
        if (d)
            out.push_back(d.get());
    return out;
}

void Append(PM::PrintModule::DesignPointers& to, const PM::PrintModule::DesignPointers& more) { to.insert(to.end(), more.begin(), more.end()); }

} // namespace

PrintDesign::PrintDesign(SubDesign design_, SubDesign decoration_, std::vector<SubDesign> ribbons_,
                         std::vector<SubDesign> yarns_, std::vector<SubDesign> pearls_)
    : design(std::move(design_)), decoration(std::move(decoration_)), ribbons(std::move(ribbons_)),
      yarns(std::move(yarns_)), pearls(std::move(pearls_))
{
}

void PrintDesign::SetHoop(const QORHoopIdentifier* identifier)
{
    FoundHoop found = LookUpHoop(identifier);
    // A failed lookup keeps the hoop and group set before.
    if (!found.hoop)
        return;
    hoop = std::move(found.hoop);
    hoopGroup = std::move(found.group);
}

PrintWorksheetView::Designs PrintWorksheetView::preparePrintDesignsWithDesign(const SubDesign& design)
{
    PrintDesign record;
    using T = QorSoftware::Qh4::EmbSubDesignType;
    // A null design goes down the embroidery path, so the result is one record even then, with
    // nothing in it.
    switch (design ? design->GetType() : T::Embroidery) {
    case T::Beads: record.decoration = design; break;
    case T::Ribbon: record.ribbons.push_back(design); break;
    case T::Yarn: record.yarns.push_back(design); break;
    case T::Pearls: record.pearls.push_back(design); break;
    default: record.design = design; break;
    }
    return {record};
}

PrintWorksheetView::Designs PrintWorksheetView::preparePrintDesignsWithDesigns(
    const std::vector<SubDesign>& designs, const std::vector<SubDesign>& decorations,
    const std::vector<SubDesign>& ribbons, const std::vector<SubDesign>& yarns, const std::vector<SubDesign>& pearls,
    const std::vector<std::pair<uint16_t, uint16_t>>& counts, bool combine)
{
    Designs records;
    // Combining needs at most one design and one decoration. Two designs, one decoration and three
    // ribbons give six records even when combine is set; three ribbons alone, combined, share one.
    if (combine && designs.size() <= 1 && decorations.size() <= 1) {
        PrintDesign one(designs.empty() ? nullptr : designs.front(), decorations.empty() ? nullptr : decorations.front(),
                        ribbons, yarns, pearls);
        if (!counts.empty())
            one.alignmentColourCounts = counts.front();
        records.push_back(std::move(one));
        return records;
    }
    for (size_t i = 0; i < designs.size(); ++i) {
        PrintDesign record(designs[i], nullptr, {}, {}, {});
        // Counts pair up with designs by index; a design past the end of the list keeps its
        // default counts, and decoration, ribbon, yarn and pearl records have none set.
        if (i < counts.size())
            record.alignmentColourCounts = counts[i];
        records.push_back(std::move(record));
    }
    for (const auto& d : decorations)
        records.emplace_back(nullptr, d, std::vector<SubDesign>{}, std::vector<SubDesign>{}, std::vector<SubDesign>{});
    // Yarns come before ribbons.
    for (const auto& d : yarns)
        records.emplace_back(nullptr, nullptr, std::vector<SubDesign>{}, std::vector<SubDesign>{d}, std::vector<SubDesign>{});
    for (const auto& d : ribbons)
        records.emplace_back(nullptr, nullptr, std::vector<SubDesign>{d}, std::vector<SubDesign>{}, std::vector<SubDesign>{});
    for (const auto& d : pearls)
        records.emplace_back(nullptr, nullptr, std::vector<SubDesign>{}, std::vector<SubDesign>{}, std::vector<SubDesign>{d});
    return records;
}

PrintWorksheetView::PrintWorksheetView() = default;
PrintWorksheetView::~PrintWorksheetView()
{
    // The manager's modules may look at the border while they go.
    _printManager.reset();
}

void PrintWorksheetView::StorePicture(const Graphics::Image* picture)
{
    // With no picture, or one that cannot be read, the earlier image stays.
    if (!picture)
        return;
    auto image = std::make_shared<QorSoftware::Graphics::CColourMap32bit>();
    if (!QorSoftware::Graphics::NSImageToCM32LimitSize(*picture, *image, 0, kMaxPrintPictureSide)) {
        Foundation::Log("PrintWorksheetView - the background picture could not be read\n");
        return;
    }
    image->FlipY();
    _image = std::move(image);
}

void PrintWorksheetView::initWithDesigns(Designs designs, std::wstring docTitle, const QORHoopIdentifier* hoop,
                                         std::optional<Designs> printAllDesigns)
{
    // The common part does not touch the second list; addWorksheets uses it when the all-designs
    // option is on.
    initWithDesignsCommon(std::move(designs), std::move(docTitle), hoop);
    _printAllDesigns = std::move(printAllDesigns);
}

void PrintWorksheetView::initWithDesigns(Designs designs, std::wstring docTitle, const QORHoopIdentifier* hoop,
                                         const Graphics::Image* picture, float pictureRotation, RectI pictureRect,
                                         bool tileStyle)
{
    StorePicture(picture);
    _imageRect = pictureRect;
    _imageRotationAngle = pictureRotation;
    _tileStyle = tileStyle;
    initWithDesignsCommon(std::move(designs), std::move(docTitle), hoop);
}

void PrintWorksheetView::initWithDesigns(const std::vector<SubDesign>& designs, std::wstring docTitle,
                                         const QORHoopIdentifier* hoop, const Graphics::Image* picture, RectI pictureRect)
{
    StorePicture(picture);
    _imageRect = pictureRect;
    Designs records;
    for (const auto& d : designs)
        records.emplace_back(d, nullptr, std::vector<SubDesign>{}, std::vector<SubDesign>{}, std::vector<SubDesign>{});
    initWithDesignsCommon(std::move(records), std::move(docTitle), hoop);
}

void PrintWorksheetView::initWithDesignsCommon(Designs designs, std::wstring docTitle, const QORHoopIdentifier* hoop)
{
    SetFrame(Foundation::MakeRect(0, 0, 700, 700));
    _designs = std::move(designs);
    _docTitle = std::move(docTitle);
    // Cleared first, because initHoop leaves _hoop alone when the lookup fails.
    _hoop.reset();
    // Both switches go back to true with each init, so a caller that wants them off sets them
    // afterwards.
    printMultipleDesignsOverview = true;
    allowPrintAsIndividualDesign = true;
    initHoop(hoop);
    // Replacing the manager destroys the old one while its border still exists; the new border
    // needs the new manager, so the order matters.
    _printManager = std::make_unique<PM::CPrintManager>();
    _printManager->m_moduleSpacing = 50;
    _pQORBorder.reset(PM::PrintModule::MakeQORStandardBorder(_printManager.get()));
    _printManager->m_border = _pQORBorder.get();
    // The manager owns its formatter.
    _printManager->m_formatter = new PM::OSX::Str();
    _printInfo = std::make_unique<PM::OSX::PrintInfo>();
    _dc.reset(PM::OSX::MakeDC());
}

void PrintWorksheetView::initHoop(const QORHoopIdentifier* hoop)
{
    // Without an identifier the hoop counts as natural. The orientation is kept even if the
    // catalogue lookup below fails.
    _hoopIsInNatural = hoop ? hoop->isNatural() : true;
    FoundHoop found = LookUpHoop(hoop);
    if (!found.hoop)
        return;
    _hoop = std::make_unique<Hoop>(*found.hoop);
    _hoopGroup = found.group.value_or(std::string());
}

Foundation::Value PrintWorksheetView::Option(const char* key) const
{
    // The running job's dictionary comes first. Outside a job, or for a missing key, the table's
    // built-in value answers, not what the user defaults hold.
    if (auto* operation = AppKit::PrintOperation::CurrentOperation())
        if (const auto& info = operation->GetPrintInfo()) {
            const auto& dictionary = info->Dictionary();
            // A value of another kind than a number reads as the default.
            if (const auto found = dictionary.find(key); found != dictionary.end() && found->second.IsNumber())
                return found->second;
        }
    for (const auto& [name, value] : PrintSettings::Keys())
        if (std::string_view(name) == key)
            return value;
    return {};
}

ExtraPrintInformation PrintWorksheetView::extraPrintingInformation() const
{
    // The value is copied under the lock, so a reader gets a whole struct and not one half
    // written.
    const std::lock_guard<std::mutex> guard(m_propertyLock);
    return m_extra;
}

void PrintWorksheetView::setExtraPrintingInformation(const ExtraPrintInformation& info)
{
    const std::lock_guard<std::mutex> guard(m_propertyLock);
    m_extra = info;
}

std::optional<RectI> PrintWorksheetView::overrideDesignArea() const
{
    const std::lock_guard<std::mutex> guard(m_propertyLock);
    return m_overrideDesignArea;
}

void PrintWorksheetView::setOverrideDesignArea(std::optional<RectI> area)
{
    const std::lock_guard<std::mutex> guard(m_propertyLock);
    m_overrideDesignArea = area;
}

SizeI PrintWorksheetView::hoopSize() const { return _hoop ? NaturalSizeOf(*_hoop) : kNoHoopSize; }

SizeI PrintWorksheetView::overviewHoopSize() { return hoopSize(); }

// No title here makes addWorksheets number the sheet itself.
std::optional<std::wstring> PrintWorksheetView::titleForDesignAtIndex(size_t) { return std::nullopt; }

void PrintWorksheetView::addPrintModules()
{
    // The overview precedes the worksheets. A picture decides for the vision overview even with
    // one design; without a picture at least two records are needed.
    if (Option(kQorPrintingOverview).AsBool() && printMultipleDesignsOverview) {
        if (_image)
            addVisionOverview();
        else if (_designs.size() > 1)
            addMultiDesignOverview();
    }
    addWorksheets();
}

namespace {

PM::PrintModule::OverviewSheetParams OverviewOf(const PrintWorksheetView::Designs& designs, const std::wstring& title)
{
    // Flattens the records into one list per kind, so the overview no longer tells which record a
    // design came from. The pointers are borrowed from the records.
    PM::PrintModule::OverviewSheetParams p;
    p.title = title;
    for (const PrintDesign& r : designs) {
        if (r.design)
            p.designs.push_back(r.design.get());
        if (r.decoration)
            p.beadDesigns.push_back(r.decoration.get());
        Append(p.ribbonDesigns, Pointers(r.ribbons));
        Append(p.yarnDesigns, Pointers(r.yarns));
        Append(p.pearlDesigns, Pointers(r.pearls));
    }
    return p;
}

} // namespace

void PrintWorksheetView::addVisionOverview()
{
    auto p = OverviewOf(_designs, _docTitle);
    // The stored 64-bit number is held to the int32 range before the cast, which would otherwise
    // cut off high bits.
    p.scaleMode = int32_t(std::clamp<int64_t>(Option(kQorPrintingOverviewScale).AsInteger(), INT32_MIN, INT32_MAX));
    p.hoopSize = overviewHoopSize();
    p.hoopOrientationKnown = _hoopIsInNatural.has_value();
    p.hoopInNatural = _hoopIsInNatural.value_or(false);
    p.showGrid = Option(kQorPrintingOverviewGrid).AsInteger() == 1;
    p.picture = _image.get();
    p.pictureRect = _imageRect;
    p.pictureAngle = _imageRotationAngle;
    p.tilePicture = _tileStyle;
    PM::PrintModule::AddVisionOverviewWorksheet(_printManager.get(), &p);
}

void PrintWorksheetView::addMultiDesignOverview()
{
    auto p = OverviewOf(_designs, _docTitle);
    p.scaleMode = int32_t(std::clamp<int64_t>(Option(kQorPrintingOverviewScale).AsInteger(), INT32_MIN, INT32_MAX));
    p.hoopSize = overviewHoopSize();
    p.hoopOrientationKnown = _hoopIsInNatural.has_value();
    p.hoopInNatural = _hoopIsInNatural.value_or(false);
    p.showGrid = Option(kQorPrintingOverviewGrid).AsInteger() == 1;
    p.picture = nullptr;
    p.tilePicture = true;
    PM::PrintModule::AddMultiDesignOverview(_printManager.get(), &p);
}

void PrintWorksheetView::addWorksheets()
{
    // The all-designs list takes over only if one was given and the option is on; titles are
    // written into the chosen list itself.
    Designs& list = _printAllDesigns && Option(kQorPrintingAllDesigns).AsBool() ? *_printAllDesigns : _designs;
    // A lone record takes the document title as it stands and the view's hoop;
    // titleForDesignAtIndex is not asked.
    if (list.size() == 1 && allowPrintAsIndividualDesign) {
        list.front().title = _docTitle;
        AddIndividualWorksheet(list.front(), _hoop.get());
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // Indexes start at 0 and titles at 1: with the document title Rose, index 1 of 3 becomes
        // "Rose 2 of 3".
        if (auto title = titleForDesignAtIndex(i))
            list[i].title = std::move(*title);
        else
            list[i].title = _docTitle + L" " + std::to_wstring(i + 1) + L" of " + std::to_wstring(list.size());
    }
    // With individual printing allowed, several sheets get no common hoop, so one without a hoop
    // of its own is sized from its designs. Otherwise the view's hoop serves as fallback for them
    // all.
    for (PrintDesign& record : list)
        AddIndividualWorksheet(record, allowPrintAsIndividualDesign ? nullptr : _hoop.get());
}

void PrintWorksheetView::AddIndividualWorksheet(PrintDesign& record, const Hoop* hoop)
{
    const PM::PrintModule::DesignWorksheetParams p = WorksheetParams(record, hoop);
    if (p.showHoopParts)
        PM::PrintModule::AddMultiPartHoopWorksheet(_printManager.get(), &p);
    else
        PM::PrintModule::AddStandardSingleDesignWorksheet(_printManager.get(), &p);
}

PM::PrintModule::DesignWorksheetParams PrintWorksheetView::WorksheetParams(const PrintDesign& record, const Hoop* hoop) const
{
    PM::PrintModule::DesignWorksheetParams p;
    p.titles = {record.title};
    if (record.design)
        p.designs.push_back(record.design.get());
    if (record.decoration)
        p.beadDesigns.push_back(record.decoration.get());
    p.ribbonDesigns = Pointers(record.ribbons);
    p.yarnDesigns = Pointers(record.yarns);
    p.pearlDesigns = Pointers(record.pearls);

    // A stored 0 would be a grid without spacing: it falls back like a negative value.
    const int64_t grid = Option(kQorPrintingGridSize).AsInteger();
    // For example 0 and -5 give 100, 50 stays 50, and 20000 is held at 10000.
    p.gridSpacing = grid > 0 ? int32_t(std::min(grid, kMaxPrintOptionValue)) : 100;
    p.metric = Option(kQorPrintingUnitsMetric).AsInteger() == 1;

    // Name, size and parts all come from the worksheet's own hoop.
    const Hoop* sheetHoop = record.hoop ? record.hoop.get() : hoop;
    // The view's group is used when the record carries none, even if the hoop is the record's own.
    const std::string& group = record.hoopGroup ? *record.hoopGroup : _hoopGroup;
    if (sheetHoop) {
        p.hoopGroup = QorSoftware::Utf8ToUtf16(group);
        p.hoopName = QorSoftware::Utf8ToUtf16(p.metric ? sheetHoop->nameMm : sheetHoop->nameInch);
        p.hoopSize = record.hoop ? NaturalSizeOf(*sheetHoop) : hoopSize();
        p.showHoopParts = !sheetHoop->multiparts.empty();
        // A quarter turn, taking point (x, y) to (-y, x): the rectangle {10, 20, 30, 60}, 20 wide
        // and 40 high, becomes {-60, 10, -20, 30}, 40 wide and 20 high.
        const auto turned = [](const RectI& r) { return RectI{-r.bottom, r.left, -r.top, r.right}; };
        const bool upright = sheetHoop->naturalHeight >= sheetHoop->naturalWidth;
        // Parts are listed twice, first as they lie in an upright hoop, then in a wide one. An
        // upright hoop gives its areas as they are in pass 0 and turned in pass 1; a wide hoop
        // does the reverse. Two parts give four rectangles.
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& part : sheetHoop->multiparts)
                p.hoopPartRects.push_back((pass == 0) == upright ? part.area : turned(part.area));
        for (const auto& part : sheetHoop->multiparts) {
            // Swaps the first and third bytes and drops the top one: 0x112233 becomes 0x332211.
            // There is one colour per part, so half as many as rectangles.
            const uint32_t c = part.colour;
            p.hoopPartColours.push_back((c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu));
        }
        p.hoopCentre = record.centre;
    } else {
        RectI area;
        // A forced area is taken exactly; only the computed bounds get the margin of 10 on each
        // side, so 0 to 100 becomes -10 to 110.
        if (const auto forced = overrideDesignArea()) {
            area = *forced;
        } else {
            area = PM::PrintModule::GetOverallBoundingRect(p.designs, p.beadDesigns, p.ribbonDesigns, p.yarnDesigns,
                                                           p.pearlDesigns);
            area = RectI{area.left - 10, area.top - 10, area.right + 10, area.bottom + 10};
        }
        // The difference is taken in 64 bits, where it cannot overflow, then held to int32; a
        // reversed area gives 0.
        p.hoopSize = SizeI{int32_t(std::clamp<int64_t>(int64_t(area.right) - area.left, 0, INT32_MAX)),
                           int32_t(std::clamp<int64_t>(int64_t(area.bottom) - area.top, 0, INT32_MAX))};
        p.hoopCentre = PointI{int32_t((int64_t(area.left) + area.right) / 2),
                              int32_t((int64_t(area.top) + area.bottom) / 2)};
    }

    // A stored 0 would be a scale of nothing: it falls back like a negative value.
    const int64_t scale = Option(kQorPrintingScaleDesign).AsInteger();
    // The option is a percentage: 150 gives 1.5, 20000 is held at 100.0, and 0 gives 1.0. The
    // value -1 also gives 1.0 but asks for fitting to the page.
    p.scale = scale > 0 ? double(std::min(scale, kMaxPrintOptionValue)) / 100.0 : 1.0;
    p.fitToPage = scale == -1;

    using Flip = PM::PrintModule::DesignWorksheetParams::FlipType;
    // The flip option wins. Otherwise felting colours in the record's main design mark the sheet
    // as NotFlipped, and a sheet without them gets None.
    p.flipType = Option(kQorPrintingDesignFlipped).AsBool() ? Flip::Flipped
                 : record.design && QorSoftware::StitchFormats::ContainFeltingNeedleColourEffect(*record.design)
                     ? Flip::NotFlipped
                     : Flip::None;
    p.showGrid = Option(kQorPrintingGridDesign).AsBool();
    p.showDimensions = Option(kQorPrintingDesignDimensions).AsBool();
    p.showHoopInfo = Option(kQorPrintingDesignHoop).AsBool() && sheetHoop != nullptr;
    p.showColourInfo = Option(kQorPrintingColorInfo).AsBool();
    p.leadingAlignmentColours = record.alignmentColourCounts.first;
    p.trailingAlignmentColours = record.alignmentColourCounts.second;
    p.showDecorationInfo = Option(kQorPrintingDecorationInfo).AsBool();
    p.showNotes = Option(kQorPrintingDesignNotes).AsBool();
    p.showSettings = Option(kQorPrintingDesignSettings).AsBool();
    p.showTechInfo = Option(kQorPrintingTechnical).AsBool();
    p.showExportOptions = Option(kQorPrintingExportOptions).AsBool() && !disableExportOptions;
    p.frameWidth = 50;
    p.showFrame = true;
    p.showScale = true;
    p.hoopOrientationKnown = _hoopIsInNatural.has_value();
    p.hoopInNatural = _hoopIsInNatural.value_or(false);
    // One snapshot is taken, so the four flags belong together even if a setter runs meanwhile;
    // when the section is hidden they keep their defaults.
    if (p.showExportOptions) {
        const ExtraPrintInformation extra = extraPrintingInformation();
        p.exportCombine = extra.bCombineApplied;
        p.exportRemoveOverlap = extra.bRemoveOverlapApplied;
        p.exportColourSort = extra.bColorSortApplied;
        p.exportOptimiseStitchLength = extra.bOptimizeApplied;
    }
    return p;
}

bool PrintWorksheetView::KnowsPageRange(int64_t& first, int64_t& count)
{
    ++m_layouts;
    first = 1;
    count = 0;
    // Without a manager, as before an init, the range is known but empty.
    if (!_printManager)
        return true;
    // Modules of the last count go first, or each new count would add the same sheets again.
    _printManager->ResetModules();
    addPrintModules();
    count = QorCountPrintManagerPages(*_printManager, *_dc, *_printInfo);
    const PM::OSX::PageSetup setup = QorCurrentPrintPageSetup();
    SetFrame(Foundation::MakeRect(0, 0, setup.paperWidth, setup.paperHeight));
    return true;
}

Foundation::Rect PrintWorksheetView::rectForCurrentPage() const { return QorRectForCurrentPrintPage(); }

Foundation::Rect PrintWorksheetView::RectForPage(int64_t page)
{
    // Asking for a rectangle also selects the page, held to the int range, in the info that
    // DrawRect uses.
    if (_printInfo)
        _printInfo->SetCurrentPage(int(std::clamp<int64_t>(page, 0, INT32_MAX)));
    return rectForCurrentPage();
}

void PrintWorksheetView::DrawRect(const Foundation::Rect&, Graphics::GraphicsContext& context)
{
    if (_printManager)
        QorDrawPrintManagerPage(*_printManager, *_dc, *_printInfo, context);
}

bool ExtraPrintInformation::designsRequireFlippingForFelting(
    const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs) const
{
    // Without the automatic flip the designs are not looked at. An empty list, or one with only
    // null entries, also gives false.
    if (!bAutoFlipForFelting)
        return false;
    return std::any_of(designs.begin(), designs.end(), [](const auto& design) {
        return design && QorSoftware::StitchFormats::ContainFeltingNeedleColourEffect(*design);
    });
}
