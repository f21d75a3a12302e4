// The Direve view: preview set-up and measuring, the commit, drawing and the position
// corrector. The layouts are in DireveLayouts.cpp, the handles in DireveHandles.cpp.
#include "EmbroideryEditing/DireveView.h"

#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/InterfaceTools/BoxSelectTool.h"
#include "EmbroideryEditing/InterfaceTools/DireveTool.h"
#include "EmbroideryEditing/InterfaceTools/MeasureLengthTool.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::RoundHalfAwayFromZero;

namespace {
constexpr int kZoomBoxTool = 8;
constexpr int kMeasureLengthTool = 17;
constexpr double kDegreesToRadians = 0.017453292522222223;
// Shifts that agree within this many units make a prediction.
constexpr float kCorrectionSpread = 3.0f;
// A predicted shift this small is not applied.
constexpr int kNegligibleCorrection = 2;

// The compared properties: a change of anything else only re-lays the copies out.
bool SameArrangement(const DireveProperties& a, const DireveProperties& b)
{
    // Equal means Preview can keep its cloned designs, measurements and handle sizes.
    // removeCorners counts only for the hoop layout, so for the other layouts a change of it does
    // not force a rebuild.
    return a.layout == b.layout && a.lineType == b.lineType && a.shapeIndex == b.shapeIndex &&
           a.hoopMargin == b.hoopMargin && a.repeats == b.repeats &&
           (a.layout != CDireveView::eHoop || a.removeCorners == b.removeCorners);
}

int Width(const RectI& r) { return r.right - r.left; }
int Height(const RectI& r) { return r.bottom - r.top; }
} // namespace

// Takes the middle between the smallest and largest shift on each axis, not the average. Shifts in
// x of 10, 11, 12 and 12 spread by 2, which is below 3, and give 11; 10, 11, 12 and 13 spread by 3
// and give no prediction. Both axes must agree.
template <class T>
optional<PointI> DireveCorrector<T>::PredictCorrection(uint64_t id) const
{
    const auto it = m_records.find(id);
    if (it == m_records.end() || it->second.size() < kRecords)
        return {};
    float minX = it->second.front().dx, maxX = minX, minY = it->second.front().dy, maxY = minY;
    for (const Record& r : it->second) {
        minX = std::min(minX, r.dx);
        maxX = std::max(maxX, r.dx);
        minY = std::min(minY, r.dy);
        maxY = std::max(maxY, r.dy);
    }
    // Written as a negated less-than so that a NaN shift also fails the test and yields no
    // prediction.
    if (!(maxX - minX < kCorrectionSpread) || !(maxY - minY < kCorrectionSpread))
        return {};
    return PointI{RoundHalfAwayFromZero(minX + (maxX - minX) / 2), RoundHalfAwayFromZero(minY + (maxY - minY) / 2)};
}

// Keeps a sliding window of the newest kRecords shifts per element. Clearing at the limit also
// drops the elements still in use, which then have to be measured four times again before they can
// be predicted.
template <class T>
void DireveCorrector<T>::AddInfo(uint64_t id, Record record)
{
    // Copies made afresh by every layout bring new identifiers; forget them in bulk.
    if (m_records.size() >= kTrackedElements && m_records.find(id) == m_records.end())
        m_records.clear();
    auto& records = m_records[id];
    // Without this check, laying out an unmoved copy repeatedly would fill the window with one and
    // the same measurement and make it look like agreement.
    if (!records.empty() && records.back().position == record.position)
        return;
    records.push_back(record);
    if (records.size() > kRecords)
        records.pop_front();
}

// The member templates are defined in this source file, so this explicit instantiation is what
// lets other source files link against them.
template class DireveCorrector<IBaseElement>;

CDireveView::CDireveView() : m_shapes(std::make_unique<Databases::CBorderDatabase>())
{
    m_defaultToolId = kDireveTool;
    // An unloaded catalogue simply offers no shapes.
    m_shapes->LoadDireve();
}

// Delegates first, so the default tool is set and the shape catalogue loaded before the settings
// are applied.
CDireveView::CDireveView(std::shared_ptr<CEmbroiderySettings> settings) : CDireveView()
{
    SetEmbroiderySettings(std::move(settings));
}

CDireveView::~CDireveView() = default;

