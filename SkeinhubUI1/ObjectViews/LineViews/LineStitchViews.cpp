/*
 * Implements the property views for running, double, triple and zigzag-return stitches, from
 * layout to bindings to the copying of values to and from the stored line objects. A builder
 * creates and names the controls, AwakeFromLayout binds them to properties, and the two free
 * functions per stitch load the properties and write them back. The running stitch view also
 * switches between a plain and a cutwork page and loops a short clip in a popover. Clip changes
 * pass through SelectMovieByName and SafeSetPlayerItem, which drop the old clip's observer and
 * pending rewind before a new item goes in.
 */
#include "SkeinhubUI1/ObjectViews/LineViews/LineStitchViews.h"

#include "CanFileManager/LineObjects.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/MoviePlayer.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"
#include "SkeinhubUI1/ObjectViews/Base/StoreMarking.h"

using QorPlatform::Foundation::ClassBuilder;
using QorPlatform::Foundation::Object;
using namespace QorPlatform;
using ShapeListObjects::SDoubleStitch;
using ShapeListObjects::SDoubleStitchZZR;
using ShapeListObjects::SRunningStitch;
using ShapeListObjects::STripleStitch;

namespace {
// These are resource names looked up at run time, so they must match the files. The pop-up entries
// read the same but are separate strings, and changing one does not change the other.
constexpr const char* kTwoNeedlesClip = "2 Cutwork Needles";
constexpr const char* kFourNeedlesClip = "4 Cutwork Needles";
constexpr const char* kClipExtension = "mp4";
constexpr AppKit::Size kClipViewSize{240, 180};
} // namespace

// Running stitch

// Hands the popover's showing and closing to the view, which the popover must not own.
class RunningStitchVC::PopoverWatcher : public AppKit::PopoverDelegate {
public:
    explicit PopoverWatcher(std::weak_ptr<RunningStitchVC> view) : m_view(std::move(view)) {}
    // The clip is chosen once the popover is on screen, so it follows the method selected at that
    // moment.
    void DidShow(AppKit::Popover&) override
    {
        if (auto view = m_view.lock())
            view->ActivateMovie();
    }
    // Runs however the popover gets closed, so the clip does not play on unseen.
    void WillClose(AppKit::Popover&) override
    {
        if (auto view = m_view.lock())
            view->StopMovie();
    }

private:
    // Weak, because the view keeps this watcher in m_popoverWatcher: a shared pointer back would
    // form a ring and neither would be freed.
    std::weak_ptr<RunningStitchVC> m_view;
};

