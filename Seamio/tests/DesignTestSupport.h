#pragma once
// A leaf design element over the base alone, with a log of what reached it, and
// observers of both kinds that write into one shared log.
#include <list>
#include <string>
#include <vector>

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

// What the base leaves to the kinds answers plainly here; the set-up is kept so
// copying can be checked.
class LeafDesign : public SDE_Design {
public:
    explicit LeafDesign(RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex()) : SDE_Design(mutex) {}
    LeafDesign(const LeafDesign& other) = default;

    std::list<unsigned short> blocks;
    int updates = 0;
    SD_DESIGN_PROPERTIES computed;
    AffineTransform lastSetUpTransform;

    // Lets a test make properties clean or dirty.
    void setPropertiesDirty(bool dirty) { m_propertiesDirty = dirty ? 1 : 0; }
    bool recalculateStaticWindow() const { return m_recalculateStaticWindow; }
    void setStaticWindowState(bool dirty, bool recalculate)
    {
        m_staticWindowDirty = dirty;
        m_recalculateStaticWindow = recalculate;
    }

    void updateProperties() override
    {
        ++updates;
        itsSDE_DesignProperties.SetProperties(computed);
        m_propertiesDirty = 0;
    }
    bool IsEmpty() override { return blocks.empty(); }
    void GetColourBlocks(std::list<unsigned short>& ids) override { ids = blocks; }
    void GetColourBlocks(std::vector<unsigned short>& ids) override { ids.assign(blocks.begin(), blocks.end()); }
    SDE_IfcColourBlockIterator* CreateColourBlockIterator() override { return nullptr; }
    SDE_IfcDesignIterator* CreateDesignIterator(SD_ITERATOR_MODE) override { return nullptr; }
    SDE_IfcColourBlock* GetColourBlockAt(int) override { return nullptr; }
    SDE_Design* GetDesignAt(unsigned int) override { return this; }
    unsigned int GetNumberOfDesigns() override { return 1; }

    void CalculateStaticWindow() override {}
    unsigned char CheckScale(float, float) override { return 0; }
    unsigned char CheckScaleToSize(int, int) override { return 0; }
    ifcSDDesign* Clone() override { return new LeafDesign(*this); }
    int Contains(unsigned short id, SD_ITERATOR_MODE) const override { return id == const_cast<LeafDesign*>(this)->GetNodeId(); }
    ifcSDEmbroideryIterator* CreateEmbroideryIterator(SD_ITERATOR_MODE) override { return nullptr; }
    // Snapshots as a normal design takes and restores them.
    ifcSDDesignMemento* CreateMemento() override { return captureSetUp<SDE_NormalDesignMemento>(); }
    void GetCoveredArea(AffineTransform const&, Rect_T<int>&) override {}
    Rect_T<int> GetStaticWindow() override { return Rect_T<int>(); }
    void GetTransform(AffineTransform& t) override { t = m_setUpTransform; }
    unsigned char GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>&) override { return 0; }
    int Mirror(int, int) override { return 0; }
    int MirrorLength() override { return 0; }
    int MirrorWidth() override { return 0; }
    unsigned char ResetSetUp() override { return 0; }
    unsigned char Rotate(short) override { return 0; }
    unsigned char Scale(float, float) override { return 0; }
    unsigned char ScaleToSize(int, int) override { return 0; }
    int SetMemento(ifcSDDesignMemento const* memento) override
    {
        if (!isMementoOfThis(memento) || !memento->getNormalDesignMementoIfc()) return 0;
        restoreSetUp(*memento->getNormalDesignMementoIfc(), kNotifyPublic);
        return 1;
    }
    int SetMirrorLength(int) override { return 0; }
    int SetMirrorWidth(int) override { return 0; }
    void SetPosition(Coordinate_T<int>) override {}
    void SetResizeScale(float, float) override {}
    void SetSetUp(SD_DESIGN_SETTING settings, AffineTransform const& transform) override
    {
        m_setting = settings;
        lastSetUpTransform = transform;
        m_setUpTransform = transform;
    }
    unsigned char SetUserOptions(SD_DESIGN_OPTIONS const&, int) override { return 0; }
    unsigned char SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>&) override { return 0; }
    unsigned char Translate(int, int) override { return 0; }
    void Recentre() override {}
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

} // namespace designtest
