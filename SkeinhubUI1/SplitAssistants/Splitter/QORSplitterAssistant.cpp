/*
 * Runs the window in which a design is divided over several hoopings. The shared
 * m_splitterProperties record carries the hoop, the layout counts, the cuts and the options;
 * loading the window fills it or resumes it, the options sheet changes it, and OK checks it
 * against the design before handing a copy to the split project assistant. Lengths in the layout
 * are in 0.1 mm, while the options sheet and the size boxes use millimetres. The design, the
 * properties and the turnable hoop have to be set before the window loads, because the first
 * layout is worked out there.
 */
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterAssistant.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Document.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/HoopOrientation.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Core/SharedExportSettings.h"
#include "SkeinhubUI1/SplitAssistants/MultiPositionHoops.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SplitProjectAssistant.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterOptions.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterView.h"
#include "StitchFormatsExport/ExportProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;
namespace SA = QorSoftware::SplitAssistants;
namespace ObjC = QorSoftware::ObjC;
namespace Splitting = QorSoftware::StitchAlgorithms::Splitting;

namespace {

// Null when there is no application object, so callers test the result before reading or storing.
Foundation::UserDefaults* SplitterDefaults()
{
    auto app = AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

// Hoop sizes in 0.1 mm to int, NaN and far values held (a broken identifier stays a number).
int SplitterTrunc(double v)
{
    // NaN has to go first: clamp would let it through, and converting it to int is undefined.
    // Infinities also become 0 here and not the limit.
    if (!std::isfinite(v))
        return 0;
    // The limits of one thousand million fit in a 32-bit int, and the conversion then drops the
    // fraction: 1299.9 gives 1299.
    return int(std::clamp(v, -1e9, 1e9));
}

// Builds the window by hand, with y measured from the bottom edge: the tool column starts near the
// top and each later control subtracts its step from y. The outlet and action names passed here
// have to match those given in Describe, or a control stays unconnected.
void BuildSplitterAssistant(AppKit::LayoutContext& ctx)
{
    using QORSA = QORSplitterAssistant;
    const double w = QORSA::kDefaultWidth, h = QORSA::kDefaultHeight;
    auto owner = ctx.Owner();
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, w, h));
    window->SetTitle(ProgramLocalizedString("Splitter"));
    auto content = window->ContentView();
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 56, w - 200, h - 72));
    auto view = ctx.Make<QORSplitterView>(Foundation::MakeRect(0, 0, w - 200, h - 72));
    view->SetIdentifier("splitterView");
    scroll->SetDocumentView(view);
    content->AddSubview(scroll);
    ctx.Connect("m_splitterView", view);
    const double x = w - 170;
    double y = h - 44;
    // The outlet name serves twice, as the button's identifier and as the name it is connected
    // under.
    auto button = [&](const char* outlet, const char* title, const char* action, bool toggle, double bx, double by,
                      double bw) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(bx, by, bw, 28));
        b->SetTitle(ProgramLocalizedString(title));
        // A toggle keeps its pressed state after the click, which is what getCurrentTool and
        // scaleToFitAction read back.
        if (toggle)
            b->SetButtonType(AppKit::ButtonType::PushOnPushOff);
        b->SetIdentifier(outlet);
        content->AddSubview(b);
        ctx.SetAction(b, action, owner);
        ctx.Connect(outlet, b);
        return b;
    };
    // Each call lowers y before using it, so the order of these lines is the order on screen. A
    // step of 32 for buttons 28 high leaves a gap of 4, and the step of 40 sets Zoom to Fit apart.
    button("m_selectPointButton", "Move Points", "selectPointAction:", true, x, y, 154);
    button("m_addPointButton", "Insert Points", "addPointAction:", true, x, y -= 32, 154);
    button("m_removePointButton", "Delete Points", "removePointAction:", true, x, y -= 32, 154);
    button("m_zoomToRectButton", "Zoom to Rectangle", "zoomToRectAction:", true, x, y -= 32, 154);
    button("m_scaleToFitButton", "Zoom to Fit", "scaleToFitAction:", true, x, y -= 40, 154);
    auto field = [&](const char* outlet, double fy, bool editable) {
        auto f = ctx.Make<AppKit::TextField>(Foundation::MakeRect(x, fy, 154, 22));
        f->SetIdentifier(outlet);
        f->SetEditable(editable);
        content->AddSubview(f);
        ctx.Connect(outlet, f);
        return f;
    };
    auto scale = field("m_scaleTextBox", y -= 30, true);
    // With the owner as delegate, typing in the zoom box reaches controlTextDidChange.
    scale->SetDelegate(owner);
    field("m_widthTextBox", y -= 40, false);
    field("m_heightTextBox", y -= 26, false);
    button("m_optionsButton", "Options…", "hoopAndLayoutOptionsAction:", false, x, y -= 44, 154);
    button("m_helpButton", "Help", "helpAction:", false, 16, 12, 80);
    button("m_removeSplitButton", "Remove Split", "removeSplitAction:", false, w - 392, 12, 120);
    button("m_cancelButton", "Cancel", "cancelAction:", false, w - 264, 12, 120);
    button("m_OKButton", "OK", "OKAction:", false, w - 136, 12, 120);
    ctx.Connect("window", window);
}

} // namespace

// Each new assistant calls this, but the once flag adds the layout a single time, also when
// several threads come here together.
void RegisterSplitterAssistantLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QORSplitterAssistant::kLayoutName, BuildSplitterAssistant}}); });
}