void RunningStitchVC::Describe(ClassBuilder<RunningStitchVC>& c)
{
    // The keys are the ones AwakeFromLayout binds and the setters announce. cutworkEnabled has no
    // setter, being derived from cutworkDisabled; the DependentKeys entry makes its observers hear
    // when the other changes, and without it the cutwork controls would keep their old enabled
    // state.
    c.Property("stitchLength", &RunningStitchVC::StitchLength, &RunningStitchVC::SetStitchLength)
        .Property("stitchLengthForCutwork", &RunningStitchVC::StitchLengthForCutwork,
                  &RunningStitchVC::SetStitchLengthForCutwork)
        .Property("distanceBetweenSecuringPoints", &RunningStitchVC::DistanceBetweenSecuringPoints,
                  &RunningStitchVC::SetDistanceBetweenSecuringPoints)
        .Property("createCutworkNeedleLine", &RunningStitchVC::CreateCutworkNeedleLine,
                  &RunningStitchVC::SetCreateCutworkNeedleLine)
        .Property("cutworkNeedleMethod", &RunningStitchVC::CutworkNeedleMethod, &RunningStitchVC::SetCutworkNeedleMethod)
        .Property("includeSecuringPoints", &RunningStitchVC::IncludeSecuringPoints,
                  &RunningStitchVC::SetIncludeSecuringPoints)
        .Property("tabIndex", &RunningStitchVC::TabIndex, &RunningStitchVC::SetTabIndex)
        .Property("cutworkDisabled", &RunningStitchVC::CutworkDisabled, &RunningStitchVC::SetCutworkDisabled)
        .Property("cutworkEnabled", &RunningStitchVC::CutworkEnabled)
        .DependentKeys("cutworkEnabled", {"cutworkDisabled"})
        .Outlet("runningStitchTF", &RunningStitchVC::runningStitchTF)
        .Outlet("runningStitchST", &RunningStitchVC::runningStitchST)
        .Outlet("distanceBetweenSecuringPointsTF", &RunningStitchVC::distanceBetweenSecuringPointsTF)
        .Outlet("distanceBetweenSecuringPointsST", &RunningStitchVC::distanceBetweenSecuringPointsST)
        .Outlet("runningStitchCutworkTF", &RunningStitchVC::runningStitchCutworkTF)
        .Outlet("runningStitchCutworkST", &RunningStitchVC::runningStitchCutworkST)
        .Outlet("createCutworkCB", &RunningStitchVC::createCutworkCB)
        .Outlet("includeSecuringPointsCB", &RunningStitchVC::includeSecuringPointsCB)
        .Outlet("showVideoButton", &RunningStitchVC::showVideoButton)
        .Outlet("cutworkMethodPU", &RunningStitchVC::cutworkMethodPU)
        .Outlet("tabView", &RunningStitchVC::tabView)
        .Outlet("movieView", &RunningStitchVC::movieView)
        .Outlet("videoPopover", &RunningStitchVC::videoPopover)
        .Outlet("videoContent", &RunningStitchVC::m_videoContent)
        .Action("cutworkNeedleShowVideo:", &RunningStitchVC::CutworkNeedleShowVideo)
        .Action("rewindAndPlayCurrentItem:", [](RunningStitchVC& self, const std::shared_ptr<Object>&) {
            // Wrapped in a lambda because the method takes no sender. It must be registered as an
            // action, since the delayed replay calls it by this name.
            self.RewindAndPlayCurrentItem();
        });
}

// The player is made here and lives as long as the view, so the clip methods use it without a null
// test; clips are swapped inside it.
RunningStitchVC::RunningStitchVC() : BaseCanVC("RunningStitchView"), m_player(Foundation::Make<AppKit::MoviePlayer>())
{
    // As the class is first used: the enabled-colour transformer is made once and dropped.
    static const bool once = [] {
        QorTextEnabledColorForBool transformer;
        (void)transformer;
        // The value means nothing: initialising the static is what makes the lambda run a single
        // time, however many views are made.
        return true;
    }();
    (void)once;
}

RunningStitchVC::~RunningStitchVC()
{
    // Observation ends before the item is dropped. SafeSetPlayerItem is not used here because it
    // calls shared_from_this, which cannot work once the last owner is gone.
    m_endOfPlay.Cancel();
    if (m_player)
        m_player->ReplaceCurrentItem(nullptr);
}

// Ticking the box also turns the page: any non-zero value shows page 1, zero shows page 0. The
// link goes one way, as SetTabIndex leaves the cutwork choice alone.
void RunningStitchVC::SetCreateCutworkNeedleLine(int32_t v)
{
    Foundation::SetObserved(*this, "createCutworkNeedleLine", m_createCutwork, v);
    SetTabIndex(v != 0 ? 1 : 0);
}

void RunningStitchVC::SetTabIndex(int32_t v)
{
    // The number is kept even when no page can be selected. A 1 set before the layout exists is
    // remembered here and applied when AwakeFromLayout calls this method again.
    Foundation::SetObserved(*this, "tabIndex", m_tabIndex, v);
    // With the two pages built below, 0 and 1 pass; a negative or larger index leaves the shown
    // page as it is.
    if (auto tabs = tabView.lock(); tabs && v >= 0 && v < int32_t(tabs->TabViewItems().size()))
        tabs->SelectTabViewItemAtIndex(v);
}

void RunningStitchVC::SetCutworkDisabled(bool on)
{
    // Observers of cutworkEnabled hear of this as well, through the dependency set up in Describe.
    Foundation::SetObserved(*this, "cutworkDisabled", m_cutworkDisabled, on);
}

void RunningStitchVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    // The limits are given by name and come from the numbers in LineStitchViewLayouts, so a
    // renamed limit must be changed in both places. The plain stitch length below takes its limits
    // from constants instead.
    BindLengthToLimits(false, distanceBetweenSecuringPointsTF.lock(), distanceBetweenSecuringPointsST.lock(),
                       "distanceBetweenSecuringPoints", "MinDistBetween", "MaxDistBetween");
    BindLength(true, runningStitchTF.lock(), runningStitchST.lock(), "stitchLength", kStitchLengthLoMm,
               kStitchLengthHiMm);
    BindLengthToLimits(true, runningStitchCutworkTF.lock(), runningStitchCutworkST.lock(), "stitchLengthForCutwork",
                       "MinCutworkLength", "MaxCutworkLength");
    BindToSelf(createCutworkCB.lock(), "value", "createCutworkNeedleLine");
    BindToSelf(includeSecuringPointsCB.lock(), "value", "includeSecuringPoints");
    BindChoice(cutworkMethodPU.lock(), "cutworkNeedleMethod");
    // Seven controls follow cutworkEnabled. The plain stitch length field and stepper are left out
    // on purpose of the list's rule: they serve ordinary lines, which stay editable when cutwork
    // is disabled.
    const std::shared_ptr<Object> cutworkControls[] = {
        createCutworkCB.lock(), includeSecuringPointsCB.lock(), cutworkMethodPU.lock(), runningStitchCutworkTF.lock(),
        runningStitchCutworkST.lock(), distanceBetweenSecuringPointsTF.lock(), distanceBetweenSecuringPointsST.lock()};
    for (const auto& control : cutworkControls)
        BindToSelf(control, "enabled", "cutworkEnabled");
    // Selects the page for an index set before the tab view was connected; without it the tabs
    // would stay on their first choice.
    SetTabIndex(m_tabIndex);
    if (videoPopover) {
        // shared_from_this needs the view to be owned by a shared pointer already, so this cannot
        // move to the constructor. The watcher is kept in a member so that it lives as long as the
        // view, whatever the popover does with its delegate.
        m_popoverWatcher = std::make_shared<PopoverWatcher>(std::static_pointer_cast<RunningStitchVC>(shared_from_this()));
        videoPopover->SetDelegate(m_popoverWatcher);
    }
}

void RunningStitchVC::SetViewIsDoneWith()
{
    // The clip is stopped directly, since the popover may not be showing. If it is, closing it
    // stops the clip again through the watcher, which then finds nothing left to drop.
    StopMovie();
    if (videoPopover && videoPopover->IsShown())
        videoPopover->Close();
    // The base comes last, so the popover and player are dealt with while the view is still in
    // working order.
    BaseCanVC::SetViewIsDoneWith();
}

// The popover needs a view to point at, so a sender that is not a view does nothing. The clip is
// not started here but by the watcher when the popover has appeared.
void RunningStitchVC::CutworkNeedleShowVideo(const std::shared_ptr<Object>& sender)
{
    auto anchor = std::dynamic_pointer_cast<AppKit::View>(sender);
    if (!videoPopover || !anchor)
        return;
    videoPopover->SetBehavior(AppKit::PopoverBehavior::Semitransient);
    videoPopover->ShowRelativeToRect(anchor->Bounds(), anchor, AppKit::RectEdge::MaxX);
}

void RunningStitchVC::ActivateMovie()
{
    // No cutwork line means no method to show, so the player is emptied.
    if (m_createCutwork == 0)
        return SelectMovieByName({}, {});
    // The method is the pop-up index: 0 is the two-needle entry and 1 the four-needle entry, in
    // the order the layout lists them.
    if (m_method == 1)
        SelectMovieByName(kFourNeedlesClip, kClipExtension);
    else if (m_method == 0)
        SelectMovieByName(kTwoNeedlesClip, kClipExtension);
    // Another method has no clip: the player stays as it is.
}

// Empty names yield no item, which empties the player and takes it off the movie view.
void RunningStitchVC::StopMovie() { SelectMovieByName({}, {}); }

