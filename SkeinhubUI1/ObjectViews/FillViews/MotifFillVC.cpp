/*
 * Carries a motif fill between its stored SMotifFill and the controls that edit it. Init fills the
 * observed fields through their setters, AwakeFromLayout binds the controls to those fields, and
 * SetCanObjectFromVC writes the fields back. The two motif records aren't bound: they change
 * through their setters or through the picker sheet, and m_motifLock guards them on each access.
 * After a record changes, its image key is announced and both buttons are redrawn, with the lock
 * already released because drawing reads the records again.
 */
#include "SkeinhubUI1/ObjectViews/FillViews/MotifFillVC.h"

#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"
#include "SkeinhubUI1/ObjectViews/LineViews/MotifLineVC.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"

using namespace QorPlatform;
using Foundation::ClassBuilder;
using Foundation::Value;
using ShapeListObjects::SMotifFill;

namespace {
const MotifFillVC_MotifInfo kDefaultMotif{};
} // namespace

void MotifFillVC::Describe(ClassBuilder<MotifFillVC>& c)
{
    // Builds the getter for motif n's picture. The picture is made anew from the current motif id
    // on each read, and a motif without a picture gives an empty Value.
    const auto image = [](int n) {
        return [n](const MotifFillVC& v) {
            auto picture = motifImageN(n == 1 ? v.motif1().motifId : v.motif2().motifId);
            return picture ? Value(Foundation::Make<AppKit::ImageValue>(picture)) : Value();
        };
    };
    // The two image properties have no setter, so nothing announces them by itself: code that
    // changes a motif must wrap the change in a KeyValueChange for the matching image key.
    c.Property("isTwoMotifs", &MotifFillVC::isTwoMotifs, &MotifFillVC::setIsTwoMotifs)
        .Property("angle", &MotifFillVC::angle, &MotifFillVC::setAngle)
        .Property("centerMotifs", &MotifFillVC::centerMotifs, &MotifFillVC::setCenterMotifs)
        .Property("hGap", &MotifFillVC::hGap, &MotifFillVC::setHGap)
        .Property("vGap", &MotifFillVC::vGap, &MotifFillVC::setVGap)
        .Property("hOffset", &MotifFillVC::hOffset, &MotifFillVC::setHOffset)
        .Property("vOffset", &MotifFillVC::vOffset, &MotifFillVC::setVOffset)
        .Property("isTripleStitch", &MotifFillVC::isTripleStitch, &MotifFillVC::setIsTripleStitch)
        .Property("stitchLength", &MotifFillVC::stitchLength, &MotifFillVC::setStitchLength)
        .Property("motifImage1", image(1))
        .Property("motifImage2", image(2))
        .Outlet("stitchLengthTF", &MotifFillVC::stitchLengthTF)
        .Outlet("stitchLengthST", &MotifFillVC::stitchLengthST)
        .Outlet("angleTF", &MotifFillVC::angleTF)
        .Outlet("hGapTF", &MotifFillVC::hGapTF)
        .Outlet("vGapTF", &MotifFillVC::vGapTF)
        .Outlet("hOffsetTF", &MotifFillVC::hOffsetTF)
        .Outlet("vOffsetTF", &MotifFillVC::vOffsetTF)
        .Outlet("motifButton1", &MotifFillVC::motifButton1)
        .Outlet("motifButton2", &MotifFillVC::motifButton2)
        .Outlet("isTwoMotifsCB", &MotifFillVC::isTwoMotifsCB)
        .Outlet("centerMotifsCB", &MotifFillVC::centerMotifsCB)
        .Outlet("isTripleStitchCB", &MotifFillVC::isTripleStitchCB)
        .Action("clickMotifButton1:", &MotifFillVC::clickMotifButton1)
        .Action("clickMotifButton2:", &MotifFillVC::clickMotifButton2);
}

