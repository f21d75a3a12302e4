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
// The test composite deletes the shape it is given.
#include "Seamio/Shapes/SDE_IfcEmbroideryShape.h"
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

// Test access to the base's state, on any design kind.
template <class Base>
class DesignAccess : public Base {
public:
    using Base::Base;

    // Lets a test make properties clean or dirty.
    void setPropertiesDirty(bool dirty) { this->m_propertiesDirty = dirty ? 1 : 0; }
    bool recalculateStaticWindow() const { return this->m_recalculateStaticWindow; }
    void setStaticWindowState(bool dirty, bool recalculate)
    {
        this->m_staticWindowDirty = dirty;
        this->m_recalculateStaticWindow = recalculate;
    }
    AffineTransform pendingTransform() const { return this->m_pendingTransform; }
    AffineTransform setUpTransform() const { return this->m_setUpTransform; }
};

// A leaf kind over the base: its stitches stand in a window in its own frame
// (stitch space), which the leaf contract of the static window turns into
// design coordinates through the design's transform.
template <class Base>
class DesignStubs : public DesignAccess<Base> {
public:
    using DesignAccess<Base>::DesignAccess;

    int updates = 0;
    SD_DESIGN_PROPERTIES computed;
    // Where the stitches lie in the design's own frame; none without stitches.
    bool hasStitches = false;
    Rect_T<int> stitchWindow;

    void setStitches(Rect_T<int> const& window, unsigned int count = 10)
    {
        hasStitches = true;
        stitchWindow = window;
        computed.NumberOfStitches = count;
        this->SetPropertiesDirty(0x400, this->GetNodeId(), kNotifyPublic);
        this->m_recalculateStaticWindow = true;
    }
    // The stitch window under the design's transform (and another one before it).
    Rect_T<int> placedWindow(AffineTransform const* before = nullptr)
    {
        AffineTransform t;
        this->GetTransform(t);
        if (before) {
            AffineTransform all = *before;
            all.Concatenate(t);
            t = all;
        }
        Coordinate_T<int> c[4] = {{stitchWindow.x1, stitchWindow.y1}, {stitchWindow.x1, stitchWindow.y2},
                                  {stitchWindow.x2, stitchWindow.y2}, {stitchWindow.x2, stitchWindow.y1}};
        Rect_T<int> r(kNoArea);
        for (Coordinate_T<int>& p : c) {
            t.TransformPoint(p);
            r.x1 = std::min(r.x1, p.x);
            r.x2 = std::max(r.x2, p.x);
            r.y1 = std::min(r.y1, p.y);
            r.y2 = std::max(r.y2, p.y);
        }
        return r;
    }

    void updateProperties() override
    {
        ++updates;
        SD_DESIGN_PROPERTIES p = computed;
        if (hasStitches) {
            AffineTransform t;
            this->GetTransform(t);
            Coordinate_T<int> c[4] = {{stitchWindow.x1, stitchWindow.y1}, {stitchWindow.x1, stitchWindow.y2},
                                      {stitchWindow.x2, stitchWindow.y2}, {stitchWindow.x2, stitchWindow.y1}};
            for (int i = 0; i < 4; ++i) t.TransformPoint(c[i], p.boundary.corner[i]);
            SizeOf(p) = Coordinate_T<int>(stitchWindow.x2 - stitchWindow.x1, stitchWindow.y2 - stitchWindow.y1);
            p.BoundaryWindow = placedWindow();
            p.StaticWindow = this->itsSDE_DesignProperties.GetProperties().StaticWindow;
            p.flags = this->itsSDE_DesignProperties.GetProperties().flags;
        }
        this->itsSDE_DesignProperties.SetProperties(p);
        // moved when it can be, else invalid until calculated (as after a
        // placement change the blocks' windows are)
        if (hasStitches && !this->moveStoredStaticWindow()) this->itsSDE_DesignProperties.SetFlags(0);
        this->m_propertiesDirty = 0;
    }
    void CalculateStaticWindow() override
    {
        if (!this->m_staticWindowDirty || !hasStitches) return;
        this->storeCalculatedStaticWindow(placedWindow());
    }
    void GetCoveredArea(AffineTransform const& t, Rect_T<int>& area) override
    {
        if (hasStitches) area = placedWindow(&t);
    }
    void SetSetUp(SD_DESIGN_SETTING settings, AffineTransform const& transform) override
    {
        lastSetUpTransform = transform;
        Base::SetSetUp(settings, transform);
    }
    AffineTransform lastSetUpTransform;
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

// A composite that can be given basting designs directly.
class TestComposite : public DesignAccess<SDE_CompositeDesign> {
public:
    explicit TestComposite(RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex()) : DesignAccess<SDE_CompositeDesign>(mutex) {}
    TestComposite(TestComposite const& other) : DesignAccess<SDE_CompositeDesign>(&other) {}

    // Puts a design into the basting list, as the basting operations will.
    void addBasting(SDE_Design* basting)
    {
        basting->SetParent(this);
        itsBasting.push_back(basting);
        numInTreeDirty = true;
    }
    ifcSDDesign* Clone() override { return SDE_Factory::Complete(new TestComposite(*this)); }
    // Lets a test give the composite a shape.
    void takeShape(SDE_IfcEmbroideryShape* shape)
    {
        delete getItsSDE_IfcEmbroideryShape();
        setItsSDE_IfcEmbroideryShape(shape);
    }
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
