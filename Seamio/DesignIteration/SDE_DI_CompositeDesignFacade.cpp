/*
 * Passes composite-design calls on to the composite view of whatever design the linked iterator
 * stands on when the call comes in. A method wraps its work in a lambda and gives it to forward,
 * which hands ForwardToCurrent the shared mutex, currentComposite as the lookup, and the value to
 * return when there is no composite. Arguments that may themselves be facades are first turned
 * into the objects they present through Resolve. The facade keeps no copy of the design, so two
 * calls in a row can reach different composites if the iterator moves between them.
 */
#include "Seamio/DesignIteration/SDE_DI_CompositeDesignFacade.h"

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignIteration/SDE_DI_DesignFacade.h"
#include "Seamio/DesignIteration/SDE_DesignIterators.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"

// Null has two causes that look the same to callers: the iterator stands on no design, or its
// design offers no composite view.
ifcSDCompositeDesign* SDE_DI_CompositeDesignFacade::currentComposite() const
{
    SDE_Design* design = m_iterator->GetCurrentDesign();
    return design ? design->GetCompositeDesignIfc() : nullptr;
}

// The fallback also fixes the return type, because Result is deduced from it. That is why callers
// write static_cast<unsigned char>(1) or a typed null pointer: a bare 1 would deduce int, and a
// bare nullptr could not carry the pointer the call returns.
template <class Result, class Call>
Result SDE_DI_CompositeDesignFacade::forward(Result fallback, Call&& call) const
{
    return ForwardToCurrent(m_mutex, [this] { return currentComposite(); }, fallback, call);
}

// Picked when a single argument is passed. There is no fallback here, so a caller is not told when
// no composite was current and the call had no effect.
template <class Call>
void SDE_DI_CompositeDesignFacade::forward(Call&& call) const
{
    ForwardToCurrent(m_mutex, [this] { return currentComposite(); }, call);
}

// A null argument fails the cast and comes back as null. So a null result means either that null
// was passed or that a facade was passed which presents no composite; Concatenate has to tell
// these two apart.
ifcSDCompositeDesign* SDE_DI_CompositeDesignFacade::Resolve(ifcSDCompositeDesign* composite)
{
    auto* facade = dynamic_cast<SDE_DI_CompositeDesignFacade*>(composite);
    if (!facade) return composite;
    return facade->forward(static_cast<ifcSDCompositeDesign*>(nullptr), [](ifcSDCompositeDesign* c) { return c; });
}

int SDE_DI_CompositeDesignFacade::AddChildDesign(ifcSDDesign* child)
{
    return forward(0, [&](ifcSDCompositeDesign* c) {
        // The composite gets the design itself, not the facade, whose meaning would change as its
        // iterator moves. A null child, or a facade with no current design, gives 0 and the
        // composite is not called.
        ifcSDDesign* design = SDE_DI_DesignFacade::Resolve(child);
        return design ? c->AddChildDesign(design) : 0;
    });
}

void SDE_DI_CompositeDesignFacade::AlignToShape()
{
    forward([](ifcSDCompositeDesign* c) { c->AlignToShape(); });
}

int SDE_DI_CompositeDesignFacade::Concatenate(ifcSDCompositeDesign* other, ifcSDEditSelection* selection)
{
    return forward(0, [&](ifcSDCompositeDesign* c) {
        // A refused null source is reported by the composite itself.
        ifcSDCompositeDesign* source = other ? Resolve(other) : nullptr;
        // Only a facade that presents no composite gets here, with other set and source null.
        // Without this check the composite would see the same null as when the caller passed none.
        if (other && !source) return 0;
        return c->Concatenate(source, selection);
    });
}

int SDE_DI_CompositeDesignFacade::Contains(unsigned short nodeId) const
{
    return forward(0, [&](ifcSDCompositeDesign* c) { return c->Contains(nodeId); });
}

void SDE_DI_CompositeDesignFacade::CreateBasting(ifcSDEmbroideryShape const* shape, AffineTransform const& transform,
    unsigned int index)
{
    forward([&](ifcSDCompositeDesign* c) { c->CreateBasting(shape, transform, index); });
}

ifcSDEditSelection* SDE_DI_CompositeDesignFacade::CreateEditSelection(SD_ITERATOR_MODE mode)
{
    return forward(static_cast<ifcSDEditSelection*>(nullptr), [&](ifcSDCompositeDesign* c) { return c->CreateEditSelection(mode); });
}

void SDE_DI_CompositeDesignFacade::DeleteBasting()
{
    forward([](ifcSDCompositeDesign* c) { c->DeleteBasting(); });
}

void SDE_DI_CompositeDesignFacade::DeleteBasting(unsigned int index)
{
    forward([&](ifcSDCompositeDesign* c) { c->DeleteBasting(index); });
}

int SDE_DI_CompositeDesignFacade::DeleteChildDesign(unsigned short nodeId)
{
    return forward(0, [&](ifcSDCompositeDesign* c) { return c->DeleteChildDesign(nodeId); });
}