// Each call builds a new tool bound to this view; an identifier not listed here gives null, which
// the caller has to handle.
std::shared_ptr<Tool> CDireveView::GetToolByToolId(int id)
{
    switch (id) {
    case kZoomBoxTool:
        return std::make_shared<BoxSelectTool>(this);
    case kDireveTool:
        return std::make_shared<DireveTool>(this);
    case kMeasureLengthTool:
        return std::make_shared<CMeasureLengthTool>(this);
    default:
        return nullptr;
    }
}

std::shared_ptr<CDesignElementList> CDireveView::GetDesignList()
{
    auto document = GetDocument();
    return document ? document->GetDesignList() : nullptr;
}

// Gives the list the document's embroidery settings, so that preview copies work under the same
// ones. Without a document the list keeps its own defaults. The cast is needed only because
// GetDesignList is not const.
std::unique_ptr<CDesignElementList> CDireveView::NewList() const
{
    auto list = std::make_unique<CDesignElementList>();
    if (auto documentList = const_cast<CDireveView*>(this)->GetDesignList())
        list->SetEmbroiderySettings(documentList->GetEmbroiderySettings());
    return list;
}

// Takes one of two paths. With an unchanged arrangement it stores the properties and lays the
// existing copies out again; otherwise it clones the selection, measures it and lets SetupDireve
// derive the sizes and the first layout.
bool CDireveView::Preview(const DireveProperties& properties)
{
    if (m_active && SameArrangement(m_properties, properties)) {
        m_properties = properties;
        return UpdatePreview();
    }
    auto documentList = GetDesignList();
    if (!documentList)
        return false;
    const bool individual = IsIndividualEditMode();
    m_source = NewList();
    // Works on clones, so the layouts can move and turn designs without touching the document. In
    // individual mode the clones lose their group identifier, as they are repeated as separate
    // elements.
    documentList->EnumerateElements(individual, [&](std::shared_ptr<IBaseElement>& element) {
        if (element && element->IsSelected(AnySelected)) {
            std::shared_ptr<IBaseElement> copy(element->Clone(true));
            if (individual)
                copy->SetGroupID({});
            m_source->Add(std::move(copy));
        }
        return true;
    });
    m_source->DeleteEmptyGroups();
    if (m_source->GetCount() == 0)
        return false;
    m_result = NewList();
    m_properties = properties;
    m_active = true;

    m_totalWidth = 0;
    m_measuredWidth = m_measuredHeight = 0;
    const int64_t repeats = properties.repeats;
    switch (properties.layout) {
    case eShape:
    case eHoop: {
        // Width and height are maximised separately, so the two may come from different designs.
        int w = 0, h = 0;
        m_source->EnumerateElements(false, [&](std::shared_ptr<IBaseElement>& e) {
            const RectI r = e->GetDisplayRectangle();
            w = std::max(w, Width(r));
            h = std::max(h, Height(r));
            return true;
        });
        if (properties.layout == eShape) {
            // The height becomes half the diagonal of the largest box, the distance from its
            // centre to a corner. For w = 60 and h = 80 the measured width is 120 and the height
            // is sqrt(40² + 30²) = 50.
            m_measuredWidth = 2 * w;
            const float hh = float(h) / 2, hw = float(w) / 2;
            m_measuredHeight = int(std::sqrt(hh * hh + hw * hw) + 0.5f);
        } else {
            m_measuredWidth = w;
            m_measuredHeight = h;
        }
        break;
    }
    case eCircle:
    case eLine: {
        // Copy k repeats source design k mod (number of source designs). The copies share
        // their stitches: layouts only change placement.
        const size_t sources = m_source->GetCount();
        // With 3 sources and 7 repeats the order is 0, 1, 2, 0, 1, 2, 0. ArrangeSimilarDesigns
        // relies on this order. The modulo cannot divide by zero, since an empty source has
        // already returned; zero repeats leave the result empty, and SetupDireve then fails.
        std::vector<std::shared_ptr<IBaseElement>> copies;
        for (int64_t k = 0; k < repeats; ++k) {
            const auto e = m_source->GetAt(static_cast<unsigned long>(size_t(k) % sources));
            const RectI r = e->GetDisplayRectangle();
            copies.emplace_back(e->Clone(false));
            m_totalWidth += Width(r);
            m_measuredWidth = std::max(m_measuredWidth, Width(r));
            m_measuredHeight = std::max(m_measuredHeight, Height(r));
        }
        m_result->AddElements(std::move(copies));
        // Cloned before SetupDireve lays anything out, so m_base holds the copies in their
        // unplaced state. UpdatePreview refuses to run the circle and line layouts without it.
        m_base = m_result->CloneDesigns(false, false);
        break;
    }
    default:
        break;
    }
    return SetupDireve();
}

