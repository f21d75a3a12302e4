/*
 * Presents the iterator's current design as an ordinary design, looking it up again for every
 * forwarded call. Beside the plain forwarding it keeps a user-space transform, a static window
 * computed in that space, and a flag saying whether that window is out of date. SetUserSpace and
 * the calls made through forwardChanging set the flag, CalculateStaticWindow clears it when the
 * user space is not the identity, and GetProperties reads all three. To get a valid window in a
 * transformed space, set the user space, call CalculateStaticWindow, and then GetProperties.
 */
#include "Seamio/DesignIteration/SDE_DI_DesignFacade.h"

#include <algorithm>

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignElements/SDE_DesignProperties.h"
#include "Seamio/DesignIteration/SDE_DesignIterators.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/MathUtil.h"

SDE_DI_DesignFacade::SDE_DI_DesignFacade(RCPtr<SharedMutex> mutex) : SDE_DI_FacadeLink(mutex) {}

SDE_DI_DesignFacade::~SDE_DI_DesignFacade() { cleanUpRelations(); }

// Null fails the cast and is returned unchanged. For a facade the result is the design current at
// this moment; it stays the same design when the iterator later moves.
ifcSDDesign* SDE_DI_DesignFacade::Resolve(ifcSDDesign* design)
{
    auto* facade = dynamic_cast<SDE_DI_DesignFacade*>(design);
    if (!facade) return design;
    return facade->forward(static_cast<ifcSDDesign*>(nullptr), [](ifcSDDesign* presented) { return presented; });
}

SDE_Design* SDE_DI_DesignFacade::current() const
{
    return m_iterator->GetCurrentDesign();
}

// The lambdas receive the design as an ifcSDDesign and use it without a null check, so they rely
// on ForwardToCurrent running them only when current() finds one. Otherwise the caller gets the
// fallback, whose type is also the return type.
template <class Result, class Call>
Result SDE_DI_DesignFacade::forward(Result fallback, Call&& call) const
{
    return ForwardToCurrent(m_mutex, [this] { return current(); }, fallback,
        [&](SDE_Design* design) { return call(static_cast<ifcSDDesign*>(design)); });
}

template <class Call>
void SDE_DI_DesignFacade::forward(Call&& call) const
{
    ForwardToCurrent(m_mutex, [this] { return current(); },
        [&](SDE_Design* design) { call(static_cast<ifcSDDesign*>(design)); });
}

// For calls that can move or reshape the design and so make the cached window stale. With no
// current design the lambda does not run: the result is 1 and the flag keeps its value.
template <class Call>
unsigned char SDE_DI_DesignFacade::forwardChanging(Call&& call)
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDDesign* design) {
        const unsigned char status = call(design);
        // Set whatever the status says, so a call that reports failure also costs a recalculation.
        m_staticWindowDirty = true;
        return status;
    });
}

void SDE_DI_DesignFacade::Attach(ifcSDDesignObserver* observer)
{
    forward([&](ifcSDDesign* d) { d->Attach(observer); });
}

// With an identity user space the design's own window is already in the right space, so the design
// updates it and the facade's copy is not used. The flag then stays set, which makes GetProperties
// pass the design's window through.
void SDE_DI_DesignFacade::CalculateStaticWindow()
{
    forward([&](ifcSDDesign* d) {
        if (m_userSpace.IsIdentity()) {
            d->CalculateStaticWindow();
            return;
        }
        // The flag is cleared only once the area has been written, so GetProperties does not take
        // the old rectangle for a current one.
        d->GetCoveredArea(m_userSpace, m_staticWindow);
        m_staticWindowDirty = false;
    });
}

// Goes through plain forward, so asking does not mark the window out of date; Scale does.
unsigned char SDE_DI_DesignFacade::CheckScale(float x, float y)
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDDesign* d) { return d->CheckScale(x, y); });
}

unsigned char SDE_DI_DesignFacade::CheckScaleToSize(int width, int height)
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDDesign* d) { return d->CheckScaleToSize(width, height); });
}

// The copy is made by the design, so it is no facade: it does not follow the iterator and does not
// carry the user space set here.
ifcSDDesign* SDE_DI_DesignFacade::Clone()
{
    return forward(static_cast<ifcSDDesign*>(nullptr), [](ifcSDDesign* d) { return d->Clone(); });
}

int SDE_DI_DesignFacade::Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const
{
    return forward(0, [&](ifcSDDesign* d) { return d->Contains(nodeId, mode); });
}

// 13 is returned both when this facade has no current design and when the target resolves to null,
// so the caller cannot tell which side was missing.
unsigned char SDE_DI_DesignFacade::CopyTo(ifcSDDesign* other)
{
    return forward(static_cast<unsigned char>(13), [&](ifcSDDesign* d) -> unsigned char {
        // The design elements take their target for an element: a facade target
        // is the design it presents, and one presenting nothing is refused.
        ifcSDDesign* target = Resolve(other);
        return target ? d->CopyTo(target) : 13;
    });
}

