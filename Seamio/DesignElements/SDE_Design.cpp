/*
 * Gives design nodes their placement, cached properties, identity and observers. A placement step
 * updates the setting and the set-up or pending transform, then SetPropertiesDirty drops the
 * cached window's valid mark and sends the change to the observers and up to the parent. Nothing
 * is recalculated at that point: the next read of the properties calls updateProperties. The
 * static window is then either the stored one moved by the pending transform or a newly calculated
 * one, and both ways empty the pending transform.
 */
#include "Seamio/DesignElements/SDE_Design.h"

#include <algorithm>

#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_DesignNotificationSilencer.h"
#include "Seamio/DesignElements/SDE_IteratorMakers.h"
#include "Seamio/Interfaces/ifcSDDesignObserver.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Shapes/SDE_IfcDesignObserver.h"

SDE_Design::SDE_Design(RCPtr<SharedMutex> mutex) : m_mutex(mutex)
{
    m_nodeId = m_registration.GetId();
    registerNode();
}

// The copy is a node of its own, with a new id and neither the parent nor the observers of the
// source.
SDE_Design::SDE_Design(const SDE_Design& source)
    : SDE_IfcIteratorRoot(source), SDE_IfcNode(source), ifcSDDesignCreate(source), m_mutex(source.m_mutex)
{
    m_nodeId = m_registration.GetId();
    m_setting = source.m_setting;
    m_setUpTransform = source.m_setUpTransform;
    m_note = source.m_note;
    m_producedBy = source.m_producedBy;
    m_propertiesDirty = source.m_propertiesDirty;
    // Cached figures are worth taking only when the source is clean. The pending transform goes
    // with them because it is meant for exactly that stored window; a dirty source leaves a dirty
    // copy, which calculates its own on first use.
    if (m_propertiesDirty == 0) {
        itsSDE_DesignProperties.SetProperties(source.itsSDE_DesignProperties.GetProperties());
        m_staticWindowDirty = source.m_staticWindowDirty;
        m_recalculateStaticWindow = source.m_recalculateStaticWindow;
        m_pendingTransform = source.m_pendingTransform;
    }
    registerNode();
}

SDE_Design::~SDE_Design()
{
    QORGuard guard(modelMutex());
    // Observers are told first, while the id and the registry entry still stand.
    notifyDelete();
    // The id goes back to the pool with the registry entry, so a later node may
    // have it without ever sharing it with this one.
    m_registration.Unregister();
    m_nodeId = kDestroyingNodeId;
    cleanUpRelations();
}

void SDE_Design::registerNode() { m_registration.Register(static_cast<SDE_IfcNode*>(this)); }

unsigned int SDE_Design::GetNumberOfStitches() { return GetProperties().NumberOfStitches; }

SD_DESIGN_PROPERTIES SDE_Design::GetProperties()
{
    if (m_propertiesDirty) {
        m_setUpTransform.SetUseQuickTransform(1);
        updateProperties();
    }
    return itsSDE_DesignProperties.GetProperties();
}

SDE_Design* SDE_Design::FromInterface(ifcSDDesign* design)
{
    if (!design) return nullptr;
    // Asked of the registry, never cast blindly: a facade or a foreign object
    // answers an id whose registered element is not itself.
    SDE_Design* found = SDE_NodeDB::Instance()->getDesignFromNodeID(design->GetNodeId());
    return found && static_cast<ifcSDDesign*>(found) == design ? found : nullptr;
}

// Copies the placement and the two texts, nothing else of the content. 13 means the target is null
// or not a registered element; otherwise the target becomes dirty through SetSetUp.
unsigned char SDE_Design::CopyTo(ifcSDDesign* target)
{
    SDE_Design* design = FromInterface(target);
    if (!design) return 13;
    design->SetSetUp(m_setting, m_setUpTransform);
    design->SetStringNote(m_note);
    design->SetStringProducedBy(m_producedBy);
    return 0;
}