// Ties the names used by the layout to members and methods. Renaming one means changing the string
// here and in BuildSplitterAssistant together.
void QORSplitterAssistant::Describe(Foundation::ClassBuilder<QORSplitterAssistant>& c)
{
    using Self = QORSplitterAssistant;
    c.Outlet("m_splitterView", &Self::m_splitterView);
    c.Outlet("m_OKButton", &Self::m_OKButton);
    c.Outlet("m_cancelButton", &Self::m_cancelButton);
    c.Outlet("m_removeSplitButton", &Self::m_removeSplitButton);
    c.Outlet("m_optionsButton", &Self::m_optionsButton);
    c.Outlet("m_helpButton", &Self::m_helpButton);
    c.Outlet("m_scaleToFitButton", &Self::m_scaleToFitButton);
    c.Outlet("m_selectPointButton", &Self::m_selectPointButton);
    c.Outlet("m_addPointButton", &Self::m_addPointButton);
    c.Outlet("m_removePointButton", &Self::m_removePointButton);
    c.Outlet("m_zoomToRectButton", &Self::m_zoomToRectButton);
    c.Outlet("m_widthTextBox", &Self::m_widthTextBox);
    c.Outlet("m_heightTextBox", &Self::m_heightTextBox);
    c.Outlet("m_scaleTextBox", &Self::m_scaleTextBox);
    c.Action("OKAction:", &Self::OKAction)
        .Action("cancelAction:", &Self::cancelAction)
        .Action("dismissAction:", &Self::dismissAction)
        .Action("removeSplitAction:", &Self::removeSplitAction)
        .Action("hoopAndLayoutOptionsAction:", &Self::hoopAndLayoutOptionsAction)
        .Action("helpAction:", &Self::helpAction)
        .Action("selectPointAction:", &Self::selectPointAction)
        .Action("addPointAction:", &Self::addPointAction)
        .Action("removePointAction:", &Self::removePointAction)
        .Action("zoomToRectAction:", &Self::zoomToRectAction)
        .Action("scaleToFitAction:", &Self::scaleToFitAction)
        .Action("zoomSliderAction:", &Self::zoomSliderAction)
        .Action("controlTextDidChange:", &Self::controlTextDidChange);
}

// Registering in the constructor puts the layout in place before anything can ask this object to
// load its window.
QORSplitterAssistant::QORSplitterAssistant() : WindowController(kLayoutName) { RegisterSplitterAssistantLayout(); }

QORSplitterAssistant::~QORSplitterAssistant() = default;

// ---- set-up

void QORSplitterAssistant::setSplitterProperties(std::shared_ptr<Properties> properties)
{
    // The record is shared with the caller, not copied, so the hoop, cuts and flags written here
    // show up in the caller's object too.
    m_splitterProperties = std::move(properties);
}

void QORSplitterAssistant::setSensitivity(int sensitivity, int minStitchLength, int splitMethod, int tolerance)
{
    // These values are only kept here; optimise passes them on when the user presses OK.
    m_sensitivity = sensitivity;
    m_minStitchLength = minStitchLength;
    m_splitMethod = splitMethod;
    m_tolerance = tolerance;
}

void QORSplitterAssistant::setTurnableHoop(std::shared_ptr<QORHoopIdentifier> hoop)
{
    // Keeps an existing split only if the record already holds the same hoop in the same
    // orientation; otherwise, or with no hoop on either side, the split is marked inactive. Needs
    // the properties set first, as without them only the hoop is stored.
    m_turnableHoop = std::move(hoop);
    if (!m_splitterProperties)
        return;
    const auto& held = m_splitterProperties->hoop;
    if (!m_turnableHoop || !held || held->hoopId().empty() || m_turnableHoop->hoopId().empty() ||
        held->hoopId() != m_turnableHoop->hoopId() || held->isNatural() != m_turnableHoop->isNatural())
        resetHoop();
    // Cleared in either case, so that WindowDidLoad takes its set-up branch and stores the hoop
    // again. A splitActive flag that is still true then tells it to keep the cuts.
    m_splitterProperties->hoop.reset();
}

void QORSplitterAssistant::resetHoop()
{
    if (m_splitterProperties)
        m_splitterProperties->splitActive = false;
    // Removing the identifier alone is enough, since savedDefaultHoop gives up without it and
    // never reads the stored size and rotation.
    if (auto* defaults = SplitterDefaults())
        defaults->RemoveValue(kDefaultHoopKey);
}

void QORSplitterAssistant::setGridSize(float gridSize, std::optional<Graphics::Color> gridColour)
{
    m_gridSize = std::isfinite(gridSize) ? gridSize : 0;
    m_gridColour = gridColour;
}

void QORSplitterAssistant::setDesign(const std::vector<SubDesign>* designs)
{
    // Only the first entry of the list is taken, and it joins the designs already held. A null
    // list, an empty one or a null first entry clears them instead.
    if (designs && !designs->empty() && designs->front())
        m_designs.push_back(designs->front());
    else
        m_designs.clear();
}

// ---- queries and layout rules

int QORSplitterAssistant::getCurrentTool() const
{
    // The position in this array is the tool number: 0 moves points, 1 inserts, 2 deletes and 3
    // zooms to a rectangle. selectTool has the same array, and the two orders must agree.
    const std::shared_ptr<AppKit::Button>* buttons[] = {&m_selectPointButton, &m_addPointButton, &m_removePointButton,
                                                        &m_zoomToRectButton};
    // Before the layout is connected there are no buttons to read, so the number last given to
    // selectTool is used. Later the first pressed button wins, and none pressed means tool 0.
    if (!m_selectPointButton)
        return m_currentTool;
    for (int i = 0; i < 4; ++i)
        if (*buttons[i] && (*buttons[i])->State() == 1)
            return i;
    return 0;
}

bool QORSplitterAssistant::is30mmOverlapTurnableHoop() const
{
    return m_turnableHoop && ObjC::IsHoopTypeOneOf(m_turnableHoop.get(), SA::Fixed30mmMultiPositionHoopTypes()) != 0;
}

bool QORSplitterAssistant::isSideBySideTurnableHoop() const
{
    return m_turnableHoop && ObjC::IsHoopTypeOneOf(m_turnableHoop.get(), SA::SideBySideMultiPositionHoopTypes()) != 0;
}