ifcSDEmbroideryIterator* SDE_DI_DesignFacade::CreateEmbroideryIterator(SD_ITERATOR_MODE mode)
{
    return forward(static_cast<ifcSDEmbroideryIterator*>(nullptr),
        [&](ifcSDDesign* d) { return d->CreateEmbroideryIterator(mode); });
}

ifcSDEmbroideryIterator* SDE_DI_DesignFacade::CreateEmbroideryIteratorFor(unsigned short nodeId, SD_ITERATOR_MODE mode)
{
    return forward(static_cast<ifcSDEmbroideryIterator*>(nullptr),
        [&](ifcSDDesign* d) { return d->CreateEmbroideryIteratorFor(nodeId, mode); });
}

ifcSDEmbroideryIterator* SDE_DI_DesignFacade::CreateEmbroideryIteratorSetAt(unsigned short nodeId, SD_ITERATOR_MODE mode)
{
    return forward(static_cast<ifcSDEmbroideryIterator*>(nullptr),
        [&](ifcSDDesign* d) { return d->CreateEmbroideryIteratorSetAt(nodeId, mode); });
}

ifcSDDesignMemento* SDE_DI_DesignFacade::CreateMemento()
{
    return forward(static_cast<ifcSDDesignMemento*>(nullptr), [](ifcSDDesign* d) { return d->CreateMemento(); });
}

void SDE_DI_DesignFacade::Detach(ifcSDDesignObserver* observer)
{
    forward([&](ifcSDDesign* d) { d->Detach(observer); });
}

short SDE_DI_DesignFacade::GetAngle() const
{
    return forward(static_cast<short>(0), [](ifcSDDesign* d) { return d->GetAngle(); });
}

// The design's own view serves only as a test. What is returned is the iterator's composite
// facade, which follows the iterator: once it moves to a design that is not composite, calls on
// the same pointer give their fallbacks. The normal and pattern views below work the same way.
ifcSDCompositeDesign* SDE_DI_DesignFacade::GetCompositeDesignIfc()
{
    return forward(static_cast<ifcSDCompositeDesign*>(nullptr), [this](ifcSDDesign* d) -> ifcSDCompositeDesign* {
        return d->GetCompositeDesignIfc() ? m_iterator->getItsSDE_DI_CompositeDesignFacade() : nullptr;
    });
}

void SDE_DI_DesignFacade::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    forward([&](ifcSDDesign* d) { d->GetCoveredArea(transform, area); });
}

unsigned short SDE_DI_DesignFacade::GetNodeId()
{
    return forward(static_cast<unsigned short>(0), [](ifcSDDesign* d) { return d->GetNodeId(); });
}

ifcSDNormalDesign* SDE_DI_DesignFacade::GetNormalDesignIfc()
{
    return forward(static_cast<ifcSDNormalDesign*>(nullptr), [this](ifcSDDesign* d) -> ifcSDNormalDesign* {
        return d->GetNormalDesignIfc() ? m_iterator->getItsSDE_DI_NormalDesignFacade() : nullptr;
    });
}

ifcSDPatternDesign* SDE_DI_DesignFacade::GetPatternDesignIfc()
{
    return forward(static_cast<ifcSDPatternDesign*>(nullptr), [this](ifcSDDesign* d) -> ifcSDPatternDesign* {
        return d->GetPatternDesignIfc() ? m_iterator->getItsSDE_DI_PatternDesignFacade() : nullptr;
    });
}

Coordinate_T<int> SDE_DI_DesignFacade::GetPosition()
{
    return forward(Coordinate_T<int>(), [](ifcSDDesign* d) { return d->GetPosition(); });
}

// Works on a local copy of the properties, so the transforms do not touch the design. With no
// current design a default-constructed set is returned without any transform.
SD_DESIGN_PROPERTIES SDE_DI_DesignFacade::GetProperties()
{
    return forward(SD_DESIGN_PROPERTIES(), [this](ifcSDDesign* d) {
        SD_DESIGN_PROPERTIES p = d->GetProperties();
        for (Coordinate_T<int>& corner : p.boundary.corner) m_userSpace.TransformPoint(corner);
        // Must come after the corners have been transformed. Turning a 10 by 10 square by 45
        // degrees needs a window about 14 wide, which could not be read off the old window.
        p.BoundaryWindow = WindowAround(p.boundary);
        // There are three cases. An up-to-date cached window replaces the design's; a stale one in
        // a transformed space is reported as empty and not valid; a stale one with an identity
        // user space leaves the design's own window and flag as they came.
        if (!m_staticWindowDirty) {
            p.StaticWindow = m_staticWindow;
            p.flags |= kStaticWindowValid;
        } else if (!m_userSpace.IsIdentity()) {
            // The design's window is not in user space, so it is blanked rather than passed on
            // where it could be misread.
            p.StaticWindow.SetBounds(0, 0, 0, 0);
            p.flags &= ~kStaticWindowValid;
        }
        m_userSpace.TransformPoint(StartPositionOf(p));
        m_userSpace.TransformPoint(EndPositionOf(p));
        // The length is treated as a vector along x, transformed, and measured again. If the user
        // space doubles both axes, 1000 becomes (2000, 0) and the result is 2000; a pure rotation
        // by 90 degrees gives (0, 1000) and leaves it at 1000. With unequal scales only the effect
        // on the x direction counts.
        Coordinate_T<int> length(static_cast<int>(p.TheoreticalThreadLength), 0);
        m_userSpace.TransformVector(length);
        float distance = 0.0f;
        MathUtil::Distance(static_cast<float>(length.x), static_cast<float>(length.y), distance);
        p.TheoreticalThreadLength = static_cast<std::uint32_t>(FloatingPointUtility::ToInt32(distance));
        return p;
    });
}