// Turns a clip name into a player item and plays it. An empty name, an empty extension and a
// resource that is not found end alike: no item, playback ended and the player detached.
void RunningStitchVC::SelectMovieByName(const std::string& name, const std::string& extension)
{
    auto view = movieView.lock();
    // The last stop detached the player, so it has to be put back before a clip can be seen.
    if (view && !view->Player())
        view->SetPlayer(m_player);
    std::shared_ptr<AppKit::MoviePlayerItem> item;
    if (!name.empty() && !extension.empty()) {
        const std::string path = SkeinhubUI1Locator::PathForResource(name, extension);
        if (!path.empty())
            item = AppKit::MoviePlayerItem::WithPath(path);
    }
    // The name is passed on only with a real item, so m_playingName stays empty when the clip
    // could not be found.
    SafeSetPlayerItem(item, item ? name : std::string());
    // Comes after the item is removed, so the movie view lets go of a player that is already
    // empty.
    if (!item && view)
        view->SetPlayer(nullptr);
}

// Replaces the clip in a fixed order: end the old observation, cancel the queued rewind, swap the
// item, then observe and play the new one.
void RunningStitchVC::SafeSetPlayerItem(const std::shared_ptr<AppKit::MoviePlayerItem>& item, const std::string& name)
{
    m_endOfPlay.Cancel();
    // A rewind may still be waiting from the previous clip. Left in the queue, it would throw the
    // new clip back to its start partway through.
    Foundation::CancelPreviousPerformRequests(shared_from_this());
    m_playingName = name;
    m_player->ReplaceCurrentItem(item);
    if (!item)
        return;
    // The callback gets a weak pointer because the view holds the observation: a strong one would
    // have the view keep itself alive.
    std::weak_ptr<Object> weak = weak_from_this();
    // Observing this item alone keeps the end of some other clip from restarting ours. At the end
    // the rewind is queued, runs after kLoopPause and plays again, which leads to the next end, so
    // the clip loops until the item is replaced.
    m_endOfPlay = Foundation::NotificationCenter::Default().AddObserver(
        AppKit::kMoviePlayerItemDidPlayToEndTimeNotification, item, [weak](const Foundation::Notification&) {
            if (auto self = weak.lock())
                Foundation::PerformAfterDelay(self, Foundation::Sel("rewindAndPlayCurrentItem:"), {}, kLoopPause);
        });
    // Started after the observer is in place, so the end of even a very short clip is noticed.
    m_player->Play();
}

void RunningStitchVC::RewindAndPlayCurrentItem()
{
    // This runs after a delay, and the item may have been removed since; there is then nothing to
    // rewind.
    if (!m_player->CurrentItem())
        return;
    m_player->SeekToTime(0);
    m_player->Play();
}

// Double and triple stitch

void DoubleStitchVC::Describe(ClassBuilder<DoubleStitchVC>& c)
{
    c.Property("stitchLength", &DoubleStitchVC::StitchLength, &DoubleStitchVC::SetStitchLength)
        .Outlet("stitchLengthTF", &DoubleStitchVC::stitchLengthTF)
        .Outlet("stitchLengthST", &DoubleStitchVC::stitchLengthST);
}

// The layout name is a parameter so that a subclass can use its own layout with the same property
// and outlets.
DoubleStitchVC::DoubleStitchVC(std::string layoutName) : BaseCanVC(std::move(layoutName))
{
    // Not through the virtual: a subclass is not made yet; the classes share the value.
    m_stitchLength = 2.0f;
}

void DoubleStitchVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    // The limits are asked for here and not in the constructor: the object is complete by now, so
    // a subclass's own limits would be used.
    BindLength(true, stitchLengthTF.lock(), stitchLengthST.lock(), "stitchLength", StitchLengthLo(), StitchLengthHi());
}

// Double stitch with zigzag return