int QORSplitterAssistant::getDefaultOverlap() const
{
    // The overlap is in 0.1 mm. With a turnable hoop it depends on the hoop type alone; without
    // one it is the minimum that the layout calculation may use.
    if (!m_turnableHoop)
        return kMinOverlap;
    return is30mmOverlapTurnableHoop() ? kFixedTurnableOverlap : kOtherTurnableOverlap;
}

QORSplitterAssistant::SizeF QORSplitterAssistant::getHoopSize() const
{
    if (!m_turnableHoop) {
        const auto& hoop = m_splitterProperties ? m_splitterProperties->hoop : nullptr;
        return hoop ? hoop->hoopSize() : SizeF{};
    }
    // Each position of a turnable hoop covers half of the frame plus half of the overlap. With a
    // raw height of 3600 and an overlap of 300 that is 1800 + 150 = 1950, and two such fields
    // sharing 300 cover 3600 again.
    const int half = getDefaultOverlap() / 2;
    const SizeF raw = m_turnableHoop->rawHoopSize();
    SizeF size = isSideBySideTurnableHoop() ? SizeF{raw.width * 0.5 + half, raw.height}
                                            : SizeF{raw.width, raw.height * 0.5 + half};
    // The halving above works on the unrotated frame, so the sides are swapped only afterwards;
    // swapping first would halve the wrong side.
    if (m_turnableHoop->isRotated90())
        std::swap(size.width, size.height);
    return size;
}

QORSplitterAssistant::SizeI QORSplitterAssistant::getAcrossAndDown() const
{
    if (!m_turnableHoop)
        return {1, 1};
    // A turnable hoop always gives two hoopings, and a quarter turn changes their direction just
    // as getHoopSize swaps the sides. The two methods must follow the same rule.
    const bool rotated = m_turnableHoop->isRotated90();
    if (isSideBySideTurnableHoop())
        return rotated ? SizeI{1, 2} : SizeI{2, 1};
    return rotated ? SizeI{2, 1} : SizeI{1, 2};
}

QORSplitterAssistant::SizeI QORSplitterAssistant::calcAcrossAndDown(const RectI& design, SizeF hoopSize, int& overlap,
                                                                    int minOverlap)
{
    // The overlap is passed by reference and can come back changed, so callers that need the
    // planned value keep it elsewhere. OKAction relies on this to compare the usable overlap with
    // the planned one.
    return Splitting::CalcAcrossAndDown(design, {SplitterTrunc(hoopSize.width), SplitterTrunc(hoopSize.height)}, overlap,
                                        minOverlap);
}

QORSplitterAssistant::SizeI QORSplitterAssistant::calcAcrossAndDown(const RectI& design, SizeF hoopSize, int& overlap)
{
    return calcAcrossAndDown(design, hoopSize, overlap, kMinOverlap);
}

QORSplitterAssistant::SizeI QORSplitterAssistant::calcOptimalAcrossAndDown(const RectI& design, SizeF hoopSize,
                                                                           int& overlap, bool& isLandscape,
                                                                           bool allowOrientationSwitch)
{
    // The caller's overlap is discarded: the calculation starts from 0 and the result is returned
    // in the same variable. Without orientation switching isLandscape is left as it was.
    overlap = 0;
    const SizeI hoop{SplitterTrunc(hoopSize.width), SplitterTrunc(hoopSize.height)};
    if (allowOrientationSwitch)
        return Splitting::CalcOptimalAcrossAndDown(design, hoop, overlap, isLandscape, kMinOverlap);
    return Splitting::CalcAcrossAndDown(design, hoop, overlap, kMinOverlap);
}

void QORSplitterAssistant::calcBounds()
{
    // With no design a fixed square around the origin stands in, so the layout calculation still
    // has an area to work with.
    if (m_designs.empty()) {
        m_bounds = {-kNoDesignHalfExtent, -kNoDesignHalfExtent, kNoDesignHalfExtent, kNoDesignHalfExtent};
        return;
    }
    const RectI b = QorSoftware::Qh4::GetBounds(m_designs, QorSoftware::Qh4::EGetBounds::Stitches);
    // The absolute value of INT32_MIN does not fit in an int, so the largest int is used for it.
    auto mag = [](int v) { return v == INT32_MIN ? INT32_MAX : std::abs(v); };
    // The box is made symmetric about the origin by taking the farther side in each direction.
    // Stitches from -300 to 500 across and -200 to 400 down give -500 to 500 and -400 to 400, an
    // area of 1000 by 800.
    const int mx = std::max(mag(b.left), mag(b.right)), my = std::max(mag(b.top), mag(b.bottom));
    m_bounds = {-mx, -my, mx, my};
}

// ---- the cuts

void QORSplitterAssistant::setupCutsAcross(int across, int down, int overlap, int compensation)
{
    // The hoop has to be stored before this is called, as the size of each hooping is read from it
    // below.
    if (!m_splitterProperties || !m_splitterProperties->hoop)
        return;
    Properties& p = *m_splitterProperties;
    // All points are calculated anew here, so no earlier manual move survives.
    m_changedPoints = false;
    // The counts bound the buffers: a layout of more hoopings than the options offer
    // (a damaged record, a huge design) is held to the maximum.
    across = SA::ClampedSplitterHoopCount(across);
    down = SA::ClampedSplitterHoopCount(down);
    const SizeF size = getHoopSize();
    p.multiHoops.Setup({SplitterTrunc(size.width), SplitterTrunc(size.height)}, across, down, overlap);
    const int count = p.multiHoops.CutCount();
    // Two end points for each cut and one strip more than there are cuts, with two spare points.
    // Three cuts give 8 points and 4 strips, and with no cuts the buffers still have elements for
    // Create to point at.
    std::vector<Splitting::PointI> ends(size_t(2 * count) + 2);
    std::vector<Splitting::RectI> strips(size_t(count) + 1);
    if (count > 0)
        p.multiHoops.CalculateCutsAndOverlaps(ends.data(), strips.data(), nullptr);
    p.cuts.Create(count, ends.data(), strips.data(), compensation);
    // This turns the split on whatever it was before, so a caller that wants it off clears the
    // flag after the call.
    p.splitActive = true;
}

