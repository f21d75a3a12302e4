#pragma once
// The abstract base of every design element: node id, set-up, properties,
// observers with the change notification that climbs to the parent, texts, and
// the model's shared mutex.
#include <list>
#include <vector>

#include "Seamio/DesignElements/SDE_DesignProperties.h"
#include "Seamio/DesignElements/SDE_Notification.h"
#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDDesignMemento.h"
#include "Seamio/Services/AffineTransform.h"
#include "Seamio/Services/RCObject.h"
#include "Seamio/Shapes/SDE_IfcIteratorRoot.h"
#include "Seamio/Shapes/SDE_IfcNode.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

class SDE_CompositeDesign;
class SDE_IfcColourBlockIterator;
class SDE_IfcCompositeDesign;
class SDE_IfcDesignObserver;
class SDE_IfcNormalDesign;
class SDE_IfcPatternDesign;

class SDE_Design : public SDE_IfcIteratorRoot, public SDE_IfcNode, public ifcSDDesignCreate {
public:
    // What a design's id holds once its destruction has begun: outside the ids'
    // 16 bits, so it is never taken for the pool's last id 65535, and the id it
    // answers then is 0, the id no node has.
    static constexpr unsigned int kDestroyingNodeId = 0x10000;

    explicit SDE_Design(RCPtr<SharedMutex> mutex);
    SDE_Design(const SDE_Design& source);
    SDE_Design& operator=(const SDE_Design&) = delete;
    ~SDE_Design() override;

    // False when every node id was out: such an element must not be handed out.
    bool HasNodeId() const { return m_registration.HasId(); }
    bool IsBeingDestroyed() const { return m_nodeId == kDestroyingNodeId; }
    // The element behind a public design interface when it is one of this
    // library's living design elements itself; null otherwise.
    static SDE_Design* FromInterface(ifcSDDesign* design);

    // Iteration root.
    void Attach(ifcSDDesignObserver* observer) override;
    SDE_IfcDesignIterator* CreateBastingDesignIterator(SD_ITERATOR_MODE) override { return nullptr; }
    SDE_IfcDesignIterator* CreateChildDesignIterator(SD_ITERATOR_MODE mode) override { return CreateDesignIterator(mode); }
    void Detach(ifcSDDesignObserver* observer) override;
    SDE_Design* GetBaseDesign() override { return this; }
    unsigned short GetBaseNodeId() override { return GetNodeId(); }
    unsigned int GetNumberOfStitches() override;
    bool HasBasting() const override { return false; }