// The rectangle is centred on the origin: a hoop of 1000 by 800 with a margin of 50 gives left
// -450, top -350, right 450 and bottom 350. No document or no hoop gives an empty result.
optional<RectI> CDireveView::HoopClamp() const
{
    auto document = const_cast<CDireveView*>(this)->GetDocument();
    const auto hoop = document ? document->GetHoop() : nullopt;
    if (!hoop)
        return {};
    // The hoop sizes are unsigned; capping them before the conversion keeps a huge value from
    // turning negative as an int.
    const int w = int(std::min<uint32_t>(hoop->width, INT32_MAX / 2));
    const int h = int(std::min<uint32_t>(hoop->height, INT32_MAX / 2));
    const int m = m_properties.hoopMargin;
    return RectI{m - w / 2, m - h / 2, w / 2 - m, h / 2 - m};
}

// Derives starting sizes from the measurements Preview has just made, so it must run after them.
// It also overwrites the centre, radii and line size, which is why UpdatePreview does not call it.
// A hoop is required for every layout, not only for eHoop.
bool CDireveView::SetupDireve()
{
    auto document = GetDocument();
    if (!document)
        return false;
    const auto hoop = document->GetHoop();
    if (!hoop)
        return false;
    m_centre = {0, 0};
    m_firstDesign.reset();
    m_secondDesign.reset();
    // Only the first two source designs are taken; with a single source m_secondDesign stays null.
    const auto takeDesigns = [this] {
        m_firstDesign = std::shared_ptr<IBaseElement>(m_source->GetAt(0)->Clone(true));
        if (m_source->GetCount() > 1)
            m_secondDesign = std::shared_ptr<IBaseElement>(m_source->GetAt(1)->Clone(true));
    };
    switch (m_properties.layout) {
    case eCircle: {
        // One copy would need the tangent of half a turn, which is zero.
        if (!m_result || m_result->GetCount() == 0 || m_properties.repeats < 2)
            return false;
        // Treats the widest copy as one side of a regular polygon and takes the distance from the
        // centre to that side. For 8 copies of width 100 and height 60 the step is 45 degrees, the
        // inner radius 50 / tan(22.5°) = 120.7, the middle radius 150.7 and the outer radius
        // 180.7.
        m_angleStep = 360.0f / float(m_properties.repeats);
        const float step = float(double(m_angleStep) * kDegreesToRadians);
        m_innerRadius = (float(m_measuredWidth) * 0.5f) / std::tan(step * 0.5f);
        m_middleRadius = float(m_measuredHeight) * 0.5f + m_innerRadius;
        m_outerRadius = m_innerRadius + float(m_measuredHeight);
        // Equal outer radii start the layout as a true circle; the second one is kept separately
        // so that it can become an ellipse.
        m_outerRadius2 = m_outerRadius;
        SetupCircleOutline();
        break;
    }
    case eLine: {
        m_spacing = 5;
        if (!m_result || m_result->GetCount() == 0)
            return false;
        // The line box follows from the summed widths of the copies: a total of 1000 gives e = 200
        // and a box of 800 by 400, or 600 by 600 for line type 7.
        const int e = m_totalWidth / 5;
        m_lineWidth = 4 * e;
        m_lineHeight = 2 * e;
        if (m_properties.lineType == 7)
            m_lineWidth = m_lineHeight = 3 * e;
        SetupLineOutline();
        break;
    }
    // GetShapesData is called last in this test and must succeed before the outline is laid out.
    // No clamp is passed, as only the hoop layout confines its copies.
    case eShape:
        if (!m_source || m_source->GetCount() == 0 || !GetShapesData())
            return false;
        takeDesigns();
        SetupShapeOutLine(nullopt);
        break;
    case eHoop: {
        if (!m_source || m_source->GetCount() == 0)
            return false;
        m_shapePoints.clear();
        m_cornerFlags.clear();
        const int w = int(std::min<uint32_t>(hoop->width, INT32_MAX / 2));
        const int h = int(std::min<uint32_t>(hoop->height, INT32_MAX / 2));
        // The path runs inside the margin by half the tallest design, leaving room for copies
        // centred on it. A hoop of 1000 by 800, margin 50 and height 100 give an inset of 100, so
        // x runs from -400 to 400 and y from -300 to 300.
        const int inset = m_properties.hoopMargin + m_measuredHeight / 2;
        const int left = inset - w / 2, right = w / 2 - inset, top = inset - h / 2, bottom = h / 2 - inset;
        // A closed path that starts and ends at the middle of the bottom edge, so that point
        // appears twice. Each point gets a corner flag, and the two vectors must stay the same
        // length.
        m_shapePoints = {{0, bottom}, {left, bottom}, {left, top}, {right, top}, {right, bottom}, {0, bottom}};
        m_cornerFlags.assign(m_shapePoints.size(), 1);
        takeDesigns();
        SetupShapeOutLine(HoopClamp());
        break;
    }
    default:
        break;
    }
    return true;
}