void QORSplitterAssistant::storeHoop(std::shared_ptr<QORHoopIdentifier> hoop)
{
    if (m_splitterProperties)
        m_splitterProperties->setHoop(std::move(hoop));
}

std::shared_ptr<QORHoopIdentifier> QORSplitterAssistant::savedDefaultHoop() const
{
    auto* defaults = SplitterDefaults();
    if (!defaults)
        return nullptr;
    // The identifier decides whether there is a saved hoop at all; a value that is not a string,
    // or an empty one, ends the search.
    const Foundation::Value id = defaults->ObjectForKey(kDefaultHoopKey);
    if (id.GetKind() != Foundation::Value::Kind::String || id.AsString().empty())
        return nullptr;
    // Stored values of the wrong kind read as no value: the identifier then sizes the
    // hoop from the catalogue, and a hoop the catalogue lost gives none.
    const Foundation::Value rotated = defaults->ObjectForKey(kRotatedKey);
    // Natural is the opposite of rotated: a stored true gives false here, while a missing value or
    // one of another kind counts as not rotated.
    const bool natural = !(rotated.IsNumber() || rotated.GetKind() == Foundation::Value::Kind::Bool) || !rotated.AsBool();
    auto sizeValue = [&](const char* key) {
        const Foundation::Value v = defaults->ObjectForKey(key);
        return v.IsNumber() && std::isfinite(v.AsDouble()) && v.AsDouble() > 0 ? v : Foundation::Value();
    };
    // A hoop the catalogue no longer knows is no saved hoop.
    if (m_hoopDb && !QORHoopIdentifier::hoopWithIdentifier(id.AsString().c_str(), natural, m_hoopDb))
        return nullptr;
    const Foundation::Value width = sizeValue(kRotatedWidthKey), height = sizeValue(kRotatedHeightKey);
    std::shared_ptr<QORHoopIdentifier> hoop;
    // The stored sides are used only as a pair. If one is missing, not a number or not above 0,
    // both are dropped.
    if (width.IsNil() || height.IsNil())
        hoop = QORHoopIdentifier::hoopWithIdentifier(id.AsString().c_str(), natural, m_hoopDb);
    else
        hoop = QORHoopIdentifier::hoopWithIdentifier(id.AsString().c_str(), natural, width, height,
                                                     Foundation::Value(std::string()), m_hoopDb);
    return hoop && hoop->IsUsable() ? hoop : nullptr;
}

// ---- opening

void QORSplitterAssistant::WindowDidLoad()
{
    // The bounds come first because the number of hoopings is worked out from them below.
    calcBounds();
    Properties* p = m_splitterProperties.get();
    // A record with a hoop and an active split is resumed as it is. Its points may have been moved
    // by hand, so they are marked as changed and nothing is recalculated.
    if (p && p->hoop && p->splitActive) {
        m_changedPoints = true;
    } else if (p) {
        const int overlap0 = getDefaultOverlap();
        if (!m_turnableHoop) {
            // The last used hoop is tried first, and the catalogue's default is taken only if the
            // record still has none.
            if (auto saved = savedDefaultHoop())
                storeHoop(saved);
            if (!p->hoop)
                storeHoop(QORHoopIdentifier::defaultHoopWithDatabase(m_hoopDb));
        } else {
            storeHoop(m_turnableHoop);
            // Keeps the hoop and the counts and replaces only the overlap, which the turnable
            // hoop's type determines.
            p->multiHoops.Setup(p->multiHoops.Hoop(), p->multiHoops.Across(), p->multiHoops.Down(), overlap0);
        }
        if (p->hoop) {
            SizeI counts;
            int overlap = p->multiHoops.Overlap();
            if (m_turnableHoop) {
                counts = getAcrossAndDown();
                overlap = overlap0;
            } else {
                const SizeF size = p->hoop->hoopSize();
                // The calculation may change this flag when the other orientation suits the design
                // better, so the old value is kept for comparison.
                bool landscape = p->hoop->isRotated90();
                const bool before = landscape;
                counts = Splitting::CalcOptimalAcrossAndDown(m_bounds, {SplitterTrunc(size.width), SplitterTrunc(size.height)},
                                                              overlap, landscape, overlap0);
                // The orientation changed, so the hoop is made again with the same identifier and
                // raw size, now turned the other way.
                if (landscape != before) {
                    const SizeF raw = p->hoop->rawHoopSize();
                    storeHoop(QORHoopIdentifier::hoopWithIdentifier(p->hoop->hoopId().c_str(), !landscape,
                                                                    Foundation::Value(raw.width),
                                                                    Foundation::Value(raw.height),
                                                                    Foundation::Value(std::string()), m_hoopDb));
                }
            }
            // The clamped counts must be used from here on, so that the layout and the cuts agree.
            counts = {SA::ClampedSplitterHoopCount(counts.width), SA::ClampedSplitterHoopCount(counts.height)};
            p->multiHoops.Setup(p->multiHoops.Hoop(), counts.width, counts.height, overlap);
            // Cuts already present are kept in one case: a turnable hoop with the split still
            // active, which is how setTurnableHoop leaves the record when the hoop has not
            // changed.
            if (!m_turnableHoop || !p->splitActive)
                setupCutsAcross(counts.width, counts.height, overlap, p->otherParams.m_compensation);
        }
        // For a split made just now the remove button reads Cancel. Its action is the same one and
        // leaves the record with no active split.
        if (m_removeSplitButton)
            m_removeSplitButton->SetTitle(ProgramLocalizedString("Cancel"));
        p->splitActive = true;
    }
    if (m_selectPointButton)
        m_selectPointButton->SetState(1);
    if (m_splitterView) {
        // shared_from_this needs an object that is already owned by a shared pointer, so the
        // assistant cannot live on the stack.
        m_splitterView->setSplitterAssistant(std::static_pointer_cast<QORSplitterAssistant>(shared_from_this()));
        m_splitterView->SetZoomBuddyIdentifier(kZoomBuddy);
    }
    // The document size is set before the zoom is fitted, since the fit depends on how large the
    // document is.
    setDocumentSize();
    setupControls();
    scaleToFitAction(nullptr);
    auto* defaults = SplitterDefaults();
    auto window = GetWindow();
    if (defaults && window && !defaults->ObjectForKey(kWindowWidthKey).IsNil()) {
        const double width = defaults->DoubleForKey(kWindowWidthKey);
        // The 22 points stored above the frame height are taken off again.
        const double height = defaults->DoubleForKey(kWindowHeightKey) - kStoredTitleHeight;
        // A stored side that is not finite or lies outside the window limits is refused, and then
        // neither side is applied, so the layout's own size stays.
        auto usable = [](double v) { return std::isfinite(v) && v >= kMinWindowSide && v <= kMaxWindowSide; };
        if (usable(width) && usable(height)) {
            Foundation::Rect frame = window->Frame();
            frame.size = {width, height};
            window->SetFrame(frame);
        }
    }
}

