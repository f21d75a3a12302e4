#pragma once
// The current design of a design iteration as a public design: every call is
// passed on to the design the iterator stands on at that moment. Properties and
// the static window are reported in the caller's user space.
#include "Seamio/Interfaces/ifcSDDesign.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"

class SDE_Design;

class SDE_DI_DesignFacade : public ifcSDDesign, public SDE_DI_FacadeLink {
public:
    explicit SDE_DI_DesignFacade(RCPtr<SharedMutex> mutex);
    SDE_DI_DesignFacade(SDE_DI_DesignFacade const&) = delete;
    SDE_DI_DesignFacade& operator=(SDE_DI_DesignFacade const&) = delete;
    ~SDE_DI_DesignFacade() override;

    // The design a facade argument presents (null when none); anything else
    // comes back as it is. A facade is never a design element itself.
    static ifcSDDesign* Resolve(ifcSDDesign* design);

    void Attach(ifcSDDesignObserver* observer) override;
    void CalculateStaticWindow() override;
    unsigned char CheckScale(float x, float y) override;
    unsigned char CheckScaleToSize(int width, int height) override;
    ifcSDDesign* Clone() override;
    int Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const override;
    unsigned char CopyTo(ifcSDDesign* other) override;
    ifcSDEmbroideryIterator* CreateEmbroideryIterator(SD_ITERATOR_MODE mode) override;
    ifcSDEmbroideryIterator* CreateEmbroideryIteratorFor(unsigned short nodeId, SD_ITERATOR_MODE mode) override;
    ifcSDEmbroideryIterator* CreateEmbroideryIteratorSetAt(unsigned short nodeId, SD_ITERATOR_MODE mode) override;
    ifcSDDesignMemento* CreateMemento() override;
    void Detach(ifcSDDesignObserver* observer) override;
    short GetAngle() const override;
    // No facade presents basting designs.
    ifcSDBastingDesign* GetBastingDesignIfc() override { return nullptr; }
    ifcSDCompositeDesign* GetCompositeDesignIfc() override;
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;
    unsigned short GetNodeId() override;
    ifcSDNormalDesign* GetNormalDesignIfc() override;
    // Null until the pattern-design facade exists.
    ifcSDPatternDesign* GetPatternDesignIfc() override;
    Coordinate_T<int> GetPosition() override;
    SD_DESIGN_PROPERTIES GetProperties() override;
    float GetResizeScale() const override;
    SD_DESIGN_SETTING GetSettings() override;
    Rect_T<int> GetStaticWindow() override;
    void GetStringNote(std::vector<unsigned short>& note) const override;
    void GetStringProducedBy(std::vector<unsigned short>& producedBy) const override;
    void GetTransform(AffineTransform& transform) override;
    unsigned char GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override;
    int Mirror(int length, int width) override;
    int MirrorLength() override;
    int MirrorWidth() override;
    unsigned char ResetSetUp() override;
    unsigned char Rotate(short angle) override;
    unsigned char Scale(float x, float y) override;
    unsigned char ScaleToSize(int width, int height) override;
    int SetMemento(ifcSDDesignMemento const* memento) override;
    int SetMirrorLength(int on) override;
    int SetMirrorWidth(int on) override;
    void SetPosition(Coordinate_T<int> position) override;
    void SetResizeScale(float x, float y) override;
    void SetSetUp(SD_DESIGN_SETTING settings, AffineTransform const& transform) override;
    unsigned char SetUserOptions(SD_DESIGN_OPTIONS const& options, int nodeId) override;
    unsigned char SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override;
    unsigned char Translate(int dx, int dy) override;
    // Flat mode.
    virtual int Contains(unsigned short nodeId) const { return Contains(nodeId, SD_ITERATOR_MODE_FLAT); }
    virtual void SetUserSpace(AffineTransform const& userSpace);

    void SetStaticWindowDirty() { m_staticWindowDirty = true; }
    bool IsStaticWindowDirty() const { return m_staticWindowDirty; }
    AffineTransform const& getItsUserSpace() const { return m_userSpace; }

private:
    SDE_Design* current() const;
    template <class Result, class Call>
    Result forward(Result fallback, Call&& call) const;
    template <class Call>
    void forward(Call&& call) const;
    // Forwards, and marks the static window dirty when a design was current.
    template <class Call>
    unsigned char forwardChanging(Call&& call);

    bool m_staticWindowDirty = true;
    Rect_T<int> m_staticWindow;
    AffineTransform m_userSpace;
};