void DoubleStitchZZRVC::Describe(ClassBuilder<DoubleStitchZZRVC>& c)
{
    c.Property("stitchLength", &DoubleStitchZZRVC::StitchLength, &DoubleStitchZZRVC::SetStitchLength)
        .Property("zigzagWidth", &DoubleStitchZZRVC::ZigzagWidth, &DoubleStitchZZRVC::SetZigzagWidth)
        .Property("includeLinkingStitch", &DoubleStitchZZRVC::IncludeLinkingStitch,
                  &DoubleStitchZZRVC::SetIncludeLinkingStitch)
        .Outlet("stitchLengthTF", &DoubleStitchZZRVC::stitchLengthTF)
        .Outlet("stitchLengthST", &DoubleStitchZZRVC::stitchLengthST)
        .Outlet("zigzagWidthTF", &DoubleStitchZZRVC::zigzagWidthTF)
        .Outlet("zigzagWidthST", &DoubleStitchZZRVC::zigzagWidthST)
        .Outlet("includeLinkingStitchCB", &DoubleStitchZZRVC::includeLinkingStitchCB);
}

// Both lengths take their limits from constants, which is why this view's layout entry carries no
// named numbers.
void DoubleStitchZZRVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    BindLength(true, stitchLengthTF.lock(), stitchLengthST.lock(), "stitchLength", kStitchLengthLoMm, kStitchLengthHiMm);
    BindLength(true, zigzagWidthTF.lock(), zigzagWidthST.lock(), "zigzagWidth", kZigzagWidthLoMm, kZigzagWidthHiMm);
    BindToSelf(includeLinkingStitchCB.lock(), "value", "includeLinkingStitch");
}