void QORSplitterAssistant::setupControls()
{
    calcBounds();
    if (m_widthTextBox && m_heightTextBox) {
        if (m_designs.empty()) {
            m_widthTextBox->SetStringValue(ProgramLocalizedString("Unknown width"));
            m_heightTextBox->SetStringValue(ProgramLocalizedString("Unknown height"));
        } else {
            // Bounds of -500 to 500 give 100 mm. One side is made a double before subtracting,
            // because the full width of extreme bounds would overflow an int.
            m_widthTextBox->SetStringValue(getDisplayValue((double(m_bounds.right) - m_bounds.left) * 0.1, true));
            m_heightTextBox->SetStringValue(getDisplayValue((double(m_bounds.bottom) - m_bounds.top) * 0.1, true));
        }
    }
    if (m_scaleToFitButton)
        m_scaleToFitButton->SetState(1);
    // With the button set to on first, this call fits the view; if there is no button the sender
    // is null, and the view is fitted as well.
    scaleToFitAction(m_scaleToFitButton);
}

// Takes millimetres in either unit setting and converts only for display: 100 gives "100.0 mm"
// when metric and 3.937 with an inch mark otherwise.
std::string QORSplitterAssistant::getDisplayValue(double millimetres, bool withUnits) const
{
    char text[64];
    if (m_metric)
        std::snprintf(text, sizeof text, withUnits ? "%.1f mm" : "%.1f", millimetres);
    else
        std::snprintf(text, sizeof text, withUnits ? "%.3f\"" : "%.3f", millimetres / 25.4);
    return text;
}

void QORSplitterAssistant::setDocumentSize()
{
    if (m_splitterProperties && m_splitterView) {
        const SizeI s = m_splitterProperties->multiHoops.GetMultiHoopSize();
        // The flag is true in every mode but free zoom, so a zoom the user has set is treated
        // differently from a fitted one when the document changes size.
        m_splitterView->SetDocumentSize({double(s.width) * kDocumentMargin, double(s.height) * kDocumentMargin},
                                        m_splitterView->GetZoomViewMode() != QORZoomView::kZoomFree);
    }
    if (!m_splitterView)
        return;
    // The percentage is read back from the view, which may have changed its zoom along with the
    // document size; a zoom of 0.75 shows as 75%.
    m_zoomPercentage = m_splitterView->CurrentZoom() * 100;
    if (m_scaleTextBox) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f%%", double(m_zoomPercentage));
        m_scaleTextBox->SetStringValue(text);
    }
    m_splitterView->ZoomDidChange();
}

// ---- zoom and tools

void QORSplitterAssistant::scaleToFitAction(const std::shared_ptr<Object>& sender)
{
    // A null sender means a call from code, which always asks for a fit. A click has already
    // toggled the button, so its state is left alone.
    if (!sender && m_scaleToFitButton)
        m_scaleToFitButton->SetState(1);
    if (!m_splitterView)
        return;
    // A missing button counts as pressed. When the button has been switched off, only the mode
    // changes and the current zoom stays.
    if (!m_scaleToFitButton || m_scaleToFitButton->State() == 1) {
        m_splitterView->SetZoomViewMode(QORZoomView::kZoomFit);
        m_splitterView->ZoomFit();
        m_zoomPercentage = m_splitterView->CurrentZoom() * 100;
    } else {
        m_splitterView->SetZoomViewMode(QORZoomView::kZoomFree);
    }
    if (m_scaleTextBox) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f%%", double(m_splitterView->CurrentZoom()) * 100);
        m_scaleTextBox->SetStringValue(text);
    }
}

void QORSplitterAssistant::magnificationChanged()
{
    // The zoom no longer follows the fit, so the button goes off and the view to free mode;
    // otherwise the next change of document size would treat it as fitted.
    if (m_scaleToFitButton)
        m_scaleToFitButton->SetState(0);
    if (!m_splitterView)
        return;
    m_splitterView->SetZoomViewMode(QORZoomView::kZoomFree);
    m_zoomPercentage = m_splitterView->CurrentZoom() * 100;
    if (m_scaleTextBox) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f%%", double(m_zoomPercentage));
        m_scaleTextBox->SetStringValue(text);
    }
    // Tool 3, the zoom rectangle, serves for one zoom, after which the user is back to moving
    // points.
    if (getCurrentTool() == 3)
        selectTool(0);
}