// Climbs until the parent is the top node, then counts the blocks of the design directly below it,
// from 1: the third block in that list gives 3. 0 means the block is not there or no ancestor has
// the top id, which includes asking a design with its own id as the top.
unsigned short SDE_Design::GetColourBlockIndex(unsigned short colourBlockId, unsigned short topNodeId)
{
    QORGuard guard(modelMutex());
    if (!itsParentDesign) return 0;
    if (itsParentDesign->GetNodeId() != topNodeId) return itsParentDesign->GetColourBlockIndex(colourBlockId, topNodeId);
    std::list<unsigned short> blocks;
    GetColourBlocks(blocks);
    unsigned short index = 1;
    for (unsigned short id : blocks) {
        if (id == colourBlockId) return index;
        ++index;
    }
    return 0;
}

void SDE_Design::GetDesigns(SD_ITERATOR_MODE, std::vector<unsigned short>& ids) { ids.push_back(GetNodeId()); }

ifcSDCompositeDesign* SDE_Design::GetOwningDesign() const
{
    return itsParentDesign ? static_cast<SDE_Design*>(itsParentDesign)->GetCompositeDesignIfc() : nullptr;
}

void SDE_Design::Attach(ifcSDDesignObserver* observer)
{
    QORGuard guard(modelMutex());
    addItsIfcSDDesignObserver(observer);
}

void SDE_Design::Detach(ifcSDDesignObserver* observer)
{
    QORGuard guard(modelMutex());
    removeItsIfcSDDesignObserver(observer);
}

void SDE_Design::AttachInternalObserver(SDE_IfcDesignObserver* observer)
{
    QORGuard guard(modelMutex());
    addItsSDE_IfcDesignObserver(observer);
}

void SDE_Design::DetachInternalObserver(SDE_IfcDesignObserver* observer)
{
    QORGuard guard(modelMutex());
    removeItsSDE_IfcDesignObserver(observer);
}

// Erases one entry, the first match; an observer that is not attached is ignored.
void SDE_Design::removeItsIfcSDDesignObserver(ifcSDDesignObserver* o)
{
    auto it = std::find(itsIfcSDDesignObserver.begin(), itsIfcSDDesignObserver.end(), o);
    if (it != itsIfcSDDesignObserver.end()) itsIfcSDDesignObserver.erase(it);
}

void SDE_Design::removeItsSDE_IfcDesignObserver(SDE_IfcDesignObserver* o)
{
    auto it = std::find(itsSDE_IfcDesignObserver.begin(), itsSDE_IfcDesignObserver.end(), o);
    if (it != itsSDE_IfcDesignObserver.end()) itsSDE_IfcDesignObserver.erase(it);
}

// Forgets the pointers without deleting what they point to, and leaves the parent's child list as
// it is.
void SDE_Design::cleanUpRelations()
{
    clearItsIfcSDDesignObserver();
    clearItsSDE_IfcDesignObserver();
    itsParentDesign = nullptr;
}

void SDE_Design::notifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId, SDE_NOTIFICATION_SCOPE const& scope)
{
    // While notifications are held back, the flags are collected and neither the observers nor the
    // parent hear of the change.
    if (m_silenceDepth != 0) {
        m_heldFlags |= flags;
        return;
    }
    {
        QORGuard guard(modelMutex());
        if (scope.Mask & kScopeInternal)
            for (SDE_IfcDesignObserver* o : itsSDE_IfcDesignObserver) o->NotifyPropertyStatusChanged(flags, nodeId);
        if (scope.Mask & kScopePublic)
            for (ifcSDDesignObserver* o : itsIfcSDDesignObserver) o->NotifyPropertyStatusChanged(flags, nodeId);
        m_heldFlags = 0;
    }
    // The parent takes its own lock: holding this design's while it does would order a
    // child's lock before its parent's, against the walks that go down the tree.
    if (itsParentDesign) itsParentDesign->SetPropertiesDirty(flags, nodeId, scope);
}

// The marks are set before anyone is told, so an observer that reads the properties from its
// callback gets them recalculated. Holding back notifications delays the message, not the marks.
void SDE_Design::SetPropertiesDirty(unsigned int flags, unsigned short, SDE_NOTIFICATION_SCOPE const& scope)
{
    unsigned int held = 0;
    itsSDE_DesignProperties.GetFlags(held);
    itsSDE_DesignProperties.SetFlags(held & ~kStaticWindowValid);
    m_propertiesDirty = 1;
    m_staticWindowDirty = true;
    // Observers hear the id of the element they observe, whichever child changed.
    notifyPropertyStatusChanged(flags, GetNodeId(), scope);
}