namespace QorSoftware::CanObjViews {

// Loads a running stitch into the view. The order of the lengths does not matter, but the cutwork
// setter also turns the page, so the shown page matches the line when this returns.
void InitViewControllerFromCanObject(const SRunningStitch* object, RunningStitchVC* view, const CanObjViewsFlags& flags)
{
    if (!object || !view)
        return;
    // The flag can only switch cutwork off; without it the view keeps the state it has.
    if (flags.Contains(ECanObjViewsFlags::CutworkDisabled))
        view->SetCutworkDisabled(true);
    // One stored length: the view shows it for the kind of line, a default for the other.
    if (object->isCutworkNeedle) {
        // For a cutwork line the stored length goes to the cutwork field and the plain field gets
        // its default, so that unticking the box offers a sensible plain length and not the
        // cutwork one.
        view->SetStitchLength(RunningStitchVC::kDefaultStitchLengthMm);
        view->SetStitchLengthForCutwork(view->ShowLength("stitchLengthForCutwork", object->stitchLength));
    } else {
        view->SetStitchLengthForCutwork(RunningStitchVC::kDefaultCutworkLengthMm);
        view->SetStitchLength(view->ShowLength("stitchLength", object->stitchLength));
    }
    view->SetDistanceBetweenSecuringPoints(
        view->ShowLength("distanceBetweenSecuringPoints", object->cutworkTabDistance));
    // Turns the bool into the property's number: true gives 1 and page 1, false gives 0 and page
    // 0.
    view->SetCreateCutworkNeedleLine(object->isCutworkNeedle ? 1 : 0);
    view->SetCutworkNeedleMethod(object->cutworkType);
    view->SetIncludeSecuringPoints(object->cutworkLeaveTabs);
}

// Writes the view back, choosing the length by the kind of line now selected. If a plain line is
// loaded and the user just ticks the box, the cutwork field still holds kDefaultCutworkLengthMm,
// and that is the length stored.
void SetCanObjectFromVC(RunningStitchVC* view, SRunningStitch* object)
{
    if (!view || !object)
        return;
    const bool cutwork = view->CreateCutworkNeedleLine() != 0;
    const uint32_t length = cutwork ? view->StoreLength<uint32_t>("stitchLengthForCutwork", view->StitchLengthForCutwork())
                                    : view->StoreLength<uint32_t>("stitchLength", view->StitchLength());
    // The length goes through StoreMarking, while the cutwork fields below are plain assignments.
    // Keep the difference in mind when adding a field.
    StoreMarking(*object, object->stitchLength, length);
    // Written whether or not the line is cutwork, so the securing settings survive on a plain
    // line.
    object->cutworkTabDistance =
        view->StoreLength<int32_t>("distanceBetweenSecuringPoints", view->DistanceBetweenSecuringPoints());
    object->isCutworkNeedle = cutwork;
    object->cutworkType = view->CutworkNeedleMethod();
    object->cutworkLeaveTabs = view->IncludeSecuringPoints();
}

void InitViewControllerFromCanObject(const SDoubleStitch* object, DoubleStitchVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->SetStitchLength(view->ShowLength("stitchLength", object->stitchLength));
}

void SetCanObjectFromVC(DoubleStitchVC* view, SDoubleStitch* object)
{
    if (!view || !object)
        return;
    // The object is passed along with the field because StoreMarking works on both; the length is
    // converted to its stored form first.
    StoreMarking(*object, object->stitchLength, view->StoreLength<uint32_t>("stitchLength", view->StitchLength()));
}

// Same steps as for the double stitch, but a separate overload because the object is of another
// type.
void InitViewControllerFromCanObject(const STripleStitch* object, TripleStitchVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->SetStitchLength(view->ShowLength("stitchLength", object->stitchLength));
}

void SetCanObjectFromVC(TripleStitchVC* view, STripleStitch* object)
{
    if (!view || !object)
        return;
    StoreMarking(*object, object->stitchLength, view->StoreLength<uint32_t>("stitchLength", view->StitchLength()));
}

void InitViewControllerFromCanObject(const SDoubleStitchZZR* object, DoubleStitchZZRVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->SetStitchLength(view->ShowLength("stitchLength", object->stitchLength));
    // Bit 0 alone holds the linking choice; other bits of the number are ignored here and kept
    // when storing.
    view->SetIncludeLinkingStitch((object->isLinkingStitch & 1u) != 0);
    view->SetZigzagWidth(view->ShowLength("zigzagWidth", object->zigzagWidth));
}

void SetCanObjectFromVC(DoubleStitchZZRVC* view, SDoubleStitchZZR* object)
{
    if (!view || !object)
        return;
    StoreMarking(*object, object->stitchLength, view->StoreLength<uint32_t>("stitchLength", view->StitchLength()));
    // Clears bit 0 and sets it again from the view, leaving the rest. A stored 6 becomes 7 when
    // the box is ticked, and 7 goes back to 6 when it is cleared.
    const uint32_t flags = (object->isLinkingStitch & ~1u) | (view->IncludeLinkingStitch() ? 1u : 0u);
    StoreMarking(*object, object->isLinkingStitch, flags);
    StoreMarking(*object, object->zigzagWidth, view->StoreLength<uint32_t>("zigzagWidth", view->ZigzagWidth()));
}

namespace {

// Builds a tick box above two tab pages, then the popover with the movie view. The names given to
// the controls must match the outlets in Describe, or AwakeFromLayout finds them empty.
void BuildRunningStitchView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, "RunningStitchView", "Running Stitch");
    // Belongs to the outer builder, not to a page, so it stays in sight whichever page is shown.
    b.Check("Cutwork needle line", "createCutworkCB");

    // Made without a layout name or title: these builders produce just the page contents, which
    // the tab view then holds.
    PropertyViewBuilder plain(ctx);
    plain.Length("Stitch length:", "runningStitchTF", "runningStitchST");
    PropertyViewBuilder cutwork(ctx);
    cutwork.Length("Stitch length:", "runningStitchCutworkTF", "runningStitchCutworkST");
    cutwork.PopUp("Method:", "cutworkMethodPU", {"2 Cutwork Needles", "4 Cutwork Needles"});
    cutwork.Check("Include securing points", "includeSecuringPointsCB");
    cutwork.Length("Distance between:", "distanceBetweenSecuringPointsTF", "distanceBetweenSecuringPointsST");
    cutwork.Push("Show Method", "cutworkNeedleShowVideo:", "showVideoButton", true);

