#pragma once
// A leaf design element over the base alone, with a log of what reached it, and
// observers of both kinds that write into one shared log.
#include <algorithm>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/DesignElements/SDE_NormalDesignMemento.h"
#include "Seamio/DesignElements/SDE_PatternDesignMemento.h"
#include "Seamio/Interfaces/ifcSDDesignObserver.h"
#include "Seamio/Shapes/SDE_IfcDesignObserver.h"

namespace designtest {

struct Event {
    std::string who;
    std::string what;
    unsigned int flags = 0;
    unsigned short nodeId = 0;
    bool operator==(Event const& o) const { return who == o.who && what == o.what && flags == o.flags && nodeId == o.nodeId; }
};
using Log = std::vector<Event>;

class InternalObserver : public SDE_IfcDesignObserver {
public:
    InternalObserver(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void NotifyDelete() override { m_log.push_back({m_name, "delete"}); }
    void NotifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId) override
    {
        m_log.push_back({m_name, "changed", flags, nodeId});
    }

private:
    Log& m_log;
    std::string m_name;
};

class PublicObserver : public ifcSDDesignObserver {
public:
    PublicObserver(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void NotifyDelete() override { m_log.push_back({m_name, "delete"}); }
    void NotifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId) override
    {
        m_log.push_back({m_name, "changed", flags, nodeId});
    }

private:
    Log& m_log;
    std::string m_name;
};

// What the spine leaves to the kinds answers plainly here; the set-up is kept
// so copying and snapshots can be checked.
template <class Base>
class DesignStubs : public Base {
public:
    using Base::Base;

    int updates = 0;
    SD_DESIGN_PROPERTIES computed;
    AffineTransform lastSetUpTransform;

    // Lets a test make properties clean or dirty.
    void setPropertiesDirty(bool dirty) { this->m_propertiesDirty = dirty ? 1 : 0; }
    bool recalculateStaticWindow() const { return this->m_recalculateStaticWindow; }
    void setStaticWindowState(bool dirty, bool recalculate)
    {
        this->m_staticWindowDirty = dirty;
        this->m_recalculateStaticWindow = recalculate;
    }

    void updateProperties() override
    {
        ++updates;
        this->itsSDE_DesignProperties.SetProperties(computed);
        this->m_propertiesDirty = 0;
    }
    void CalculateStaticWindow() override {}
    unsigned char CheckScale(float, float) override { return 0; }
    unsigned char CheckScaleToSize(int, int) override { return 0; }
    void GetCoveredArea(AffineTransform const&, Rect_T<int>&) override {}
    Rect_T<int> GetStaticWindow() override { return Rect_T<int>(); }
    void GetTransform(AffineTransform& t) override { t = this->m_setUpTransform; }
    int Mirror(int, int) override { return 0; }
    int MirrorLength() override { return 0; }
    int MirrorWidth() override { return 0; }
    unsigned char ResetSetUp() override { return 0; }
    unsigned char Rotate(short) override { return 0; }
    unsigned char Scale(float, float) override { return 0; }
    unsigned char ScaleToSize(int, int) override { return 0; }
    int SetMirrorLength(int) override { return 0; }
    int SetMirrorWidth(int) override { return 0; }
    void SetPosition(Coordinate_T<int>) override {}
    void SetResizeScale(float, float) override {}
    void SetSetUp(SD_DESIGN_SETTING settings, AffineTransform const& transform) override
    {
        this->m_setting = settings;
        lastSetUpTransform = transform;
        this->m_setUpTransform = transform;
    }
    unsigned char Translate(int, int) override { return 0; }
    void Recentre() override {}
};

class LeafDesign : public DesignStubs<SDE_Design> {
public:
    explicit LeafDesign(RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex()) : DesignStubs<SDE_Design>(mutex) {}
    LeafDesign(const LeafDesign& other) = default;

    std::list<unsigned short> blocks;