void SDE_Design::handlePropertyChangeNotifications(SDE_DesignNotificationHandling_T const& handling)
{
    if (handling.Mode == kHoldBackNotifications) {
        // The depth counts nested holds. It stops at its largest value, since wrapping to 0 would
        // end the silence.
        if (m_silenceDepth != 0xFFFFFFFFu) ++m_silenceDepth;
        m_heldFlags = 0;
    } else if (handling.Mode == kReleaseNotifications) {
        if (m_silenceDepth != 0) --m_silenceDepth;
        // With nested holds, an inner release finds the depth still above 0 and its call below
        // merely puts the flags back into the collection. The release that reaches 0 sends them as
        // a single message.
        if (m_propertiesDirty) m_heldFlags |= kEverythingChanged;
        notifyPropertyStatusChanged(m_heldFlags, GetNodeId(), kNotifyAll);
    }
}

void SDE_Design::ColourBlockColourChange()
{
    // A colour alters no measured property, so this design is not marked dirty, though its parent
    // still receives the flag.
    notifyPropertyStatusChanged(kColourBlockColourChanged, GetNodeId(), kNotifyPublic);
}

void SDE_Design::notifyDelete()
{
    QORGuard guard(modelMutex());
    for (SDE_IfcDesignObserver* o : itsSDE_IfcDesignObserver) o->NotifyDelete();
    for (ifcSDDesignObserver* o : itsIfcSDDesignObserver) o->NotifyDelete();
}

ifcSDEmbroideryIterator* SDE_Design::CreateEmbroideryIterator(SD_ITERATOR_MODE mode)
{
    QORGuard guard(modelMutex());
    SDE_EmbroideryIteratorMaker make = SDE_GetIteratorMakers().embroideryIterator;
    if (!make) return nullptr;
    ifcSDDesignObserver* observer = nullptr;
    ifcSDEmbroideryIterator* iterator = make(this, m_mutex, mode, observer);
    // The maker may hand back an observer along with the iterator; attaching it lets it hear of
    // changes to this design.
    if (iterator && observer) Attach(observer);
    return iterator;
}

Rect_T<int> SDE_Design::GetStaticWindow()
{
    Rect_T<int> window;
    if (!GetValidStaticWindow(window)) return Rect_T<int>();
    return window;
}

// Returns false and leaves the window untouched when none is valid, so a caller can tell a missing
// window from an empty one. GetStaticWindow turns that case into a default rectangle.
bool SDE_Design::GetValidStaticWindow(Rect_T<int>& window)
{
    if (m_propertiesDirty) updateProperties();
    unsigned int flags = 0;
    itsSDE_DesignProperties.GetFlags(flags);
    if (!(flags & kStaticWindowValid)) return false;
    itsSDE_DesignProperties.GetStaticWindow(window);
    return true;
}

// Composes so that the step acts on the result of what the transform already holds. With a move by
// 10 held and a scaling by 2 as the step, 5 goes to 30; the other order would give 20.
void SDE_Design::applyAfter(AffineTransform& transform, AffineTransform const& step)
{
    AffineTransform product = step;
    product.Concatenate(transform);
    transform = product;
}

void SDE_Design::SetPosition(Coordinate_T<int> position)
{
    // wrapping: far-flung positions of fuzzed or broken trees stay defined
    if (position != m_setting.Position)
        Translate(SeamioDetail::sub32(position.x, m_setting.Position.x), SeamioDetail::sub32(position.y, m_setting.Position.y));
}

unsigned char SDE_Design::Translate(int dx, int dy)
{
    if (dx == 0 && dy == 0) return 0;
    m_setting.Position.x = SeamioDetail::add32(m_setting.Position.x, dx);
    m_setting.Position.y = SeamioDetail::add32(m_setting.Position.y, dy);
    itsTmpTransform.SetToIdentity();
    itsTmpTransform.Translate(static_cast<float>(dx), static_cast<float>(dy));
    // The move goes into the pending transform but not into the set-up transform: GetTransform
    // adds the position itself, and the move would count twice.
    applyAfter(m_pendingTransform, itsTmpTransform);
    SetPropertiesDirty(kPositionChanged, GetNodeId(), kNotifyPublic);
    return 0;
}