void QORSplitterAssistant::setZoomPercentage(float percentage)
{
    // The number is kept in any mode, but the view follows it only in free zoom, so a fitted view
    // is not disturbed. A value of 150 sets a zoom of 1.5.
    m_zoomPercentage = percentage;
    if (m_splitterView && m_splitterView->GetZoomViewMode() == QORZoomView::kZoomFree && std::isfinite(percentage))
        m_splitterView->ZoomSet(percentage / 100, true);
}

void QORSplitterAssistant::controlTextDidChange(const std::shared_ptr<Object>&)
{
    if (!m_scaleTextBox || !m_splitterView)
        return;
    if (m_scaleToFitButton)
        m_scaleToFitButton->SetState(0);
    m_splitterView->SetZoomViewMode(QORZoomView::kZoomFree);
    std::string text = m_scaleTextBox->StringValue();
    // The sign is taken out and the text written back without it, so "150%" becomes "150" and sets
    // a zoom of 1.5.
    text.erase(std::remove(text.begin(), text.end(), '%'), text.end());
    m_scaleTextBox->SetStringValue(text);
    // Text that does not start with a number reads as 0, which the test below keeps from reaching
    // the view while the user is still typing.
    const float value = std::strtof(text.c_str(), nullptr);
    m_zoomPercentage = value;
    // The view's limits hold a zoom of 0, NaN or far values.
    if (std::isfinite(value) && value > 0)
        m_splitterView->ZoomSet(value * 0.01f, true);
}

void QORSplitterAssistant::selectTool(int tool)
{
    const std::shared_ptr<AppKit::Button>* buttons[] = {&m_selectPointButton, &m_addPointButton, &m_removePointButton,
                                                        &m_zoomToRectButton};
    // At most one button ends up pressed, which makes the tools exclusive though each button is a
    // separate toggle. A number outside 0 to 3 releases them all.
    for (int i = 0; i < 4; ++i)
        if (*buttons[i])
            (*buttons[i])->SetState(i == tool ? 1 : 0);
    m_currentTool = tool;
    if (m_splitterView)
        m_splitterView->setCurrentTool(tool);
}

void QORSplitterAssistant::redraw()
{
    if (m_splitterView)
        m_splitterView->SetNeedsDisplay(true);
}

void QORSplitterAssistant::helpAction(const std::shared_ptr<Object>&)
{
    if (m_helpButton)
        m_helpButton->SetIdentifier(kHelpIdentifier);
    sendShowHelpWithIdentifier(kHelpIdentifier, m_helpButton);
}

// ---- options

void QORSplitterAssistant::hoopAndLayoutOptionsAction(const std::shared_ptr<Object>&)
{
    // A held m_options means the sheet is already open, so a second click does nothing.
    if (!m_splitterProperties || m_options)
        return;
    Properties& p = *m_splitterProperties;
    auto options = Foundation::Make<QORSplitterOptions>();
    options->setMetric(m_metric);
    options->setHoopDb(m_hoopDb);
    if (m_turnableHoop)
        storeHoop(m_turnableHoop);
    options->setHoop(p.hoop);
    options->setTurnableHoop(m_turnableHoop);
    // The sheet works in millimetres, so the bounds here and the overlap below are multiplied by
    // 0.1: an overlap of 200 is shown as 20.
    options->setDesignSize({(double(m_bounds.right) - m_bounds.left) * 0.1, (double(m_bounds.bottom) - m_bounds.top) * 0.1});
    options->setAcross(uint64_t(p.multiHoops.Across()));
    options->setDown(uint64_t(p.multiHoops.Down()));
    options->setOverlap(float(p.multiHoops.Overlap()) * 0.1f);
    options->setStitchAlignment(p.otherParams.m_alignment);
    options->setCompensation(p.otherParams.m_compensation);
    options->setDivivirion(p.otherParams.m_connection);
    options->setHasChangedPoints(m_changedPoints);
    m_options = options;
    auto window = GetWindow();
    if (!window)
        return;
    // The callback holds the assistant weakly, so an open sheet neither keeps it alive nor calls
    // into it after it has gone.
    std::weak_ptr<QORSplitterAssistant> weak = std::static_pointer_cast<QORSplitterAssistant>(shared_from_this());
    window->BeginSheet(options->GetWindow(), [weak](long code) {
        if (auto self = weak.lock())
            self->optionsDidEnd(code);
    });
}

void QORSplitterAssistant::optionsDidEnd(long code)
{
    // Moving the pointer out frees m_options whatever the result was, so the sheet can be opened
    // again; the local copy lives to the end of this method.
    auto options = std::move(m_options);
    if (code != 1 || !options || !m_splitterProperties)
        return;
    Properties& p = *m_splitterProperties;
    // The old values have to be read before the record is written below, as they decide whether
    // new cuts are needed.
    const SizeF hoopingBefore = getHoopSize();
    const int overlapBefore = p.multiHoops.Overlap();
    const int compensationBefore = p.otherParams.m_compensation;
    p.otherParams.m_alignment = options->stitchAlignment();
    p.otherParams.m_compensation = options->compensation();
    p.otherParams.m_connection = options->connection();
    // With a turnable hoop the hoop type settles the counts and the overlap, so only the three
    // stitch options above are taken over.
    if (m_turnableHoop)
        return;
    // Stored before getHoopSize is called again, which reads the hoop from the record.
    storeHoop(options->getCurrentHoop());
    const double overlapTenths = double(options->overlap()) * 10;
    // Back from millimetres to 0.1 mm, so 12.5 becomes 125. A negative value is held at 0, and one
    // that is not finite becomes 0.
    const int overlap = std::isfinite(overlapTenths) ? int(std::clamp(overlapTenths, 0.0, 1e6)) : 0;
    // The unsigned count is cut down before the cast, since a value above the signed range would
    // turn negative and be clamped to the wrong end.
    const int across = SA::ClampedSplitterHoopCount((long long)std::min<uint64_t>(options->across(), 1u << 20));
    const int down = SA::ClampedSplitterHoopCount((long long)std::min<uint64_t>(options->down(), 1u << 20));
    const SizeF hooping = getHoopSize();
    // The cuts are recalculated only when the layout or the compensation differs, so a change of
    // alignment or connection alone leaves hand-moved points in place.
    if (across != p.multiHoops.Across() || down != p.multiHoops.Down() || hooping.width != hoopingBefore.width ||
        hooping.height != hoopingBefore.height || overlap != overlapBefore ||
        p.otherParams.m_compensation != compensationBefore)
        setupCutsAcross(across, down, overlap, p.otherParams.m_compensation);
    p.multiHoops.Setup(p.multiHoops.Hoop(), across, down, overlap);
    setDocumentSize();
    redraw();
}