MotifFillVC::MotifFillVC() : BaseCanVC(kLayoutName)
{
    // As the class is first used: the angle transformer is made once and dropped.
    static const bool once = [] {
        // C++ runs the initialiser of a local static once per process, even if several threads
        // construct views at the same time.
        QorFillAngleTransformer transformer;
        (void)transformer;
        return true;
    }();
    (void)once;
}

MotifFillVC::~MotifFillVC() = default;

int32_t MotifFillVC::ConvertAngle(int64_t a) { return QorSoftware::CanObjViews::ConvertFillAngle(a); }

std::shared_ptr<Graphics::Image> MotifFillVC::motifImageN(int motifId)
{
    return MotifItem::imageFromMotif(motifId, {kMotifImageEdge, kMotifImageEdge}, {0, 0, 0, 1}, 0.0f, 1.0f);
}

MotifFillVC_MotifInfo MotifFillVC::motif1() const
{
    // The copy is made under the lock, so a caller gets id, size and flips that belong together
    // and may use them after the lock is gone.
    std::lock_guard lock(m_motifLock);
    return m_motifs[0];
}

void MotifFillVC::setMotif1(const MotifFillVC_MotifInfo& info)
{
    {
        // Declared before the lock and so destroyed after it. Whatever runs when the change ends
        // can then read motif1(), which takes the same mutex; std::mutex isn't recursive, so the
        // opposite order could deadlock.
        Foundation::KeyValueChange image(*this, "motifImage1");
        std::lock_guard lock(m_motifLock);
        m_motifs[0] = info;
    }
    // Outside the block because it calls motif1() and motif2(), which lock the mutex themselves.
    ShowMotifImages();
}

MotifFillVC_MotifInfo MotifFillVC::motif2() const
{
    std::lock_guard lock(m_motifLock);
    return m_motifs[1];
}

void MotifFillVC::setMotif2(const MotifFillVC_MotifInfo& info)
{
    {
        Foundation::KeyValueChange image(*this, "motifImage2");
        std::lock_guard lock(m_motifLock);
        m_motifs[1] = info;
    }
    ShowMotifImages();
}

// Redraws both buttons whichever motif changed. Before the layout is loaded the outlets are empty
// and nothing happens; AwakeFromLayout calls this again to catch up.
void MotifFillVC::ShowMotifImages()
{
    if (auto button = motifButton1.lock())
        button->SetImage(motifImageN(motif1().motifId));
    if (auto button = motifButton2.lock())
        button->SetImage(motifImageN(motif2().motifId));
}

void MotifFillVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    BindLength(true, stitchLengthTF.lock(), stitchLengthST.lock(), "stitchLength", kStitchLengthLoMm, kStitchLengthHiMm);
    // These five are plain whole numbers with no limits given here, unlike the stitch length,
    // which is held to 1 to 12 mm.
    for (const auto& [field, key] : {std::pair{angleTF.lock(), "angle"}, std::pair{hGapTF.lock(), "hGap"},
                                     std::pair{vGapTF.lock(), "vGap"}, std::pair{hOffsetTF.lock(), "hOffset"},
                                     std::pair{vOffsetTF.lock(), "vOffset"}})
        BindWholeNumber(field, key);
    BindToSelf(isTwoMotifsCB.lock(), "value", "isTwoMotifs");
    // The count flag doubles as the enabled state: 0 greys the second motif's button out, 1 makes
    // it usable.
    BindToSelf(motifButton2.lock(), "enabled", "isTwoMotifs");
    BindToSelf(centerMotifsCB.lock(), "value", "centerMotifs");
    BindToSelf(isTripleStitchCB.lock(), "value", "isTripleStitch");
    // The motifs may have been set before the buttons existed, so their pictures are put in now.
    ShowMotifImages();
}

void MotifFillVC::SetViewIsDoneWith()
{
    // Ends an open picker sheet with code 0. The sheet's handler stores only on code 1, so
    // unfinished choices are dropped and the motif stays as it was.
    if (m_picker)
        AppKit::EndSheetOf(m_picker->GetWindow(), 0);
    BaseCanVC::SetViewIsDoneWith();
}

