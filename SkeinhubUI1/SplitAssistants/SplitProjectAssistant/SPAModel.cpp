/*
 * Holds the state of one project split: design, decoration, hoop, overlap and split options, with
 * the sections made from them. Changing the hoop or overlap works out the hoop counts again, and a
 * changed option drops the cached sections, so that splitDesign does its work anew instead of
 * returning SplitKept. With advanced settings present, splitDesign hands over to
 * splitDesignAdvanced, which follows the recorded layout and cuts. Methods nest while holding
 * m_lock, so the mutex has to be one the same thread can lock again. Hoop and overlap are loaded
 * from the program's defaults on construction and saved on destruction.
 */
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAModel.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4ThreadCharts/GetNearestOldColour.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/SplitAssistants/MultiPositionHoops.h"
#include "StitchAlgorithms/Splitting/SplittingQh4.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace QorSoftware::SplitAssistants {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;
using QorPlatform::Foundation::Value;
using StitchAlgorithms::Splitting::CMultiHoops;
namespace SplitWizard = StitchAlgorithms::SplitWizard;
namespace Splitting = StitchAlgorithms::Splitting;

namespace {

// Null when there is no application object; the callers then skip registering, loading or saving.
QorPlatform::Foundation::UserDefaults* SpaProgramDefaults()
{
    auto app = QorPlatform::AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

// A rectangle without positive width and height counts as empty, inverted ones included.
bool SpaRectIsEmpty(const RectI& r) { return !(r.left < r.right && r.top < r.bottom); }

// Does not treat an empty input specially: (0,0,0,0) joined with (500,500,700,700) gives
// (0,0,700,700). That is why the constructor tests the design's rectangle before calling it.
RectI SpaUnion(const RectI& a, const RectI& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Integers of a length, with what is no usable length as 0.
int SpaTrunc(double v) { return std::isfinite(v) && std::fabs(v) < 1e9 ? int(std::trunc(v)) : 0; }

std::unique_ptr<Qh4::IEmbSubDesign> SpaCloneOrNull(const SPAModel::SubDesign& d) { return d ? d->Clone() : nullptr; }

} // namespace

SPAModel::SPAModel(SubDesign design, SubDesign decoration, std::shared_ptr<QORHoopIdentifier> hoop, double overlap)
{
    // Registration precedes loading because loadUserDefaults reads the same two keys. Both run
    // before the design is stored.
    registerUserDefaults(hoop, overlap);
    loadUserDefaults(hoop, overlap);

    QorPlatform::Foundation::UserDefaults shared(QORConfigureSettingsBase::kSuiteName);
    const Value realSize = shared.ObjectForKey(QORConfigureSettingsBase::kRealSizeKey);
    const double rs = realSize.IsNil() ? 260.0 : double(float(realSize.AsDouble()));
    // A calibration that is no length keeps the default, so no scale becomes 0 or NaN.
    m_realSize = std::isfinite(rs) && rs >= QORConfigureSettingsBase::kMinRealSize &&
                         rs <= QORConfigureSettingsBase::kMaxRealSize
                     ? rs
                     : 260.0;
    // The default of 260 gives a scale of 2.6.
    m_realSizeAsScale = m_realSize / 100;
    const Value metric = shared.ObjectForKey(QORConfigureSettingsBase::kMillimetersKey);
    m_isMetric = metric.IsNil() ? true : metric.AsBool();

    m_design = std::move(design);
    m_decoration = std::move(decoration);
    if (m_design)
        m_designRectangle = Qh4::GetBoundsIncludingOtherDrawables(*m_design, 0);
    if (m_decoration) {
        const RectI r = Qh4::GetBoundsIncludingOtherDrawables(*m_decoration, 0);
        m_designRectangle = SpaRectIsEmpty(m_designRectangle) ? r : SpaUnion(m_designRectangle, r);
    }
    // The setters used while loading worked out the counts before the design's rectangle was
    // known, so they are calculated again here.
    calculateHoopsRequired();
    if (hoop) {
        std::lock_guard guard(m_lock);
        m_hoopId = hoop;
    }
}

SPAModel::~SPAModel()
{
    // An exception leaving a destructor would end the program, so a failed save is logged instead.
    try {
        saveUserDefaults();
    } catch (const std::exception& e) {
        QorPlatform::Foundation::Log("SPAModel: the split settings were not saved: %s\n", e.what());
    }
}

std::shared_ptr<QORHoopIdentifier> SPAModel::hoopId() const
{
    std::lock_guard guard(m_lock);
    return m_hoopId;
}

// Keeps the last path component without its final extension: "/a/rose.v1.vp3" becomes "rose.v1". A
// dot in first place is not taken as an extension, so ".rose" stays whole.
void SPAModel::setFilename(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    m_filename = std::move(name);
}

// Empties the cache that makes splitDesign return SplitKept. m_splittedDesignCount keeps its old
// value until the next split, which is why splittedDesignInfo checks the vector's size too.
void SPAModel::DiscardSections()
{
    m_splittedDesigns.clear();
}

// A null hoop or one equal to the current hoop changes nothing, and finished sections survive.
// Otherwise the stored hoop may end up turned, because calculateHoopsRequired can replace
// m_hoopId.
void SPAModel::setHoopId(const std::shared_ptr<QORHoopIdentifier>& hoop)
{
    std::lock_guard guard(m_lock);
    if (!hoop || (m_hoopId && m_hoopId->isEqualToHoop(*hoop)))
        return;
    m_hoopId = hoop;
    const auto size = hoop->hoopSize();
    // The overlap may reach half the hoop's shorter side: a hoop of 2400 by 1500 allows 750, and
    // an overlap of 900 is then cut to 750.
    m_maxOverlapSize = std::max(0.0, std::min(double(size.width), double(size.height)) / 2);
    if (m_overlap > m_maxOverlapSize)
        setOverlap(m_maxOverlapSize);
    // Hoop counts that come with an advanced layout having its own hoop reference are not worked
    // out again here.
    if (!(m_advancedSettings && m_advancedSettings->m_hoopRef))
        calculateHoopsRequired();
    DiscardSections();
}

void SPAModel::setOverlap(double overlap)
{
    std::lock_guard guard(m_lock);
    // What is no length is refused; below 0 is no overlap.
    if (!std::isfinite(overlap))
        return;
    overlap = std::max(overlap, 0.0);
    // An unchanged overlap returns early, so hoop counts and finished sections are kept.
    if (overlap == m_overlap)
        return;
    m_overlap = overlap;
    calculateHoopsRequired();
    DiscardSections();
}

// Method 0 makes the split follow the design and insets the preview's bands. Like the three
// setters below, this drops the sections only on a real change.
void SPAModel::setMethod(int method)
{
    std::lock_guard guard(m_lock);
    if (method != m_method) {
        m_method = method;
        DiscardSections();
    }
}

void SPAModel::setAlignment(int alignment)
{
    std::lock_guard guard(m_lock);
    if (alignment != m_alignment) {
        m_alignment = alignment;
        DiscardSections();
    }
}

void SPAModel::setCompensation(int compensation)
{
    std::lock_guard guard(m_lock);
    if (compensation != m_compensation) {
        m_compensation = compensation;
        DiscardSections();
    }
}

void SPAModel::setDivivirion(int connection)
{
    std::lock_guard guard(m_lock);
    if (connection != m_connection) {
        m_connection = connection;
        DiscardSections();
    }
}

// Copies the layout's overlap, counts and options into the model. The smallest and largest overlap
// become the same value, which leaves no range to choose from. Passing no settings clears the
// record but leaves the copied values as they are.
void SPAModel::setAdvancedSettings(const std::optional<SplitProjectAdvancedSettings>& settings)
{
    std::lock_guard guard(m_lock);
    m_advancedSettings = settings;
    if (!settings)
        return;
    const auto& hoops = settings->m_multiHoops;
    m_minOverlapSize = m_maxOverlapSize = m_overlap = hoops.Overlap();
    m_hoopCountX = uint64_t(std::max(hoops.Across(), 0));
    m_hoopCountY = uint64_t(std::max(hoops.Down(), 0));
    m_alignment = settings->m_otherParams.m_alignment;
    m_compensation = settings->m_otherParams.m_compensation;
    m_connection = settings->m_otherParams.m_connection;
}

// Fractions are cut off, and without a hoop the size is 0 by 0, which the callers treat as no
// layout.
SizeI SPAModel::hoopSizeI() const
{
    std::lock_guard guard(m_lock);
    if (!m_hoopId)
        return {};
    const auto s = m_hoopId->hoopSize();
    return {SpaTrunc(s.width), SpaTrunc(s.height)};
}

// Works out how many hoopings cover the design, with the hoop as it is and turned, and takes the
// orientation needing fewer. A change of orientation replaces m_hoopId as well, so callers must
// not expect the hoop they set to be kept. Without a usable hoop size the counts start at 0.
void SPAModel::calculateHoopsRequired()
{
    std::lock_guard guard(m_lock);
    const SizeI hoop = hoopSizeI();
    int across = 0, down = 0, acrossTurned = 0, downTurned = 0;
    if (hoop.width > 0 && hoop.height > 0)
        Splitting::GetHoopsRequired(hoop, m_designRectangle, SpaTrunc(m_overlap), across, down, acrossTurned,
                                    downTurned);
    // Multiplied in 64 bits so that large counts cannot overflow int. With 2 by 2 as it is and 3
    // by 1 turned, 3 is below 4 and the turned hoop is chosen; equal products keep the present
    // orientation.
    const int64_t count = int64_t(across) * down, turnedCount = int64_t(acrossTurned) * downTurned;
    // A turned hoop that gives no layout is never fewer hoopings.
    if (m_hoopId && turnedCount > 0 && (count == 0 || turnedCount < count)) {
        std::shared_ptr<QORHoopIdentifier> turned;
        const auto* db = m_hoopId->database() ? m_hoopId->database() : hoopDatabase().get();
        const std::string id = m_hoopId->hoopId();
        // A hoop of entered size is turned by swapping its raw width and height while its natural
        // flag stays. A catalogue hoop keeps its id and has the flag flipped instead.
        if (id == Hoops::kEnterSizeHoopId) {
            const auto raw = m_hoopId->rawHoopSize();
            turned = QORHoopIdentifier::hoopWithIdentifier(id.c_str(), m_hoopId->isNatural(), Value(double(raw.height)),
                                                           Value(double(raw.width)),
                                                           m_hoopId->dictionaryValueForKey(kHoopUIHintKey), db);
        } else {
            turned = QORHoopIdentifier::hoopWithIdentifier(id.c_str(), !m_hoopId->isNatural(), db);
        }
        // The turned counts are taken only together with the turned hoop; if it could not be made,
        // hoop and counts both stay as they were.
        if (turned) {
            m_hoopId = turned;
            across = acrossTurned;
            down = downTurned;
        }
    }
    // A multi-position hoop fixes its own two hoopings whatever the design's size: side by side is
    // 2 by 1 when natural and 1 by 2 when turned, stacked the reverse. This comes after the
    // possible turn because it depends on the final orientation.
    switch (MultiPositionSetOf(m_hoopId.get())) {
    case MultiPositionSet::SideBySide:
        across = hoopIsInNatural() ? 2 : 1;
        down = hoopIsInNatural() ? 1 : 2;
        break;
    case MultiPositionSet::Stacked:
        across = hoopIsInNatural() ? 1 : 2;
        down = hoopIsInNatural() ? 2 : 1;
        break;
    case MultiPositionSet::None: break;
    }
    m_hoopCountX = uint64_t(std::max(across, 0));
    m_hoopCountY = uint64_t(std::max(down, 0));
}

// Builds a fresh layout from the current hoop, counts and overlap. The counts are capped before
// the cast to int, so a huge value cannot wrap.
CMultiHoops SPAModel::multiHoops() const
{
    std::lock_guard guard(m_lock);
    CMultiHoops hoops;
    hoops.Setup(hoopSizeI(), int(std::min<uint64_t>(m_hoopCountX, kMaxHoopings)),
                int(std::min<uint64_t>(m_hoopCountY, kMaxHoopings)), SpaTrunc(m_overlap));
    return hoops;
}

SizeI SPAModel::multiHoopSize() const { return multiHoops().GetMultiHoopSize(); }

// The offset is the top left corner: offset (-100, 0) with size 2000 by 1500 gives (-100, 0, 1900,
// 1500).
RectI SPAModel::multiHoopRect() const
{
    const CMultiHoops hoops = multiHoops();
    const SizeI s = hoops.GetMultiHoopSize();
    const PointI o = hoops.GetOffset();
    return {o.x, o.y, o.x + s.width, o.y + s.height};
}

// Having no hoop counts as natural.
bool SPAModel::hoopIsInNatural() const
{
    std::lock_guard guard(m_lock);
    return !m_hoopId || m_hoopId->isNatural();
}

// Matches the alignment grey to the nearest colour among the threads of the manufacturer set for
// import.
Qh4::CEmbThread SPAModel::AlignmentThread() const
{
    return QorSoftware::GetNearestOldColour(kAlignmentGrey,
                                    QorSoftware::OldManufacturers(QORConfigureSettingsBase::ThreadManufacturerForImport()));
}

// Returns SplitKept when sections are still cached, SplitDone after a new split and SplitFailed
// otherwise. A failure leaves the cache empty, so the next call tries again.
unsigned SPAModel::splitDesign()
{
    std::lock_guard guard(m_lock);
    if (m_advancedSettings)
        return splitDesignAdvanced();
    if (!m_splittedDesigns.empty()) {
        m_splittedDesignCount = m_splittedDesigns.size();
        return SplitKept;
    }
    // Set to 0 ahead of the checks, so that every failing return below reports no sections.
    m_splittedDesignCount = 0;
    const SizeI hoop = hoopSizeI();
    // No design, no hoop, no layout or one beyond the limit is a failed split.
    if ((!m_design && !m_decoration) || hoop.width <= 0 || hoop.height <= 0 || m_hoopCountX == 0 ||
        m_hoopCountY == 0 || m_hoopCountX * m_hoopCountY > kMaxHoopings)
        return SplitFailed;

    SplitWizard::CSettings settings;
    settings.connection = Splitting::splitDivivirion(m_connection);
    settings.alignment = Splitting::SplitAlignment(m_alignment);
    settings.compensation = Splitting::SplitCompensation(m_compensation);
    settings.followDesign = m_method == 0;
    settings.alignmentThreadGiven = true;
    settings.alignmentThread = AlignmentThread();
    settings.regenerateBeads = true;
    settings.beadOption = 1;
    try {
        // The splitter receives clones, so the model's own designs remain available for the
        // preview and for later splits.
        auto [ok, sections] = SplitWizard::Split(SpaCloneOrNull(m_design), SpaCloneOrNull(m_decoration), multiHoops(),
                                                 settings);
        if (!ok)
            return SplitFailed;
        for (const auto& s : sections)
            if (s)
                s->HideIrrelevantLongStitches();
        m_splittedDesigns = std::move(sections);
    } catch (const std::exception& e) {
        QorPlatform::Foundation::Log("SPAModel: the split failed: %s\n", e.what());
        return SplitFailed;
    }
    m_splittedDesignCount = m_splittedDesigns.size();
    return SplitDone;
}

// Uses the hoop, counts, cuts and options of the recorded layout rather than the model's own
// fields. It needs a main design; the decoration takes no part.
unsigned SPAModel::splitDesignAdvanced()
{
    std::lock_guard guard(m_lock);
    if (!m_design || !m_advancedSettings) {
        m_splittedDesignCount = 0;
        return SplitFailed;
    }
    if (!m_splittedDesigns.empty()) {
        m_splittedDesignCount = m_splittedDesigns.size();
        return SplitKept;
    }
    const auto& record = *m_advancedSettings;
    const auto& hoops = record.m_multiHoops;
    // The product is formed in 64 bits and checked against the limit before a vector of that size
    // is allocated.
    const int64_t slots = int64_t(hoops.Across()) * hoops.Down();
    if (hoops.Across() <= 0 || hoops.Down() <= 0 || slots > int64_t(kMaxHoopings) || hoops.Hoop().width <= 0 ||
        hoops.Hoop().height <= 0) {
        m_splittedDesignCount = 0;
        return SplitFailed;
    }
    try {
        Splitting::CSplittingQh4 splitter(*m_design);
        splitter.SetThreadForAlignments(AlignmentThread());
        splitter.Setup(hoops.Hoop(), hoops.Across(), hoops.Down(), record.m_otherParams.m_overlap,
                       Splitting::SplitAlignment(record.m_otherParams.m_alignment),
                       Splitting::SplitCompensation(record.m_otherParams.m_compensation),
                       Splitting::splitDivivirion(record.m_otherParams.m_connection));
        std::vector<Splitting::CSplitDesignQh4> out(static_cast<size_t>(slots));
        if (!splitter.SplitDesignForAligner(out, record.m_cuts)) {
            m_splittedDesignCount = 0;
            return SplitFailed;
        }
        // Sections are gathered in a local vector and moved into the model at the end, so an
        // exception halfway leaves no partial result cached.
        std::vector<Section> sections;
        for (size_t i = 0; i < out.size(); ++i) {
            auto& slot = out[i];
            auto data = std::make_shared<SplitWizard::CDesignData>();
            // Slots run row by row: with 3 across, slot 5 is column 2 of row 1.
            data->sectionX = int(i % size_t(hoops.Across()));
            data->sectionY = int(i / size_t(hoops.Across()));
            const RectI& r = slot.hoopRect;
            data->hoopCentre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            // Copies a slot's design and hides long stitches on the copy, leaving the splitter's
            // object untouched. A missing design stays null.
            auto take = [](const std::shared_ptr<Qh4::IEmbSubDesign>& d) {
                auto copy = d ? d->Clone() : nullptr;
                if (copy)
                    StitchAlgorithms::HideIrrelevantLongStitches(*copy);
                return copy;
            };
            data->design = take(slot.design);
            data->beforeDesign = take(slot.beforeDesign);
            data->afterDesign = take(slot.afterDesign);
            data->leftEdge = slot.leftEdge;
            data->topEdge = slot.topEdge;
            data->rightEdge = slot.rightEdge;
            data->bottomEdge = slot.bottomEdge;
            data->name = slot.name;
            data->HideIrrelevantLongStitches();
            sections.push_back(std::move(data));
        }
        m_splittedDesigns = std::move(sections);
    } catch (const std::exception& e) {
        QorPlatform::Foundation::Log("SPAModel: the split of the layout failed: %s\n", e.what());
        m_splittedDesignCount = 0;
        return SplitFailed;
    }
    m_splittedDesignCount = m_splittedDesigns.size();
    return SplitDone;
}

// Gives null for an index beyond either the reported count or the sections actually held.
SPAModel::Section SPAModel::splittedDesignInfo(uint64_t index) const
{
    std::lock_guard guard(m_lock);
    return index < m_splittedDesignCount && index < m_splittedDesigns.size() ? m_splittedDesigns[index] : nullptr;
}

// A single section is returned with its sub-designs unmerged. With several, the sub-designs are
// merged within each section and never across sections, and the results follow in section order.
SPAModel::SubDesigns SPAModel::mergeTurnableDesigns() const
{
    std::lock_guard guard(m_lock);
    if (m_splittedDesigns.empty())
        return {};
    if (m_splittedDesigns.size() == 1)
        return m_splittedDesigns.front()->AsVShDesigns();
    SubDesigns out;
    for (const auto& section : m_splittedDesigns) {
        const auto merged = Qh4::StitchAlgorithms::MergeMultipleDesigns(
            section->AsVShDesigns(), false, true, Qh4::StitchAlgorithms::AlignmentBehaviour::MergeAlignment);
        out.insert(out.end(), merged.begin(), merged.end());
    }
    return out;
}

// Only ever scales down: a longer side of twice kMaxPreviewSide gives 0.5, while one within the
// limit gives 1.
double SPAModel::PreviewScale(SizeI layout)
{
    const int longer = std::max(layout.width, layout.height);
    return longer > kMaxPreviewSide ? double(kMaxPreviewSide) / longer : 1.0;
}

// Draws the overlap bands, then a blue border, then the stitches on top, all into one bitmap.
// Returns null without a layout or a drawing context, and also refreshes m_designImage on the way.
std::shared_ptr<SPAModel::Image> SPAModel::designPreviewImage()
{
    using namespace QorPlatform::Graphics;
    std::lock_guard guard(m_lock);
    const SizeI hoop = hoopSizeI();
    const SizeI layout = multiHoopSize();
    if (m_hoopCountX == 0 || m_hoopCountY == 0 || layout.width <= 0 || layout.height <= 0)
        return nullptr;
    const double scale = PreviewScale(layout);
    // At least one pixel a side, since a very narrow layout could otherwise round to 0.
    const int32_t pw = std::max(1, int32_t(std::lround(layout.width * scale)));
    const int32_t ph = std::max(1, int32_t(std::lround(layout.height * scale)));
    // In the drawing target's own layout the context draws in place, with no converted copy.
    auto rep = BitmapImageRep::Create(pw, ph, 8, 4, true, false, ColorSpaceName::SRGB, kBitmapFormatDrawingTarget, 0, 0);
    auto context = rep ? GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;

    SubDesigns designs;
    for (const auto& d : {m_design, m_decoration})
        if (d)
            designs.push_back(d);
    // Cleared first, so that no earlier picture remains when there is nothing to draw.
    m_designImage.reset();
    Qh4::BitmapFromDesignTransform toDesign;
    if (!designs.empty()) {
        namespace Drawing = Qh4::Drawing;
        const auto params = Drawing::EmbStitchDrawingParams::Make3D(Drawing::CutOutFill(), -1.0f, Drawing::NoFlags, {});
        const Qh4::COneOrManyDesigns many(designs);
        m_designImage = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(
            Make3DBitmapScaleAndMaxDim{float(scale), int32_t(kMaxPreviewDesignSide)}, &many, &params, &toDesign);
    }

    const int d = m_method == 0 ? kIntelligentBandInset : 0;
    const int o = SpaTrunc(m_overlap);
    const Color band{1, 1, 1, 0.5};
    for (uint64_t i = 1; i < m_hoopCountX; ++i) {
        // Neighbouring hoops start one hoop width less the overlap apart. With width 1000 and
        // overlap 200, the first band starts at 800 and is 200 wide; an inset d moves the start to
        // 800 + d and leaves 200 - 2d. Rows work the same way with the height.
        const double x = std::trunc(float(i) * float(hoop.width - o)) + d;
        context->FillRect({x * scale, 0, (o - 2 * d) * scale, double(ph)}, band, CompositingOperation::SourceOver);
    }
    for (uint64_t i = 1; i < m_hoopCountY; ++i) {
        const double y = std::trunc(float(i) * float(hoop.height - o)) + d;
        context->FillRect({0, y * scale, double(pw), (o - 2 * d) * scale}, band, CompositingOperation::SourceOver);
    }
    const Color blue{0, 0, 1, 1};
    for (const RectF edge : {RectF{0, 0, double(pw), 1}, RectF{0, double(ph - 1), double(pw), 1}, RectF{0, 0, 1, double(ph)},
                             RectF{double(pw - 1), 0, 1, double(ph)}})
        context->FillRect(edge, blue, CompositingOperation::SourceOver);
    if (m_designImage) {
        // The picture may be made smaller than the preview's scale asks: drawn at that scale.
        const double perPixel = toDesign.bitmapToDesign.scaleX > 0 ? toDesign.bitmapToDesign.scaleX * scale : 1.0;
        const auto s = m_designImage->Size();
        const double w = s.width * perPixel, h = s.height * perPixel;
        context->DrawImage(*m_designImage, {(pw - w) / 2, (ph - h) / 2, w, h}, CompositingOperation::SourceOver, 1.0);
    }
    context->Flush();
    auto image = std::make_shared<Image>(SizeF{double(pw), double(ph)});
    image->AddRepresentation(rep);
    return image;
}

// Fetched on first use and kept, so hoops made by this model look up the same catalogue.
std::shared_ptr<const Hoops::IDatabase> SPAModel::hoopDatabase()
{
    std::lock_guard guard(m_lock);
    if (!m_hoopDB)
        m_hoopDB = Hoops::UserInterfaceHoopCatalogue();
    return m_hoopDB;
}

// Registers a hoop and overlap for loadUserDefaults to find. The hoop is the caller's, else the
// preferred one for new documents, else the catalogue's default. An overlap of 0 or one that is
// not finite is replaced by kDefaultOverlap.
void SPAModel::registerUserDefaults(const std::shared_ptr<QORHoopIdentifier>& hoop, double overlap)
{
    auto* defaults = SpaProgramDefaults();
    if (!defaults)
        return;
    std::shared_ptr<QORHoopIdentifier> fallback = hoop;
    if (!fallback) {
        const auto db = hoopDatabase();
        fallback = QORHoopIdentifier::hoopWithIdentifier(kPreferredNewDocumentHoopId, false, db.get());
        if (!fallback)
            fallback = QORHoopIdentifier::defaultHoopWithDatabase(db.get());
    }
    QorPlatform::Foundation::ValueDictionary registered;
    registered[kOverlapKey] = Value(overlap != 0 && std::isfinite(overlap) ? overlap : kDefaultOverlap);
    if (fallback)
        registered[kHoopDataKey] = Value(fallback->data());
    defaults->RegisterDefaults(registered);
}

// A hoop from the caller takes precedence: the caller's overlap is used with it and the defaults
// are not read.
void SPAModel::loadUserDefaults(const std::shared_ptr<QORHoopIdentifier>& hoop, double overlap)
{
    if (hoop) {
        // The overlap goes in before the hoop so that setHoopId can cut it down to what the hoop
        // allows. The stored pair below is loaded in the same order.
        setOverlap(overlap);
        setHoopId(hoop);
        return;
    }
    auto* defaults = SpaProgramDefaults();
    if (!defaults)
        return;
    // A stored text or a length far out of range reads as 0 and is then no overlap.
    setOverlap(double(defaults->IntegerForKey(kOverlapKey)));
    const Value data = defaults->ObjectForKey(kHoopDataKey);
    if (const auto* bytes = data.Bytes(); bytes && !bytes->empty()) {
        const auto db = hoopDatabase();
        auto stored = QORHoopIdentifier::hoopIdentifierWithData(*bytes, db.get());
        // Stored data that yields no usable hoop is ignored, and the model is left without a hoop.
        if (stored && stored->IsUsable())
            setHoopId(stored);
    }
}

// Saves the hoop as it stands at the end, including a turn made by calculateHoopsRequired. Without
// a hoop, the hoop entry is left unchanged.
void SPAModel::saveUserDefaults()
{
    auto* defaults = SpaProgramDefaults();
    if (!defaults)
        return;
    std::lock_guard guard(m_lock);
    defaults->SetObject(kOverlapKey, Value(double(float(m_overlap))));
    if (m_hoopId)
        defaults->SetObject(kHoopDataKey, Value(m_hoopId->data()));
}

} // namespace QorSoftware::SplitAssistants