    // Both pages get the height of the taller one, so the tab view keeps its size when the page
    // turns. All rows must be added before this is measured.
    const double pageHeight = std::max(plain.Height(), cutwork.Height());
    auto plainPage = plain.Finish(false, pageHeight);
    auto cutworkPage = cutwork.Finish(false, pageHeight);
    // The tab view is 30 higher than a page and its row 36 higher: pages of 150 give a tab view of
    // 180 in a row of 186, 6 to spare.
    auto tabs = ctx.Make<AppKit::TabView>(Foundation::MakeRect(0, 0, b.RowWidth(), pageHeight + 30));
    tabs->SetIdentifier("tabView");
    // The order fixes the indexes: the plain page is 0 and cutwork 1, as
    // SetCreateCutworkNeedleLine expects.
    const std::pair<const char*, std::shared_ptr<AppKit::View>> pages[] = {{"Running Stitch", plainPage},
                                                                           {"Cutwork", cutworkPage}};
    for (const auto& [label, page] : pages) {
        // The item is made with the untranslated text, while the label the user sees is translated
        // on the next line.
        auto item = ctx.Make<AppKit::TabViewItem>(label);
        item->SetLabel(Localization::ProgramLocalizedString(label));
        item->SetView(page);
        tabs->AddTabViewItem(item);
    }
    b.Custom(tabs, pageHeight + 36);
    ctx.Connect("tabView", tabs);
    b.Finish();

    // The clip's popover, its content kept by the view (a popover holds it weakly).
    auto content = ctx.Make<AppKit::ViewController>();
    auto movie = ctx.Make<AppKit::MovieView>(Foundation::MakeRect(0, 0, kClipViewSize.width, kClipViewSize.height));
    movie->SetIdentifier("movieView");
    content->SetView(movie);
    auto popover = ctx.Make<AppKit::Popover>();
    popover->SetContentViewController(content);
    // These connections fill the outlets used by the clip methods. Without videoPopover no watcher
    // is set and the button does nothing.
    ctx.Connect("movieView", movie);
    ctx.Connect("videoContent", content);
    ctx.Connect("videoPopover", popover);
}

// Shared by the double and triple stitch layouts, which differ in name and title but use the same
// two outlets.
void BuildLengthView(AppKit::LayoutContext& ctx, const char* layout, const char* title)
{
    PropertyViewBuilder b(ctx, layout, title);
    b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
    b.Finish();
}

} // namespace

std::vector<ObjectViewLayout> LineStitchViewLayouts()
{
    std::vector<ObjectViewLayout> layouts;
    // The securing distance runs from 1 to 100 and the cutwork length from 0.1 to 2.
    // AwakeFromLayout asks for these by name, and each name is listed a second time in the last
    // part.
    layouts.push_back({"RunningStitchView", BuildRunningStitchView,
                       {{"MinDistBetween", 1.0f},
                        {"MaxDistBetween", 100.0f},
                        {"MinCutworkLength", 0.1f},
                        {"MaxCutworkLength", 2.0f}},
                       {"MinDistBetween", "MaxDistBetween", "MinCutworkLength", "MaxCutworkLength"}});
    // The lambda supplies the layout name and title, since a build function receives nothing but
    // the context. The lists are empty because the view passes its limits itself.
    layouts.push_back({"DoubleStitchView",
                       [](AppKit::LayoutContext& ctx) { BuildLengthView(ctx, "DoubleStitchView", "Double Stitch"); },
                       {},
                       {}});
    layouts.push_back({"TripleStitchView",
                       [](AppKit::LayoutContext& ctx) { BuildLengthView(ctx, "TripleStitchView", "Triple Stitch"); },
                       {},
                       {}});
    // Has its own builder because it needs a width row and a tick box besides the stitch length.
    layouts.push_back({"DoubleStitchZZRView",
                       [](AppKit::LayoutContext& ctx) {
                           PropertyViewBuilder b(ctx, "DoubleStitchZZRView", "Double Zigzag");
                           b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
                           b.Length("Zigzag width:", "zigzagWidthTF", "zigzagWidthST");
                           b.Check("Include linking stitch", "includeLinkingStitchCB");
                           b.Finish();
                       },
                       {},
                       {}});
    return layouts;
}

} // namespace QorSoftware::CanObjViews