    // The element's own.
    virtual void AttachInternalObserver(SDE_IfcDesignObserver* observer);
    virtual void ColourBlockColourChange();
    unsigned char CopyTo(ifcSDDesign* target) override;
    virtual SDE_IfcColourBlockIterator* CreateColourBlockIterator() = 0;
    virtual SDE_IfcDesignIterator* CreateDesignIterator(SD_ITERATOR_MODE mode) = 0;
    // An embroidery iterator over this design, attached as its observer; null
    // until the iterators' maker is installed.
    ifcSDEmbroideryIterator* CreateEmbroideryIterator(SD_ITERATOR_MODE mode) override;
    ifcSDEmbroideryIterator* CreateEmbroideryIteratorFor(unsigned short, SD_ITERATOR_MODE) override { return nullptr; }
    ifcSDEmbroideryIterator* CreateEmbroideryIteratorSetAt(unsigned short, SD_ITERATOR_MODE) override { return nullptr; }
    virtual void DetachInternalObserver(SDE_IfcDesignObserver* observer);
    short GetAngle() const override { return static_cast<short>(m_setting.Angle); }
    ifcSDBastingDesign* GetBastingDesignIfc() override { return nullptr; }
    // 1-based position of the colour block within the child of topNodeId that
    // holds this element; 0 when there is none.
    virtual unsigned short GetColourBlockIndex(unsigned short colourBlockId, unsigned short topNodeId);
    virtual void GetColourBlocks(std::list<unsigned short>& ids) = 0;
    virtual void GetColourBlocks(std::vector<unsigned short>& ids) = 0;
    ifcSDCompositeDesignCreate* GetCompositeDesignCreateIfc() override { return nullptr; }
    ifcSDCompositeDesign* GetCompositeDesignIfc() override { return nullptr; }
    // A leaf appends its own id whatever the mode.
    virtual void GetDesigns(SD_ITERATOR_MODE mode, std::vector<unsigned short>& ids);
    SDE_IfcColourBlock* GetNodeColourBlockIfc() const override { return nullptr; }
    SDE_Design* GetNodeDesignIfc() const override { return const_cast<SDE_Design*>(this); }
    SDE_IfcEmbroideryShape* GetNodeEmbroideryShapeIfc() const override { return nullptr; }
    unsigned short GetNodeId() override { return static_cast<unsigned short>(m_nodeId & 0xFFFF); }
    ifcSDEditSelection* GetNodeSelectionIfc() const override { return nullptr; }
    ifcSDNormalDesignCreate* GetNormalDesignCreateIfc() override { return nullptr; }
    ifcSDNormalDesign* GetNormalDesignIfc() override { return nullptr; }
    ifcSDPatternDesignCreate* GetPatternDesignCreateIfc() override { return nullptr; }
    ifcSDPatternDesign* GetPatternDesignIfc() override { return nullptr; }
    Coordinate_T<int> GetPosition() override { return m_setting.Position; }
    SD_DESIGN_PROPERTIES GetProperties() override;
    float GetResizeScale() const override { return m_setting.ResizeScale; }
    Rect_T<int> GetStaticWindow() override;
    virtual SDE_IfcCompositeDesign* GetSDE_IfcCompositeDesign() { return nullptr; }
    virtual SDE_IfcNormalDesign* GetSDE_IfcNormalDesign() { return nullptr; }
    virtual SDE_IfcPatternDesign* GetSDE_IfcPatternDesign() { return nullptr; }
    SD_DESIGN_SETTING GetSettings() override { return m_setting; }
    void GetStringNote(std::vector<unsigned short>& note) const override { note = m_note; }
    void GetStringProducedBy(std::vector<unsigned short>& producedBy) const override { producedBy = m_producedBy; }
    virtual void SetParent(SDE_CompositeDesign* parent) { itsParentDesign = parent; }
    virtual void SetPropertiesDirty(unsigned int flags, unsigned short nodeId, SDE_NOTIFICATION_SCOPE const& scope);
    void SetStringNote(std::vector<unsigned short> const note) override { m_note = note; }
    void SetStringProducedBy(std::vector<unsigned short> const producedBy) override { m_producedBy = producedBy; }
    virtual SD_ALIGNMENT_SIDE getShapeAlignmentSide() const { return SD_ALIGNMENT_SIDE_0; }
    virtual bool IsEmpty() = 0;
    // Recomputes the properties and clears the dirty flag.
    virtual void updateProperties() = 0;

    // Placement: the position, the set-up transform about the element's own
    // origin, and what follows them. A composite moves its children itself and
    // then applies the element's operation to itself.
    unsigned char CheckScale(float sx, float sy) override;
    unsigned char CheckScaleToSize(int width, int height) override;
    virtual void GetAlignWindow(Window_T<float>& window, SD_ALIGNMENT_SIDE side);
    void GetTransform(AffineTransform& transform) override;
    int Mirror(int length, int width) override;
    int MirrorLength() override { return Mirror(1, 0); }
    int MirrorWidth() override { return Mirror(0, 1); }
    unsigned char ResetSetUp() override;
    unsigned char Rotate(short angle) override;
    unsigned char Scale(float sx, float sy) override;
    unsigned char ScaleToSize(int width, int height) override;
    virtual void SetAlignWindow(Window_T<float> const& window, SD_ALIGNMENT_SIDE side);
    int SetMirrorLength(int on) override;
    int SetMirrorWidth(int on) override;
    void SetPosition(Coordinate_T<int> position) override;
    void SetResizeScale(float rx, float ry) override;
    void SetSetUp(SD_DESIGN_SETTING settings, AffineTransform const& transform) override;
    unsigned char Translate(int dx, int dy) override;

