#include "Seamio/DesignElements/SDE_Design.h"

#include <algorithm>

#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_IteratorMakers.h"
#include "Seamio/Interfaces/ifcSDDesignObserver.h"
#include "Seamio/Shapes/SDE_IfcDesignObserver.h"

SDE_Design::SDE_Design(RCPtr<SharedMutex> mutex) : m_mutex(mutex)
{
    m_nodeId = m_registration.GetId();
    registerNode();
}

SDE_Design::SDE_Design(const SDE_Design& source)
    : SDE_IfcIteratorRoot(source), SDE_IfcNode(source), ifcSDDesignCreate(source), m_mutex(source.m_mutex)
{
    m_nodeId = m_registration.GetId();
    m_setting = source.m_setting;
    m_setUpTransform = source.m_setUpTransform;
    m_note = source.m_note;
    m_producedBy = source.m_producedBy;
    m_propertiesDirty = source.m_propertiesDirty;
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

unsigned char SDE_Design::CopyTo(ifcSDDesign* target)
{
    SDE_Design* design = FromInterface(target);
    if (!design) return 13;
    design->SetSetUp(m_setting, m_setUpTransform);
    design->SetStringNote(m_note);
    design->SetStringProducedBy(m_producedBy);
    return 0;
}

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

void SDE_Design::cleanUpRelations()
{
    clearItsIfcSDDesignObserver();
    clearItsSDE_IfcDesignObserver();
    itsParentDesign = nullptr;
}

void SDE_Design::notifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId, SDE_NOTIFICATION_SCOPE const& scope)
{
    if (m_silenceDepth != 0) {
        m_heldFlags |= flags;
        return;
    }
    QORGuard guard(modelMutex());
    if (scope.Mask & kScopeInternal)
        for (SDE_IfcDesignObserver* o : itsSDE_IfcDesignObserver) o->NotifyPropertyStatusChanged(flags, nodeId);
    if (scope.Mask & kScopePublic)
        for (ifcSDDesignObserver* o : itsIfcSDDesignObserver) o->NotifyPropertyStatusChanged(flags, nodeId);
    if (itsParentDesign) itsParentDesign->SetPropertiesDirty(flags, nodeId, scope);
    m_heldFlags = 0;
}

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
        if (m_silenceDepth != 0xFFFFFFFFu) ++m_silenceDepth;
        m_heldFlags = 0;
    } else if (handling.Mode == kReleaseNotifications) {
        if (m_silenceDepth != 0) --m_silenceDepth;
        if (m_propertiesDirty) m_heldFlags |= kEverythingChanged;
        notifyPropertyStatusChanged(m_heldFlags, GetNodeId(), kNotifyAll);
    }
}

void SDE_Design::ColourBlockColourChange()
{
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
    if (iterator && observer) Attach(observer);
    return iterator;
}