// Lays the existing copies out again from the current radii, line size and centre without cloning
// or measuring, so sizes changed since SetupDireve survive.
bool CDireveView::UpdatePreview()
{
    if (!GetDocument() || !m_result || !m_source || !m_active)
        return false;
    switch (m_properties.layout) {
    case eCircle:
    case eLine:
        if (m_result->GetCount() == 0 || !m_base)
            return false;
        if (m_properties.layout == eCircle)
            SetupCircleOutline();
        else
            SetupLineOutline();
        return true;
    case eShape:
        if (m_source->GetCount() == 0 || !m_firstDesign)
            return false;
        SetupShapeOutLine(nullopt);
        return true;
    case eHoop: {
        const auto clamp = HoopClamp();
        // Without a hoop there is nothing to fit into; the copies stay where they are and this
        // does not count as a failure.
        if (!clamp)
            return true;
        if (m_source->GetCount() == 0 || !m_firstDesign)
            return false;
        SetupShapeOutLine(clamp);
        return true;
    }
    default:
        return true;
    }
}

// The order matters: Preview may have to clone the selection, so it runs before the selected
// originals are deleted. The undo step is added last, after deletion, insertion and grouping, so
// it covers them together.
bool CDireveView::Finish(const DireveProperties& properties)
{
    auto document = GetDocument();
    auto documentList = document ? document->GetDesignList() : nullptr;
    if (!documentList)
        return false;
    // A failed preview would commit stale copies in place of the selection.
    if (!Preview(properties) || !m_result || m_result->GetCount() == 0)
        return false;
    documentList->DeleteSelectedDesigns();
    std::vector<std::shared_ptr<IBaseElement>> copies;
    m_result->EnumerateElements(false, [&](std::shared_ptr<IBaseElement>& e) {
        if (auto* rotatable = dynamic_cast<IRotatableDesignElement*>(e.get()))
            rotatable->ResetRotationPoint(true);
        // The preview keeps its own elements; the document receives full clones, because circle
        // and line copies share stitches with each other.
        copies.emplace_back(e->Clone(true));
        return true;
    });
    documentList->AddElements(std::move(copies));
    if (m_properties.group)
        documentList->GroupSelectedDesigns();
    documentList->UpdateAllElements();
    document->AddUndo(L"Create Direve", false);
    return true;
}

// Selected designs are skipped because the preview copies stand in for them, which shows the
// design as Finish would leave it. The base class draws last, on top of both.
void CDireveView::OnDraw(IDrawContext& context)
{
    if (auto documentList = GetDesignList()) {
        documentList->EnumerateElements(IsIndividualEditMode(), [&](std::shared_ptr<IBaseElement>& e) {
            if (e && !e->IsSelected(AnySelected))
                e->Draw(context);
            return true;
        });
    }
    if (m_result) {
        m_result->EnumerateElements(false, [&](std::shared_ptr<IBaseElement>& e) {
            e->Draw(context);
            return true;
        });
    }
    CEmbroideryViewBase::OnDraw(context);
}

// Hands out the addresses of this view's radii and centre, so the view must outlive the returned
// pair. The measured height is passed as a converted value and does not follow a later
// measurement.
std::pair<std::unique_ptr<DireveEllipseMouseLogic>, std::unique_ptr<IDireveEllipseDelegate>> CDireveView::MakeEEML()
{
    return EmbroideryEditing::MakeEEML(EEMLDelegateDivivirion{&m_innerRadius, &m_middleRadius, &m_outerRadius,
                                                              &m_outerRadius2, float(m_measuredHeight), &m_centre});
}