    // Notification.
    void notifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId, SDE_NOTIFICATION_SCOPE const& scope);
    void handlePropertyChangeNotifications(SDE_DesignNotificationHandling_T const& handling);
    void notifyDelete();

    // Unlocked list operations.
    void addItsIfcSDDesignObserver(ifcSDDesignObserver* o) { itsIfcSDDesignObserver.push_back(o); }
    void removeItsIfcSDDesignObserver(ifcSDDesignObserver* o);
    void clearItsIfcSDDesignObserver() { itsIfcSDDesignObserver.clear(); }
    std::list<ifcSDDesignObserver*>::const_iterator getItsIfcSDDesignObserver() const { return itsIfcSDDesignObserver.begin(); }
    std::list<ifcSDDesignObserver*>::const_iterator getItsIfcSDDesignObserverEnd() const { return itsIfcSDDesignObserver.end(); }
    void addItsSDE_IfcDesignObserver(SDE_IfcDesignObserver* o) { itsSDE_IfcDesignObserver.push_back(o); }
    void removeItsSDE_IfcDesignObserver(SDE_IfcDesignObserver* o);
    void clearItsSDE_IfcDesignObserver() { itsSDE_IfcDesignObserver.clear(); }
    std::list<SDE_IfcDesignObserver*>::const_iterator getItsSDE_IfcDesignObserver() const { return itsSDE_IfcDesignObserver.begin(); }
    std::list<SDE_IfcDesignObserver*>::const_iterator getItsSDE_IfcDesignObserverEnd() const { return itsSDE_IfcDesignObserver.end(); }
    void cleanUpRelations();

    // Plain accessors.
    SDE_CompositeDesign* getItsParentDesign() const { return itsParentDesign; }
    void setItsParentDesign(SDE_CompositeDesign* parent) { itsParentDesign = parent; }
    ifcSDCompositeDesign* GetOwningDesign() const;
    SDE_DesignProperties* getItsSDE_DesignProperties() { return &itsSDE_DesignProperties; }
    AffineTransform* getItsTmpTransform() { return &itsTmpTransform; }
    bool IsStaticWindowDirty() const { return m_staticWindowDirty; }
    // The held window when it is valid; null otherwise. Reads the properties first.
    bool GetValidStaticWindow(Rect_T<int>& window);
    bool ArePropertiesDirty() const { return m_propertiesDirty != 0; }
    RCPtr<SharedMutex> const& GetSharedMutex() const { return m_mutex; }
    // The set-up transform about the element's own origin, without the position.
    AffineTransform const& GetSetUpTransform() const { return m_setUpTransform; }

protected:
    // The memento protocol of the kinds: a snapshot of this design's set-up of
    // the kind's memento class, whether a snapshot was taken from this design,
    // and restoring the set-up read through the snapshot's kind face.
    template <class Memento>
    Memento* captureSetUp() const
    {
        auto* memento = new Memento(static_cast<unsigned short>(m_nodeId & 0xFFFF));
        memento->setState(m_setting, m_setUpTransform);
        return memento;
    }
    bool isMementoOfThis(ifcSDDesignMemento const* memento) { return memento && memento->getDesignNodeId() == GetNodeId(); }
    template <class KindMemento>
    void restoreSetUp(KindMemento const& memento, SDE_NOTIFICATION_SCOPE const& scope)
    {
        memento.getState(m_setting, m_setUpTransform);
        // The stored window belongs to the set-up left behind: moving it by the
        // pending transform would give a wrong window marked valid.
        m_recalculateStaticWindow = true;
        SetPropertiesDirty(kEverythingChanged, GetNodeId(), scope);
    }

    // T := step after T: the old transform acts on points first.
    static void applyAfter(AffineTransform& transform, AffineTransform const& step);
    // The factor pair that brings the static window to the size; false when
    // there is no extent to scale or no size asked for.
    bool scaleToSizeFactors(int width, int height, float& sx, float& sy);

    // The leaf kinds' side of the static window. A property update that may
    // move the stored window by the pending transform does so, marks it valid
    // and answers true; otherwise it answers false and the kind fills the
    // window from its colour blocks.
    bool moveStoredStaticWindow();
    // Stores a window just calculated, tells the observers and the parent.
    void storeCalculatedStaticWindow(Rect_T<int> const& window);

    OMOSMutex* modelMutex() const { return m_mutex.get() ? m_mutex->GetTheMutex() : nullptr; }

    bool m_staticWindowDirty = true;
    bool m_recalculateStaticWindow = true;
    AffineTransform m_pendingTransform;
    unsigned int m_nodeId = 0;
    unsigned int m_heldFlags = 0;
    unsigned int m_silenceDepth = 0;
    unsigned int m_propertiesDirty = 1;
    SD_DESIGN_SETTING m_setting;
    std::vector<unsigned short> m_note;
    std::vector<unsigned short> m_producedBy;
    RCPtr<SharedMutex> m_mutex;
    AffineTransform m_setUpTransform;
    std::list<ifcSDDesignObserver*> itsIfcSDDesignObserver;
    // The composite holding the element; not owned.
    SDE_CompositeDesign* itsParentDesign = nullptr;
    SDE_DesignProperties itsSDE_DesignProperties;
    std::list<SDE_IfcDesignObserver*> itsSDE_IfcDesignObserver;
    AffineTransform itsTmpTransform;

private:
    // Registers the complete element: the last step of every constructor.
    void registerNode();

    SDE_NodeRegistration m_registration;
};