    bool IsEmpty() override { return blocks.empty(); }
    SDE_IfcColourBlockIterator* CreateColourBlockIterator() override { return nullptr; }
    SDE_IfcDesignIterator* CreateDesignIterator(SD_ITERATOR_MODE) override { return nullptr; }
    // Which options list reached the design, by call.
    std::vector<std::pair<std::string, void const*>> optionCalls;
    unsigned char GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override
    {
        optionCalls.emplace_back("get", &options);
        return 0;
    }
    unsigned char SetUserOptions(SD_DESIGN_OPTIONS const& options, int value) override
    {
        optionCalls.emplace_back("set " + std::to_string(value), &options);
        return 0;
    }
    unsigned char SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override
    {
        optionCalls.emplace_back("set all", &options);
        return 0;
    }
    void GetColourBlocks(std::list<unsigned short>& ids) override { ids.insert(ids.end(), blocks.begin(), blocks.end()); }
    void GetColourBlocks(std::vector<unsigned short>& ids) override { ids.insert(ids.end(), blocks.begin(), blocks.end()); }
    SDE_IfcColourBlock* GetColourBlockAt(int) override { return nullptr; }
    SDE_Design* GetDesignAt(unsigned int) override { return this; }
    unsigned int GetNumberOfDesigns() override { return 1; }
    ifcSDDesign* Clone() override { return new LeafDesign(*this); }
    // By its own id, and in single mode by its blocks' ids as well.
    int Contains(unsigned short id, SD_ITERATOR_MODE mode) const override
    {
        if (mode == SD_ITERATOR_MODE_SINGLE) return std::find(blocks.begin(), blocks.end(), id) != blocks.end();
        return id == const_cast<LeafDesign*>(this)->GetNodeId();
    }

    // Snapshots as a normal design takes and restores them.
    ifcSDDesignMemento* CreateMemento() override { return captureSetUp<SDE_NormalDesignMemento>(); }
    int SetMemento(ifcSDDesignMemento const* memento) override
    {
        if (!isMementoOfThis(memento) || !memento->getNormalDesignMementoIfc()) return 0;
        restoreSetUp(*memento->getNormalDesignMementoIfc(), kNotifyPublic);
        return 1;
    }
};

// A composite with what later stages add answered plainly.
class TestComposite : public DesignStubs<SDE_CompositeDesign> {
public:
    explicit TestComposite(RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex()) : DesignStubs<SDE_CompositeDesign>(mutex) {}
    TestComposite(TestComposite const& other) : DesignStubs<SDE_CompositeDesign>(&other) {}

    // Puts a design into the basting list, as the basting operations will.
    void addBasting(SDE_Design* basting)
    {
        basting->SetParent(this);
        itsBasting.push_back(basting);
        numInTreeDirty = true;
    }

    ifcSDDesign* Clone() override { return new TestComposite(*this); }
    void AlignToShape() override {}
    int Concatenate(ifcSDCompositeDesign*, ifcSDEditSelection*) override { return 0; }
    void CreateBasting(ifcSDEmbroideryShape const*, AffineTransform const&, unsigned int) override {}
    void DeleteBasting() override { deleteBastings(); }
    void DeleteBasting(unsigned int) override {}
    unsigned char GetShape(SD_SHAPE&) const override { return 13; }
    unsigned char GetShape(ifcSDEmbroideryShape*&) const override { return 13; }
    unsigned char GetShapeAlignment(SD_ALIGNMENT_WIDTH&) const override { return 13; }
    unsigned char GetShapeGap(int&) const override { return 13; }
    int IsShapeSizeSufficient() override { return shapeSizeSufficient; }
    unsigned char SetShape(SD_SHAPE const&) override { return 13; }
    unsigned char SetShape(ifcSDEmbroideryShape const*) override { return 13; }
    unsigned char SetShapeAlignment(SD_ALIGNMENT_WIDTH const&) override { return 13; }
    unsigned char SetShapeGap(int) override { return 13; }
    void SetAutoPosition(int on) override { autoPosition = on; }
    SDE_IfcColourBlock* GetChildColourBlock(unsigned short, SD_ITERATOR_MODE) override { return nullptr; }
};

// Snapshots as a pattern design takes and restores them.
class PatternLeaf : public LeafDesign {
public:
    ifcSDDesignMemento* CreateMemento() override { return captureSetUp<SDE_PatternDesignMemento>(); }
    int SetMemento(ifcSDDesignMemento const* memento) override
    {
        if (!isMementoOfThis(memento) || !memento->getPatternDesignMementoIfc()) return 0;
        restoreSetUp(*memento->getPatternDesignMementoIfc(), kNotifyPublic);
        return 1;
    }
};

// A public design that is not one of the library's elements, answering the id of
// one that is.
class ForeignDesignForTests : public LeafDesign {
public:
    explicit ForeignDesignForTests(unsigned short claimed) : m_claimed(claimed) {}
    unsigned short GetNodeId() override { return m_claimed; }
    unsigned short m_claimed;
};

} // namespace designtest
