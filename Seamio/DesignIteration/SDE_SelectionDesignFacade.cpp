#include "Seamio/DesignIteration/SDE_SelectionDesignFacade.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_DesignNotificationSilencer.h"
#include "Seamio/DesignElements/SDE_IfcColourBlock.h"
#include "Seamio/DesignIteration/SDE_ColourBlockIteratorSelection.h"
#include "Seamio/DesignIteration/SDE_Selection.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Services/FloatingPointUtility.h"

namespace {
const Rect_T<int> kEmptyUnion(INT_MAX, INT_MAX, INT_MIN, INT_MIN);

void widen(Rect_T<int>& u, Rect_T<int> const& r)
{
    u.x1 = std::min(u.x1, r.x1);
    u.y1 = std::min(u.y1, r.y1);
    u.x2 = std::max(u.x2, r.x2);
    u.y2 = std::max(u.y2, r.y2);
}
} // namespace

SDE_SelectionDesignFacade::SDE_SelectionDesignFacade(RCPtr<SharedMutex> mutex) : SDE_Design(mutex) {}

SDE_SelectionDesignFacade::~SDE_SelectionDesignFacade() { itsSDE_Selection = nullptr; }

unsigned int SDE_SelectionDesignFacade::count() const { return itsSDE_Selection ? itsSDE_Selection->GetNumSelected() : 0; }

SDE_Design* SDE_SelectionDesignFacade::selected(unsigned int index) const
{
    return itsSDE_Selection ? itsSDE_Selection->GetDesignAt(index) : nullptr;
}

unsigned char SDE_SelectionDesignFacade::CheckScale(float sx, float sy)
{
    for (unsigned int i = 1, n = count(); i <= n; ++i)
        if (SDE_Design* design = selected(i); design && design->CheckScale(sx, sy) != 0) return 4;
    return 0;
}

SDE_IfcColourBlockIterator* SDE_SelectionDesignFacade::CreateColourBlockIterator()
{
    return new SDE_ColourBlockIteratorSelection(itsSDE_Selection, m_mutex);
}

SDE_IfcDesignIterator* SDE_SelectionDesignFacade::CreateDesignIterator(SD_ITERATOR_MODE mode)
{
    return itsSDE_Selection ? itsSDE_Selection->CreateDesignIterator(mode) : nullptr;
}

ifcSDEmbroideryIterator* SDE_SelectionDesignFacade::CreateEmbroideryIterator(SD_ITERATOR_MODE mode)
{
    return itsSDE_Selection ? itsSDE_Selection->CreateEmbroideryIterator(mode) : nullptr;
}

ifcSDEmbroideryIterator* SDE_SelectionDesignFacade::CreateEmbroideryIteratorFor(unsigned short nodeId, SD_ITERATOR_MODE mode)
{
    return nodeId == GetNodeId() ? CreateEmbroideryIterator(mode) : nullptr;
}

ifcSDEmbroideryIterator* SDE_SelectionDesignFacade::CreateEmbroideryIteratorSetAt(unsigned short nodeId, SD_ITERATOR_MODE mode)
{
    if (nodeId == GetNodeId()) return nullptr;
    for (unsigned int i = 1, n = count(); i <= n; ++i) {
        SDE_Design* design = selected(i);
        if (!design) continue;
        if (design->GetNodeId() != nodeId) {
            if (ifcSDEmbroideryIterator* found = design->CreateEmbroideryIteratorSetAt(nodeId, mode)) return found;
            continue;
        }
        ifcSDEmbroideryIterator* iterator = CreateEmbroideryIterator(mode);
        if (!iterator) return nullptr;
        iterator->FirstDesign(SD_DIRECTION_FORWARD);
        while (!iterator->IsDoneDesign(SD_DIRECTION_FORWARD)) {
            ifcSDDesign* current = iterator->GetCurrentDesign();
            if (!current) {
                delete iterator;
                return nullptr;
            }
            if (current->GetNodeId() == nodeId) break;
            iterator->NextDesign(SD_DIRECTION_FORWARD);
        }
        return iterator;
    }
    return nullptr;
}