int SDE_DI_CompositeDesignFacade::DeleteChildDesigns(std::list<unsigned short>& nodeIds)
{
    return forward(0, [&](ifcSDCompositeDesign* c) { return c->DeleteChildDesigns(nodeIds); });
}

// The pointer is what the composite returns, not a facade, so it does not follow the iterator
// afterwards.
ifcSDDesign* SDE_DI_CompositeDesignFacade::DetachChildDesign(unsigned short nodeId)
{
    return forward(static_cast<ifcSDDesign*>(nullptr), [&](ifcSDCompositeDesign* c) { return c->DetachChildDesign(nodeId); });
}

// With no current composite the buffer is left as it was, and nothing tells the caller so. Fill it
// beforehand if its contents are read regardless.
void SDE_DI_CompositeDesignFacade::GetChildNodes(unsigned short* nodes, unsigned int capacity)
{
    forward([&](ifcSDCompositeDesign* c) { c->GetChildNodes(nodes, capacity); });
}

void SDE_DI_CompositeDesignFacade::GetChildNodes(std::list<unsigned short>& nodes)
{
    forward([&](ifcSDCompositeDesign* c) { c->GetChildNodes(nodes); });
}

void SDE_DI_CompositeDesignFacade::GetChildNodesIf(std::list<unsigned short>& nodes, DesignPredicate predicate)
{
    forward([&](ifcSDCompositeDesign* c) { c->GetChildNodesIf(nodes, predicate); });
}

unsigned int SDE_DI_CompositeDesignFacade::GetNumChildren()
{
    return forward(0u, [](ifcSDCompositeDesign* c) { return c->GetNumChildren(); });
}

unsigned int SDE_DI_CompositeDesignFacade::GetNumDesigns()
{
    return forward(0u, [](ifcSDCompositeDesign* c) { return c->GetNumDesigns(); });
}

unsigned int SDE_DI_CompositeDesignFacade::GetNumInTree()
{
    return forward(0u, [](ifcSDCompositeDesign* c) { return c->GetNumInTree(); });
}

// A result of 1 can come from the fallback, in which case shape has not been written. The same
// holds for the other getters here that fill a reference and return a status.
unsigned char SDE_DI_CompositeDesignFacade::GetShape(SD_SHAPE& shape) const
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDCompositeDesign* c) { return c->GetShape(shape); });
}

unsigned char SDE_DI_CompositeDesignFacade::GetShape(ifcSDEmbroideryShape*& shape) const
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDCompositeDesign* c) { return c->GetShape(shape); });
}

unsigned char SDE_DI_CompositeDesignFacade::GetShapeAlignment(SD_ALIGNMENT_WIDTH& alignment) const
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDCompositeDesign* c) { return c->GetShapeAlignment(alignment); });
}

unsigned char SDE_DI_CompositeDesignFacade::GetShapeGap(int& gap) const
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDCompositeDesign* c) { return c->GetShapeGap(gap); });
}

ifcSDTextDesign* SDE_DI_CompositeDesignFacade::GetTextDesignIfc()
{
    return forward(static_cast<ifcSDTextDesign*>(nullptr), [](ifcSDCompositeDesign* c) { return c->GetTextDesignIfc(); });
}

// When no composite is current this returns 0 and leaves isComposite unchanged, so check the
// result before reading the flag.
int SDE_DI_CompositeDesignFacade::IsCompositeDesign(unsigned short nodeId, int& isComposite)
{
    return forward(0, [&](ifcSDCompositeDesign* c) { return c->IsCompositeDesign(nodeId, isComposite); });
}

int SDE_DI_CompositeDesignFacade::IsShapeSizeSufficient()
{
    return forward(0, [](ifcSDCompositeDesign* c) { return c->IsShapeSizeSufficient(); });
}

unsigned char SDE_DI_CompositeDesignFacade::SetShape(SD_SHAPE const& shape)
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDCompositeDesign* c) { return c->SetShape(shape); });
}

unsigned char SDE_DI_CompositeDesignFacade::SetShape(ifcSDEmbroideryShape const* shape)
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDCompositeDesign* c) { return c->SetShape(shape); });
}

unsigned char SDE_DI_CompositeDesignFacade::SetShapeAlignment(SD_ALIGNMENT_WIDTH const& alignment)
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDCompositeDesign* c) { return c->SetShapeAlignment(alignment); });
}

unsigned char SDE_DI_CompositeDesignFacade::SetShapeGap(int gap)
{
    return forward(static_cast<unsigned char>(1), [&](ifcSDCompositeDesign* c) { return c->SetShapeGap(gap); });
}

// Uses GetCurrentDesign as the lookup instead of currentComposite, so a design without a composite
// view is still asked. For such a design the one-argument Contains returns 0, while this one
// returns the design's own answer.
int SDE_DI_CompositeDesignFacade::Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const
{
    return ForwardToCurrent(m_mutex, [this] { return m_iterator->GetCurrentDesign(); }, 0,
        [&](SDE_Design* design) { return static_cast<ifcSDDesign*>(design)->Contains(nodeId, mode); });
}