// Looks the key up in a table of setters and returns a call that sets 0: "hGap" gives setHGap(0),
// while "stitchLength" isn't listed and gives an empty function. The returned function holds a
// plain this, so it must not outlive the view.
std::function<void()> MotifFillVC::NullSetterForKey(const std::string& key)
{
    using Setter = void (MotifFillVC::*)(int32_t);
    static const std::pair<const char*, Setter> zeroed[] = {{"hGap", &MotifFillVC::setHGap},
                                                            {"vGap", &MotifFillVC::setVGap},
                                                            {"hOffset", &MotifFillVC::setHOffset},
                                                            {"vOffset", &MotifFillVC::setVOffset},
                                                            {"angle", &MotifFillVC::setAngle}};
    for (const auto& [name, setter] : zeroed)
        if (key == name)
            return [this, setter = setter] { (this->*setter)(0); };
    return {};
}

// Opens the picker on a copy of the chosen motif. The record itself is written only in the sheet's
// completion handler, so the motif doesn't change while the sheet is up.
void MotifFillVC::clickMotifButtonN(int n)
{
    auto view = GetView();
    auto window = view ? view->GetWindow() : nullptr;
    // A sheet needs a window to hang on, and a picker that still exists means one is already open,
    // so a second click is ignored.
    if (!window || m_picker)
        return;
    // Any n other than 1 or 2 opens on the default motif, 575 at 8 by 8 mm, and the handler then
    // stores nothing.
    const MotifFillVC_MotifInfo info = n == 1 ? motif1() : n == 2 ? motif2() : kDefaultMotif;
    m_picker = Foundation::Make<MotifPickerWC>();
    m_picker->setIsMetric(IsMetric());
    m_picker->setMotifId(info.motifId);
    m_picker->setMotifWidth(info.width);
    m_picker->setMotifHeight(info.height);
    // Mirror pairs with the vertical flip and reverse with the horizontal one. The handler below,
    // ShownMotif and StoreMotif use the same pairing, so change them together.
    m_picker->setMirror(info.flipVertical);
    m_picker->setReverse(info.flipHorizontal);
    m_picker->setUserCanEditWidthHeight(true);
    // Weak, so that the waiting sheet doesn't keep the view alive; if the view has gone by the
    // time the sheet ends, the handler does nothing.
    std::weak_ptr<MotifFillVC> weak = std::static_pointer_cast<MotifFillVC>(shared_from_this());
    window->BeginSheet(m_picker->GetWindow(), [weak, n](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        // Only code 1 counts as accepting. The test of n also keeps the index n - 1 within the two
        // records.
        if (code == 1 && self->m_picker && (n == 1 || n == 2)) {
            const char* key = n == 1 ? "motifImage1" : "motifImage2";
            {
                // The same order as in the setters: the lock is released before the change ends.
                Foundation::KeyValueChange image(*self, key);
                std::lock_guard lock(self->m_motifLock);
                auto& record = self->m_motifs[n - 1];
                record.motifId = self->m_picker->motifId();
                record.width = self->m_picker->motifWidth();
                record.height = self->m_picker->motifHeight();
                record.flipVertical = self->m_picker->mirror();
                record.flipHorizontal = self->m_picker->reverse();
            }
            self->ShowMotifImages();
        }
        // Done for an accepted and a cancelled sheet alike: a picker left here would block each
        // later click on either button.
        self->m_picker.reset();
    });
}