int SDE_SelectionDesignFacade::Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const
{
    const unsigned int n = count();
    if (mode == SD_ITERATOR_MODE_FLAT || mode == SD_ITERATOR_MODE_DEEP) {
        for (unsigned int i = 1; i <= n; ++i)
            if (SDE_Design* design = selected(i); design && design->Contains(nodeId, mode)) return 1;
        return 0;
    }
    if (mode == SD_ITERATOR_MODE_SINGLE) {
        for (unsigned int i = 1; i <= n; ++i)
            if (SDE_IfcColourBlock* block = itsSDE_Selection->GetColourBlockAt(static_cast<int>(i));
                block && block->GetNodeId() == nodeId)
                return 1;
    }
    return 0;
}

bool SDE_SelectionDesignFacade::IsEmpty()
{
    for (unsigned int i = 1, n = count(); i <= n; ++i)
        if (SDE_Design* design = selected(i); design && !design->IsEmpty()) return false;
    return true;
}

unsigned char SDE_SelectionDesignFacade::SetUserOptions(SD_DESIGN_OPTIONS const& options, int value)
{
    for (unsigned int i = 1, n = count(); i <= n; ++i)
        if (SDE_Design* design = selected(i)) design->SetUserOptions(options, value);
    return 0;
}

unsigned char SDE_SelectionDesignFacade::SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    for (unsigned int i = 1, n = count(); i <= n; ++i)
        if (SDE_Design* design = selected(i)) design->SetUserOptionsContainer(options);
    return 0;
}

unsigned char SDE_SelectionDesignFacade::GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    for (unsigned int i = 1, n = count(); i <= n; ++i)
        if (SDE_Design* design = selected(i)) design->GetUserOptionsContainer(options);
    return 0;
}

// Frame transforms.

// The parent's notices are held back for the whole of a frame operation, the
// frame's own step included: the selection, told once at the end, takes its
// frame from the designs where they now are.
namespace {
class ParentSilencer {
public:
    explicit ParentSilencer(SDE_Selection* selection)
    {
        if (SDE_CompositeDesign* parent = selection ? selection->getItsSDE_CompositeDesign() : nullptr) m_silencer.emplace(parent);
    }

private:
    std::optional<SDE_DesignNotificationSilencer> m_silencer;
};
} // namespace

template <class Step>
void SDE_SelectionDesignFacade::placeSelected(AffineTransform const& aboutFrame, Step step)
{
    for (unsigned int i = 1, n = count(); i <= n; ++i) {
        SDE_Design* design = selected(i);
        if (!design) continue;
        SDE_DesignNotificationSilencer silencer(design);
        step(design);
        Coordinate_T<int> position = design->GetPosition();
        aboutFrame.TransformPoint(position);
        design->SetPosition(position);
    }
}

unsigned char SDE_SelectionDesignFacade::Translate(int dx, int dy)
{
    if (dx == 0 && dy == 0) return 0;
    ParentSilencer silencer(itsSDE_Selection);
    for (unsigned int i = 1, n = count(); i <= n; ++i)
        if (SDE_Design* design = selected(i)) design->Translate(dx, dy);
    return SDE_Design::Translate(dx, dy);
}

unsigned char SDE_SelectionDesignFacade::Scale(float sx, float sy)
{
    if (FloatingPointUtility::Equal(sx, 1.0f) && FloatingPointUtility::Equal(sy, 1.0f)) return 0;
    const Coordinate_T<int> c = GetPosition();
    AffineTransform aboutFrame;
    aboutFrame.Scale(sx, sy, static_cast<float>(c.x), static_cast<float>(c.y));
    ParentSilencer silencer(itsSDE_Selection);
    placeSelected(aboutFrame, [&](SDE_Design* design) { design->Scale(sx, sy); });
    SDE_Design::Scale(sx, sy);
    return 0;
}

unsigned char SDE_SelectionDesignFacade::Rotate(short angle)
{
    if (angle == 0) return 0;
    const Coordinate_T<int> c = GetPosition();
    AffineTransform aboutFrame;
    aboutFrame.Rotate(static_cast<int>(angle), static_cast<float>(c.x), static_cast<float>(c.y));
    ParentSilencer silencer(itsSDE_Selection);
    placeSelected(aboutFrame, [&](SDE_Design* design) { design->Rotate(angle); });
    SDE_Design::Rotate(angle);
    return 0;
}