float SDE_DI_DesignFacade::GetResizeScale() const
{
    return forward(0.0f, [](ifcSDDesign* d) { return d->GetResizeScale(); });
}

SD_DESIGN_SETTING SDE_DI_DesignFacade::GetSettings()
{
    return forward(SD_DESIGN_SETTING(), [](ifcSDDesign* d) { return d->GetSettings(); });
}

Rect_T<int> SDE_DI_DesignFacade::GetStaticWindow()
{
    return forward(kNoArea, [](ifcSDDesign* d) { return d->GetStaticWindow(); });
}

void SDE_DI_DesignFacade::GetStringNote(std::vector<unsigned short>& note) const
{
    forward([&](ifcSDDesign* d) { d->GetStringNote(note); });
}

void SDE_DI_DesignFacade::GetStringProducedBy(std::vector<unsigned short>& producedBy) const
{
    forward([&](ifcSDDesign* d) { d->GetStringProducedBy(producedBy); });
}

void SDE_DI_DesignFacade::GetTransform(AffineTransform& transform)
{
    forward([&](ifcSDDesign* d) { d->GetTransform(transform); });
}

unsigned char SDE_DI_DesignFacade::GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDDesign* d) { return d->GetUserOptionsContainer(options); });
}

int SDE_DI_DesignFacade::Mirror(int length, int width)
{
    return forward(0, [&](ifcSDDesign* d) { return d->Mirror(length, width); });
}

int SDE_DI_DesignFacade::MirrorLength()
{
    return forward(0, [](ifcSDDesign* d) { return d->MirrorLength(); });
}

int SDE_DI_DesignFacade::MirrorWidth()
{
    return forward(0, [](ifcSDDesign* d) { return d->MirrorWidth(); });
}

// This and the other calls through forwardChanging leave the cached window unusable until
// CalculateStaticWindow runs again.
unsigned char SDE_DI_DesignFacade::ResetSetUp()
{
    return forwardChanging([](ifcSDDesign* d) { return d->ResetSetUp(); });
}

unsigned char SDE_DI_DesignFacade::Rotate(short angle)
{
    return forwardChanging([&](ifcSDDesign* d) { return d->Rotate(angle); });
}

unsigned char SDE_DI_DesignFacade::Scale(float x, float y)
{
    return forwardChanging([&](ifcSDDesign* d) { return d->Scale(x, y); });
}

unsigned char SDE_DI_DesignFacade::ScaleToSize(int width, int height)
{
    return forwardChanging([&](ifcSDDesign* d) { return d->ScaleToSize(width, height); });
}

int SDE_DI_DesignFacade::SetMemento(ifcSDDesignMemento const* memento)
{
    return forward(0, [&](ifcSDDesign* d) { return d->SetMemento(memento); });
}

int SDE_DI_DesignFacade::SetMirrorLength(int on)
{
    return forward(0, [&](ifcSDDesign* d) { return d->SetMirrorLength(on); });
}

int SDE_DI_DesignFacade::SetMirrorWidth(int on)
{
    return forward(0, [&](ifcSDDesign* d) { return d->SetMirrorWidth(on); });
}

void SDE_DI_DesignFacade::SetPosition(Coordinate_T<int> position)
{
    forward([&](ifcSDDesign* d) { d->SetPosition(position); });
}

void SDE_DI_DesignFacade::SetResizeScale(float x, float y)
{
    forward([&](ifcSDDesign* d) { d->SetResizeScale(x, y); });
}

void SDE_DI_DesignFacade::SetSetUp(SD_DESIGN_SETTING settings, AffineTransform const& transform)
{
    forward([&](ifcSDDesign* d) { d->SetSetUp(settings, transform); });
}

unsigned char SDE_DI_DesignFacade::SetUserOptions(SD_DESIGN_OPTIONS const& options, int nodeId)
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDDesign* d) { return d->SetUserOptions(options, nodeId); });
}

unsigned char SDE_DI_DesignFacade::SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDDesign* d) { return d->SetUserOptionsContainer(options); });
}

unsigned char SDE_DI_DesignFacade::Translate(int dx, int dy)
{
    return forwardChanging([&](ifcSDDesign* d) { return d->Translate(dx, dy); });
}

// Changes only the facade's own state, so it needs no current design. The cached window was
// computed for the previous transform and is marked stale, but it is not recalculated here.
void SDE_DI_DesignFacade::SetUserSpace(AffineTransform const& userSpace)
{
    m_userSpace = userSpace;
    m_staticWindowDirty = true;
}