unsigned char SDE_Design::Rotate(short angle)
{
    // Brings the angle into 0 to 359: -90 becomes 270, and 720 becomes 0 and changes nothing.
    short r = static_cast<short>(angle % 360);
    if (r < 0) r = static_cast<short>(r + 360);
    if (r == 0) return 0;
    itsTmpTransform.SetToIdentity();
    itsTmpTransform.Rotate(static_cast<int>(r));
    applyAfter(m_setUpTransform, itsTmpTransform);
    m_setting.Angle = SeamioDetail::add32(m_setting.Angle, r) % 360;
    // Turning two corners of a box does not give the box of the turned design, so the stored
    // window cannot just be moved.
    m_recalculateStaticWindow = true;
    SetPropertiesDirty(kAngleChanged, GetNodeId(), kNotifyPublic);
    return 0;
}

// Length flips y and width flips x, each only for the value 1. Each flip turns the angle round, 30
// into 330, so flipping both brings back 30 with both mirror marks toggled. The result is 1 even
// when nothing was asked for.
int SDE_Design::Mirror(int length, int width)
{
    float sx = 1.0f;
    float sy = 1.0f;
    unsigned int flags = 0;
    if (length == 1) {
        sy = -1.0f;
        m_setting.LengthMirrored = m_setting.LengthMirrored == 0 ? 1 : 0;
        m_setting.Angle = SeamioDetail::sub32(360, m_setting.Angle);
        flags |= kLengthMirrorToggled | kAngleChanged;
    }
    if (width == 1) {
        sx = -1.0f;
        m_setting.WidthMirrored = m_setting.WidthMirrored == 0 ? 1 : 0;
        m_setting.Angle = SeamioDetail::sub32(360, m_setting.Angle);
        flags |= kWidthMirrorToggled | kAngleChanged;
    }
    if (flags != 0) {
        itsTmpTransform.SetToIdentity();
        itsTmpTransform.Scale(sx, sy);
        applyAfter(m_setUpTransform, itsTmpTransform);
        itsTmpTransform.SetToIdentity();
        // The set-up transform works about the design's own origin, but the stored window lies at
        // the design's position, so the same flip is made about that point here.
        itsTmpTransform.Scale(sx, sy, static_cast<float>(m_setting.Position.x), static_cast<float>(m_setting.Position.y));
        applyAfter(m_pendingTransform, itsTmpTransform);
        SetPropertiesDirty(flags, GetNodeId(), kNotifyPublic);
    }
    return 1;
}

// Mirror toggles, so it is called only on a difference. The argument is compared with the stored
// mark as a number: pass 0 or 1.
int SDE_Design::SetMirrorLength(int on)
{
    if (on != m_setting.LengthMirrored) Mirror(1, 0);
    return 0;
}

int SDE_Design::SetMirrorWidth(int on)
{
    if (on != m_setting.WidthMirrored) Mirror(0, 1);
    return 0;
}

unsigned char SDE_Design::Scale(float sx, float sy)
{
    if (FloatingPointUtility::Equal(sx, 1.0f) && FloatingPointUtility::Equal(sy, 1.0f)) return 0;
    itsTmpTransform.SetToIdentity();
    itsTmpTransform.Scale(sx, sy);
    applyAfter(m_setUpTransform, itsTmpTransform);
    // Read back from the accumulated transform, so the stored scales take in the earlier steps and
    // not just this one.
    m_setting.ScaleX = m_setUpTransform.GetTotalScaleX(0);
    m_setting.ScaleY = m_setUpTransform.GetTotalScaleY(0);
    itsTmpTransform.SetToIdentity();
    itsTmpTransform.Scale(sx, sy, static_cast<float>(m_setting.Position.x), static_cast<float>(m_setting.Position.y));
    applyAfter(m_pendingTransform, itsTmpTransform);
    SetPropertiesDirty(kScaleChanged, GetNodeId(), kNotifyPublic);
    return 0;
}