// ---- running the split

bool QORSplitterAssistant::commitEditing()
{
    auto window = GetWindow();
    // Making the window itself the first responder ends the edit in the current text field, and a
    // refusal means the edit could not be finished. Without a window there is nothing to finish.
    return !window || window->MakeFirstResponder(window);
}

void QORSplitterAssistant::showAlert(const std::string& message, const std::string& informative,
                                     std::function<void(long)> done)
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetMessageText(ProgramLocalizedString(message));
    alert->SetInformativeText(informative.empty() ? std::string() : ProgramLocalizedString(informative));
    // Held in a member so that the alert outlives this method, which returns while the sheet is
    // still up.
    m_alert = alert;
    auto window = GetWindow();
    if (!done)
        alert->AddButton(ProgramLocalizedString("OK"));
    // The handler is moved into the callback, so the test of done above has to come before this
    // line.
    alert->BeginSheetModal(window, [done = std::move(done)](long code) {
        if (done)
            done(code);
    });
}

std::string QORSplitterAssistant::splitFileName() const
{
    // The document set on this assistant comes first and the application's current one is only a
    // fallback.
    std::shared_ptr<AppKit::Document> doc = std::dynamic_pointer_cast<AppKit::Document>(m_document.lock());
    if (!doc) {
        auto app = AppKit::Application::Shared();
        if (auto controller = app ? AppKit::DocumentController::Shared() : nullptr)
            doc = controller->CurrentDocument();
    }
    std::string name;
    if (doc && doc->HasFile()) {
        name = doc->FileUrl().path;
        // Keeps the last part of the path with its extension. An unsaved document, or a path that
        // ends in a slash, gives the name "Splitter".
        const auto slash = name.find_last_of('/');
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
    }
    return name.empty() ? std::string("Splitter") : name;
}

std::vector<QORSplitterAssistant::SubDesign> QORSplitterAssistant::optimise(int compensation) const
{
    ObjC::ExportSettings settings;
    // The export choices are read from a defaults domain of their own, not from the application's
    // defaults that hold the window size and the hoop.
    const Foundation::UserDefaults configure(kConfigureDomain);
    ObjC::InitExportSettingsFromDictionary(configure, settings);
    namespace SF = QorSoftware::StitchFormats;
    SF::OptimizeOptions options;
    options.combine = settings.combine;
    options.removeOverlap = settings.removeOverlap;
    options.colorSort = settings.colorSort;
    options.optimizeStitchLength = settings.optimizeStitchLength;
    options.decoration = settings.decorations;
    // Flipping is fixed off here, and the alignment stitches below fixed on, whatever the export
    // settings say.
    options.flipDesign = false;
    options.sensitivity = m_sensitivity;
    options.minLength = m_minStitchLength;
    SF::SplitOptions split;
    split.method = m_splitMethod;
    split.tolerance = m_tolerance;
    split.compensation = compensation;
    split.alignmentStitches = true;
    std::vector<SubDesign> out;
    // A failed run returns an empty list, even if some designs had been produced, and OKAction
    // takes that as nothing to hand over.
    if (!SF::ExportProcessing(m_designs, out, options, split, nullptr, nullptr, nullptr))
        out.clear();
    return out;
}