int SDE_SelectionDesignFacade::Mirror(int length, int width)
{
    if (length != 1 && width != 1) return 1;
    const Coordinate_T<int> c = GetPosition();
    AffineTransform aboutFrame;
    aboutFrame.Scale(width == 1 ? -1.0f : 1.0f, length == 1 ? -1.0f : 1.0f, static_cast<float>(c.x), static_cast<float>(c.y));
    ParentSilencer silencer(itsSDE_Selection);
    placeSelected(aboutFrame, [&](SDE_Design* design) { design->Mirror(length, width); });
    SDE_Design::Mirror(length, width);
    return 1;
}

void SDE_SelectionDesignFacade::SetPosition(Coordinate_T<int> position)
{
    const Coordinate_T<int> here = GetPosition();
    const int dx = static_cast<int>(static_cast<unsigned int>(position.x) - static_cast<unsigned int>(here.x));
    const int dy = static_cast<int>(static_cast<unsigned int>(position.y) - static_cast<unsigned int>(here.y));
    ParentSilencer silencer(itsSDE_Selection);
    for (unsigned int i = 1, n = count(); i <= n; ++i)
        if (SDE_Design* design = selected(i)) {
            Coordinate_T<int> p = design->GetPosition();
            p.set(static_cast<int>(static_cast<unsigned int>(p.x) + static_cast<unsigned int>(dx)),
                  static_cast<int>(static_cast<unsigned int>(p.y) + static_cast<unsigned int>(dy)));
            design->SetPosition(p);
        }
    // the frame alone: the designs have moved already
    SDE_Design::Translate(dx, dy);
}

// Properties.

void SDE_SelectionDesignFacade::SetPropertiesDirty(unsigned int, unsigned short, SDE_NOTIFICATION_SCOPE const&)
{
    m_propertiesDirty = 1;
    m_staticWindowDirty = true;
}

void SDE_SelectionDesignFacade::updateProperties()
{
    const unsigned int n = count();
    SD_DESIGN_PROPERTIES r{};
    if (n != 0) {
        const bool blocks = itsSDE_Selection->GetMode() == SD_ITERATOR_MODE_SINGLE;
        for (unsigned int i = 1; i <= n; ++i) {
            std::optional<SD_DESIGN_PROPERTIES> p;
            if (blocks) {
                if (SDE_IfcColourBlock* block = itsSDE_Selection->GetColourBlockAt(static_cast<int>(i)))
                    p = block->GetProperties();
            } else if (SDE_Design* design = selected(i)) {
                p = design->GetProperties();
                if (i == 1) p->NumberOfComposites = design->GetCompositeDesignIfc() ? 1 : 0;
            }
            if (!p) continue;
            if (i == 1)
                itsSDE_DesignProperties.SetProperties(*p);
            else
                itsSDE_DesignProperties.MergeProperties(*p);
        }
        r = itsSDE_DesignProperties.GetProperties();
        SizeOf(r) = Coordinate_T<int>();
        r.boundary = SD_DESIGN_BOUNDARY();
    }
    itsSDE_DesignProperties.SetProperties(r);
    m_propertiesDirty = 0;
}

void SDE_SelectionDesignFacade::CalculateStaticWindow()
{
    const unsigned int n = count();
    if (n == 0) return;
    Rect_T<int> u = kEmptyUnion;
    for (unsigned int i = 1; i <= n; ++i) {
        SDE_Design* design = selected(i);
        if (!design) continue;
        design->CalculateStaticWindow();
        widen(u, design->GetProperties().StaticWindow);
    }
    SD_DESIGN_PROPERTIES p = GetProperties();
    p.StaticWindow = u;
    p.flags |= kStaticWindowValid;
    itsSDE_DesignProperties.SetProperties(p);
    m_staticWindowDirty = false;
    notifyPropertyStatusChanged(kStaticWindowCalculated, GetNodeId(), kNotifyPublic);
}

void SDE_SelectionDesignFacade::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    const unsigned int n = count();
    if (n == 0) return;
    Rect_T<int> u = kEmptyUnion;
    Rect_T<int> r{};
    for (unsigned int i = 1; i <= n; ++i)
        if (SDE_Design* design = selected(i)) {
            design->GetCoveredArea(transform, r);
            widen(u, r);
        }
    area = u;
}