// Tries the factors on top of the present set-up in the scratch transform and leaves the design
// unchanged: 0 when they fit, 4 when they do not. Scale does not test the limits itself, so a
// caller who needs them kept asks here first.
unsigned char SDE_Design::CheckScale(float sx, float sy)
{
    itsTmpTransform.SetToIdentity();
    itsTmpTransform.Scale(sx, sy);
    itsTmpTransform.Concatenate(m_setUpTransform);
    // The totals below are squares, so the limits are squared as well.
    const float least = SD_EMB_SCALE_MIN * SD_EMB_SCALE_MIN;
    const float most = SD_EMB_SCALE_MAX * SD_EMB_SCALE_MAX;
    for (float squared : {itsTmpTransform.GetTotalScaleX(1), itsTmpTransform.GetTotalScaleY(1),
                          itsTmpTransform.GetTotalStretchX(1), itsTmpTransform.GetTotalStretchY(1)})
        if (squared < least || squared > most) return 4;
    return 0;
}

bool SDE_Design::scaleToSizeFactors(int width, int height, float& sx, float& sy)
{
    const Rect_T<int> window = GetProperties().StaticWindow;
    // Widened before subtracting, because the distance between two int edges may not fit an int.
    const long long extentX = static_cast<long long>(window.x2) - window.x1;
    const long long extentY = static_cast<long long>(window.y2) - window.y1;
    if (extentX <= 0 || extentY <= 0 || width <= 0 || height <= 0) return false;
    // A window 200 wide asked to become 300 gives 1.5. Without a positive extent or size there is
    // no factor, and the callers answer 13.
    sx = static_cast<float>(width) / static_cast<float>(extentX);
    sy = static_cast<float>(height) / static_cast<float>(extentY);
    return true;
}

unsigned char SDE_Design::ScaleToSize(int width, int height)
{
    float sx = 1.0f;
    float sy = 1.0f;
    if (!scaleToSizeFactors(width, height, sx, sy)) return 13;
    return Scale(sx, sy);
}

unsigned char SDE_Design::CheckScaleToSize(int width, int height)
{
    float sx = 1.0f;
    float sy = 1.0f;
    if (!scaleToSizeFactors(width, height, sx, sy)) return 13;
    return CheckScale(sx, sy);
}

// Only the first factor is kept. It enters neither transform, so the stored window cannot be moved
// to match and is calculated anew.
void SDE_Design::SetResizeScale(float rx, float)
{
    if (FloatingPointUtility::Equal(rx, m_setting.ResizeScale)) return;
    m_setting.ResizeScale = rx;
    m_recalculateStaticWindow = true;
    SetPropertiesDirty(kResizeScaleChanged, GetNodeId(), kNotifyPublic);
}

void SDE_Design::SetSetUp(SD_DESIGN_SETTING settings, AffineTransform const& transform)
{
    m_setting = settings;
    m_setUpTransform = transform;
    // The stored window belongs to the set-up left behind: moving it by the
    // pending transform would give a wrong window marked valid.
    m_recalculateStaticWindow = true;
    SetPropertiesDirty(kEverythingChanged, GetNodeId(), kNotifyPublic);
}

unsigned char SDE_Design::ResetSetUp()
{
    // Holds back the messages of both changes below until the end of the scope.
    SDE_DesignNotificationSilencer silencer(this);
    AffineTransform identity;
    identity.SetUseQuickTransform(1);
    SetSetUp(SD_DESIGN_SETTING(), identity);
    SetPropertiesDirty(kSetUpReset, GetNodeId(), kNotifyAll);
    return 0;
}

void SDE_Design::GetTransform(AffineTransform& transform)
{
    transform.SetToIdentity();
    transform.Translate(static_cast<float>(m_setting.Position.x), static_cast<float>(m_setting.Position.y));
    // A point goes through the set-up first and is then moved to the position: with scale 2 and
    // position (100, 0), the point (5, 0) lands on (110, 0).
    transform.Concatenate(m_setUpTransform);
}