void QORSplitterAssistant::OKAction(const std::shared_ptr<Object>&)
{
    // A text edit that cannot be finished stops the whole action, so the split never runs beside a
    // half-typed value.
    if (!commitEditing() || !m_splitterProperties)
        return;
    Properties& p = *m_splitterProperties;
    SizeI required;
    int usable = p.multiHoops.Overlap();
    if (m_turnableHoop) {
        const int overlap0 = getDefaultOverlap();
        // The overlap is set to the turnable hoop's own value before the check, so that the check
        // and the hand-over use the same one.
        p.multiHoops.Setup(p.multiHoops.Hoop(), p.multiHoops.Across(), p.multiHoops.Down(), overlap0);
        usable = overlap0;
        required = calcAcrossAndDown(m_bounds, getHoopSize(), usable, overlap0);
    } else {
        required = calcAcrossAndDown(m_bounds, p.hoop ? p.hoop->hoopSize() : SizeF{}, usable);
    }
    const int across = p.multiHoops.Across(), down = p.multiHoops.Down();
    // Checked only if the design needs more than one hooping. A need of 3 by 2 is refused with a
    // layout of 2 by 2, and so is a layout whose usable overlap falls below the planned one.
    if ((required.width > 1 || required.height > 1) &&
        (across < required.width || down < required.height || usable < p.multiHoops.Overlap())) {
        showAlert("The total area is not large enough to fit the embroidery",
                  m_turnableHoop ? "Please reduce the size of the design"
                                 : "Click the Options button to change the number of hoops across or down");
        return;
    }
    if (across <= 1 && down <= 1) {
        showAlert("The embroidery fits into the selected hoop and does not need to be split",
                  m_turnableHoop ? "" : "Click the Options button to change the number of hoops across or down");
        return;
    }
    const std::string filename = splitFileName();
    auto processed = optimise(p.otherParams.m_compensation);
    if (processed.empty() || !processed.front()) {
        // Nothing to hand over: the processing left no design.
        showAlert("The total area is not large enough to fit the embroidery", "Please reduce the size of the design");
        return;
    }
    // From here on the processed designs replace the originals, so pressing OK again starts from
    // these.
    m_designs = processed;
    SA::SplitProjectAdvancedSettings settings;
    settings.m_multiHoops = p.multiHoops;
    settings.m_cuts = p.cuts;
    // The fields are filled by position: alignment, compensation, connection, then the overlap in
    // 0.1 mm, which the split project assistant reads for its model.
    settings.m_otherParams = {p.otherParams.m_alignment, p.otherParams.m_compensation, p.otherParams.m_connection,
                              p.multiHoops.Overlap()};
    settings.m_hoopRef = p.hoop;
    m_lastHandOver = settings;
    m_splitProjectAssistant =
        SplitProjectAssistant::initWithDesign(processed.front(), settings, filename, p.hoop, m_turnableHoop != nullptr);
    auto window = GetWindow();
    if (!m_splitProjectAssistant || !window)
        return;
    std::weak_ptr<QORSplitterAssistant> weak = std::static_pointer_cast<QORSplitterAssistant>(shared_from_this());
    // The member keeps the second assistant alive while its sheet is open, and the callback
    // releases it at the end.
    window->BeginSheet(m_splitProjectAssistant->GetWindow(), [weak](long) {
        if (auto self = weak.lock())
            self->m_splitProjectAssistant.reset();
    });
}

void QORSplitterAssistant::loseChangesAlert()
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetMessageText(
        ProgramLocalizedString("This will remove all splitting lines from your design. Do you want to continue?"));
    alert->AddButton(ProgramLocalizedString("OK"));
    alert->AddButton(ProgramLocalizedString("Cancel"));
    m_alert = alert;
    std::weak_ptr<QORSplitterAssistant> weak = std::static_pointer_cast<QORSplitterAssistant>(shared_from_this());
    alert->BeginSheetModal(GetWindow(), [weak](long code) {
        // Code 1000 is AppKit's first button, here OK. The null sender makes removeSplitAction go
        // ahead without asking again.
        if (auto self = weak.lock(); self && code == 1000)
            self->removeSplitAction(nullptr);
    });
}

void QORSplitterAssistant::removeSplitAction(const std::shared_ptr<Object>& sender)
{
    // A click arrives with a sender and only raises the question; the work below is done on the
    // second call, which has none.
    if (sender) {
        loseChangesAlert();
        return;
    }
    if (m_splitterProperties) {
        Properties& p = *m_splitterProperties;
        SizeI counts;
        int overlap = p.multiHoops.Overlap();
        // The layout goes back to its default counts: two hoopings for a turnable hoop, otherwise
        // as many as the design needs with the present hoop.
        if (m_turnableHoop)
            counts = getAcrossAndDown();
        else
            counts = calcAcrossAndDown(m_bounds, p.hoop ? p.hoop->hoopSize() : SizeF{}, overlap);
        counts = {SA::ClampedSplitterHoopCount(counts.width), SA::ClampedSplitterHoopCount(counts.height)};
        p.multiHoops.Setup(p.multiHoops.Hoop(), counts.width, counts.height, overlap);
        setupCutsAcross(counts.width, counts.height, overlap, p.otherParams.m_compensation);
        // Must follow setupCutsAcross, which switches the split on.
        p.splitActive = false;
    }
    closeWindow(0);
}

void QORSplitterAssistant::cancelAction(const std::shared_ptr<Object>&)
{
    // Leaves the record with its split active and returns 1, whereas removing the split leaves it
    // inactive and returns 0.
    if (m_splitterProperties)
        m_splitterProperties->splitActive = true;
    closeWindow(1);
}

void QORSplitterAssistant::dismissAction(const std::shared_ptr<Object>&)
{
    // The window stays open when the text being edited is refused.
    if (commitEditing())
        closeWindow(0);
}

void QORSplitterAssistant::closeWindow(long returnCode)
{
    auto* defaults = SplitterDefaults();
    // The loaded test comes first because asking a window controller for its window loads it,
    // which would be pointless while closing.
    auto window = IsWindowLoaded() ? GetWindow() : nullptr;
    if (defaults && window) {
        const Foundation::Rect frame = window->Frame();
        defaults->SetObject(kWindowWidthKey, Foundation::Value(float(frame.size.width)));
        // WindowDidLoad subtracts the same amount, so the height comes back unchanged; both places
        // have to change together.
        defaults->SetObject(kWindowHeightKey, Foundation::Value(float(frame.size.height + kStoredTitleHeight)));
    }
    if (window)
        AppKit::EndSheetOf(window, returnCode);
    const auto& hoop = m_splitterProperties ? m_splitterProperties->hoop : nullptr;
    // The hoop is stored even when no window was loaded, but a hoop without an identifier is left
    // out, as savedDefaultHoop could not find it again.
    if (defaults && hoop && !hoop->hoopId().empty()) {
        // The raw size is stored beside the rotation flag, the same pairing savedDefaultHoop
        // passes on when it makes the hoop again.
        const SizeF raw = hoop->rawHoopSize();
        defaults->SetObject(kDefaultHoopKey, Foundation::Value(hoop->hoopId()));
        defaults->SetObject(kRotatedWidthKey, Foundation::Value(float(raw.width)));
        defaults->SetObject(kRotatedHeightKey, Foundation::Value(float(raw.height)));
        defaults->SetObject(kRotatedKey, Foundation::Value(hoop->isRotated90()));
    }
}