namespace QorSoftware::CanObjViews {

namespace {

// Builds the view's record from a stored motif. Only width and height are lengths to convert,
// under keys such as "motif1.width"; StoreMotif uses the same keys on the way back, so keep the
// two in step.
MotifFillVC_MotifInfo ShownMotif(MotifFillVC& view, const ShapeListObjects::MotifFillMotif& m, const std::string& key)
{
    MotifFillVC_MotifInfo info;
    info.motifId = int(m.motifId);
    info.width = view.ShowLength(key + ".width", m.width);
    info.height = view.ShowLength(key + ".height", m.height);
    info.flipHorizontal = m.bReverse;
    info.flipVertical = m.bMirror;
    return info;
}

void StoreMotif(const MotifFillVC& view, const MotifFillVC_MotifInfo& info, ShapeListObjects::MotifFillMotif& m,
                const std::string& key)
{
    m.motifId = uint32_t(info.motifId);
    m.width = view.StoreLength<uint32_t>(key + ".width", info.width);
    m.height = view.StoreLength<uint32_t>(key + ".height", info.height);
    m.bReverse = info.flipHorizontal;
    m.bMirror = info.flipVertical;
}

} // namespace

// Goes through the setters rather than the fields, so controls already bound are told of each
// value. A null object or view leaves everything untouched.
void InitViewControllerFromCanObject(const SMotifFill* object, MotifFillVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->setIsTwoMotifs(object->usingMotif2 ? 1 : 0);
    view->setAngle(MotifFillVC::ConvertAngle(object->angle));
    view->setCenterMotifs(object->centreOnMotif);
    // Gaps and offsets are copied as whole numbers, while the stitch length and motif sizes go
    // through ShowLength. SetCanObjectFromVC treats them the same way.
    view->setHGap(object->gapWidth);
    view->setVGap(object->gapHeight);
    view->setHOffset(object->offsetWidth);
    view->setVOffset(object->offsetHeight);
    view->setIsTripleStitch(object->isTripleRun);
    view->setStitchLength(view->ShowLength("stitchLength", object->stitchLength));
    view->setMotif1(ShownMotif(*view, object->motifs[0], "motif1"));
    view->setMotif2(ShownMotif(*view, object->motifs[1], "motif2"));
}

void SetCanObjectFromVC(MotifFillVC* view, SMotifFill* object)
{
    if (!view || !object)
        return;
    // Written as they stand: the motif fill is not marked changed here.
    object->usingMotif2 = view->isTwoMotifs() != 0;
    // The same conversion as on loading, since it undoes itself; leaving it out on one side would
    // turn the fill on each load and store.
    object->angle = MotifFillVC::ConvertAngle(view->angle());
    object->centreOnMotif = view->centerMotifs();
    object->gapWidth = view->hGap();
    object->gapHeight = view->vGap();
    object->offsetWidth = view->hOffset();
    object->offsetHeight = view->vOffset();
    object->isTripleRun = view->isTripleStitch();
    object->stitchLength = view->StoreLength<uint32_t>("stitchLength", view->stitchLength());
    StoreMotif(*view, view->motif1(), object->motifs[0], "motif1");
    StoreMotif(*view, view->motif2(), object->motifs[1], "motif2");
}

namespace {

// The outlet and action strings must match those in MotifFillVC::Describe, as that is how a
// control finds its member.
void BuildMotifFillView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, MotifFillVC::kLayoutName, "Motif Fill");
    MotifButtonRow(b, "motifButton1", "clickMotifButton1:");
    b.Check("Two motifs", "isTwoMotifsCB");
    MotifButtonRow(b, "motifButton2", "clickMotifButton2:");
    b.Number("Angle:", "angleTF");
    b.Number("Horizontal gap:", "hGapTF");
    b.Number("Vertical gap:", "vGapTF");
    b.Number("Horizontal offset:", "hOffsetTF");
    b.Number("Vertical offset:", "vOffsetTF");
    b.Check("Centre motifs", "centerMotifsCB");
    b.Check("Triple stitch", "isTripleStitchCB");
    b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
    b.Finish();
}

} // namespace

std::vector<ObjectViewLayout> MotifFillViewLayouts()
{
    // The last two lists are empty because this view takes its stitch length range from constants,
    // not from named layout limits.
    return {{MotifFillVC::kLayoutName, BuildMotifFillView, {}, {}}};
}

} // namespace QorSoftware::CanObjViews