void SDE_Design::GetAlignWindow(Window_T<float>& window, SD_ALIGNMENT_SIDE side)
{
    const SD_DESIGN_PROPERTIES props = GetProperties();
    const SD_DESIGN_SETTING s = GetSettings();
    // The two sides add up to a number of quarter turns, modulo 4. An odd number swaps width and
    // height, and each turn adds 90 degrees.
    const int e = (static_cast<int>(getShapeAlignmentSide()) + static_cast<int>(side)) & 3;
    window.Width = static_cast<float>(SizeOf(props).x);
    window.Height = static_cast<float>(SizeOf(props).y);
    window.CentreX = static_cast<float>((static_cast<long long>(props.BoundaryWindow.x2) + props.BoundaryWindow.x1) / 2);
    window.CentreY = static_cast<float>((static_cast<long long>(props.BoundaryWindow.y1) + props.BoundaryWindow.y2) / 2);
    int angle = static_cast<std::int16_t>(s.Angle);
    if (e == 1 || e == 3) std::swap(window.Width, window.Height);
    angle += 90 * e;
    // The angle then ends within 0 to 360, with 360 itself left as it is: 300 with one quarter
    // turn is 390 and becomes 30.
    if (s.WidthMirrored != 0) angle += 180;
    while (angle > 360) angle -= 360;
    while (angle < 0) angle += 360;
    window.Angle = static_cast<std::int16_t>(angle);
}

// Moves by the difference of the centres and turns by that of the angles; the target's width and
// height are not used. A turn from 350 to 10 comes out as -340, which Rotate takes as 20.
void SDE_Design::SetAlignWindow(Window_T<float> const& target, SD_ALIGNMENT_SIDE side)
{
    Window_T<float> current;
    GetAlignWindow(current, side);
    const int dx = SeamioDetail::truncToInt32(target.CentreX - current.CentreX);
    const int dy = SeamioDetail::truncToInt32(target.CentreY - current.CentreY);
    const short da = static_cast<short>(target.Angle - current.Angle);
    SDE_DesignNotificationSilencer silencer(this);
    Translate(dx, dy);
    Rotate(da);
}

// The short way to a valid window; false means that a full calculation is needed.
bool SDE_Design::moveStoredStaticWindow()
{
    if (m_recalculateStaticWindow) return false;
    Rect_T<int> window;
    itsSDE_DesignProperties.GetStaticWindow(window);
    Coordinate_T<int> low(window.x1, window.y1);
    Coordinate_T<int> high(window.x2, window.y2);
    // Two opposite corners suffice because the steps collected here are moves, scalings and
    // mirrorings, which keep the box upright. Mirroring swaps the corners, 10 to 30 becoming -10
    // to -30 about 0, hence the sorting below.
    m_pendingTransform.TransformPoint(low);
    m_pendingTransform.TransformPoint(high);
    itsSDE_DesignProperties.SetStaticWindow(Rect_T<int>(std::min(low.x, high.x), std::min(low.y, high.y),
                                                        std::max(low.x, high.x), std::max(low.y, high.y)));
    unsigned int flags = 0;
    itsSDE_DesignProperties.GetFlags(flags);
    itsSDE_DesignProperties.SetFlags(flags | kStaticWindowValid);
    // Emptied because the stored window now contains these steps; kept, they would be applied
    // again next time.
    m_pendingTransform.SetToIdentity();
    return true;
}

void SDE_Design::storeCalculatedStaticWindow(Rect_T<int> const& window)
{
    itsSDE_DesignProperties.SetStaticWindow(window);
    unsigned int flags = 0;
    itsSDE_DesignProperties.GetFlags(flags);
    itsSDE_DesignProperties.SetFlags(flags | kStaticWindowValid);
    // The state is settled before anyone is told. The calculated window already reflects the
    // present placement, so the pending steps are dropped rather than applied.
    m_staticWindowDirty = false;
    m_recalculateStaticWindow = false;
    m_pendingTransform.SetToIdentity();
    notifyPropertyStatusChanged(kStaticWindowCalculated, GetNodeId(), kNotifyAll);
    // Comes after the notification, which reaches the parent as SetPropertiesDirty and may drop
    // its window's valid mark; the parent then gets the new window to work with.
    if (itsParentDesign) itsParentDesign->ChildDesignStaticWindowCalculated(GetNodeId(), window);
}