// Flips the copy, then replaces its rotation by the opposite angle, since a mirror image turns the
// other way: 30 degrees becomes 330.
void CDireveView::Mirror(IBaseElement& copy) const
{
    if (auto* resizable = dynamic_cast<IResizableDesignElement*>(&copy))
        resizable->FlipLeftToRight(true);
    if (auto* rotatable = dynamic_cast<IRotatableDesignElement*>(&copy)) {
        const Maths::AffineTransform r = rotatable->GetRotate();
        float a = std::atan2(r.m1, r.m0) / 0.017453292f;
        // atan2 yields angles from -180 to 180; the range is moved to 0 to 360 first, so -90
        // becomes 270 and ends up as 90. Anything above 359 is treated as a full turn.
        if (a < 0)
            a += 360;
        const float degrees = a > 359 ? 360.0f : 360.0f - a;
        rotatable->SetRotateAngle(float(double(degrees) * kDegreesToRadians), nullptr);
    }
}

// Moves the copy so that the centre of its displayed rectangle falls on its position. While a
// prediction exists nothing is measured or recorded, so that prediction holds until the corrector
// clears its records.
void CDireveView::CorrectPosition(IBaseElement& copy)
{
    auto* movable = dynamic_cast<IMovableDesignElement*>(&copy);
    if (!movable)
        return;
    if (const auto prediction = m_corrector.PredictCorrection(copy.UniqueID())) {
        // Both axes must be negligible: a shift of (2, 1) is dropped, while (2, 3) is applied in
        // full.
        if (std::abs(prediction->x) <= kNegligibleCorrection && std::abs(prediction->y) <= kNegligibleCorrection)
            return;
        movable->Offset(float(prediction->x), float(prediction->y), false);
        return;
    }
    const RectI r = copy.GetDisplayRectangle();
    const PointF p = movable->GetPosition();
    // With position x = 100 and a rectangle from 80 to 110, the centre is 95 and dx is 5. The sum
    // is formed in 64 bits so that large coordinates cannot overflow.
    const float dx = p.x - float((int64_t(r.left) + r.right) / 2);
    const float dy = p.y - float((int64_t(r.top) + r.bottom) / 2);
    m_corrector.AddInfo(copy.UniqueID(), {dx, dy, PointI{RoundHalfAwayFromZero(p.x), RoundHalfAwayFromZero(p.y)}});
    movable->Offset(dx, dy, false);
}

void CDireveView::ShiftIntoClamp(IBaseElement& copy, RectI clamp, RectI* grow) const
{
    const RectI r = copy.GetDisplayRectangle();
    // The left and top edges are tested first, so a copy that crosses both opposite edges is
    // aligned to the left or top one and still sticks out on the other side.
    const int dx = r.left < clamp.left ? clamp.left - r.left : (r.right > clamp.right ? clamp.right - r.right : 0);
    const int dy = r.top < clamp.top ? clamp.top - r.top : (r.bottom > clamp.bottom ? clamp.bottom - r.bottom : 0);
    if (auto* movable = dynamic_cast<IMovableDesignElement*>(&copy))
        movable->Offset(float(dx), float(dy), false);
    if (!grow)
        return;
    // The caller's rectangle grows by half the shift, on the side the copy moved towards: a dx of
    // 20 adds 10 to the right edge, a dx of -20 moves the left edge by -10.
    if (dx > 0)
        grow->right += dx / 2;
    else if (dx < 0)
        grow->left += dx / 2;
    if (dy > 0)
        grow->bottom += dy / 2;
    else if (dy < 0)
        grow->top += dy / 2;
}

// Reorders the copies by source design without moving them: with two sources, A B A B A becomes A
// A A B B. Copy j must still stem from source j modulo k, so this has to run on a list in its
// original order.
void CDireveView::ArrangeSimilarDesigns()
{
    if (!m_properties.groupSimilar || !m_source || !m_result)
        return;
    const size_t k = m_source->GetCount();
    if (k == 0)
        return;
    std::vector<std::vector<std::shared_ptr<IBaseElement>>> kinds(k);
    for (unsigned long j = 0; j < m_result->GetCount(); ++j)
        kinds[j % k].push_back(m_result->GetAt(j));
    std::vector<std::shared_ptr<IBaseElement>> sorted;
    for (auto& kind : kinds)
        for (auto& e : kind)
            sorted.push_back(std::move(e));
    // The old list is destroyed here, so a pointer obtained earlier from ResultList is no longer
    // valid; the elements themselves live on in the new list.
    m_result = NewList();
    m_result->AddElements(std::move(sorted));
}

} // namespace QorSoftware::EmbroideryEditing
