#pragma once
// One node of an embroidery design tree: placement, properties, notes, iterators,
// undo snapshots and observers. A u8 status is 0 when carried out.

#include <list>
#include <vector>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"

class ifcSDBastingDesign;
class ifcSDCompositeDesign;
class ifcSDDesignMemento;
class ifcSDDesignObserver;
class ifcSDEmbroideryIterator;
class ifcSDNormalDesign;
class ifcSDPatternDesign;

class ifcSDDesign {
public:
    virtual ~ifcSDDesign() = default;
    virtual void Attach(ifcSDDesignObserver* observer) = 0;
    virtual void CalculateStaticWindow() = 0;
    virtual unsigned char CheckScale(float x, float y) = 0;
    virtual unsigned char CheckScaleToSize(int width, int height) = 0;
    virtual ifcSDDesign* Clone() = 0;
    virtual int Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const = 0;
    virtual unsigned char CopyTo(ifcSDDesign* other) = 0;
    virtual ifcSDEmbroideryIterator* CreateEmbroideryIterator(SD_ITERATOR_MODE mode) = 0;
    virtual ifcSDEmbroideryIterator* CreateEmbroideryIteratorFor(unsigned short nodeId, SD_ITERATOR_MODE mode) = 0;
    virtual ifcSDEmbroideryIterator* CreateEmbroideryIteratorSetAt(unsigned short nodeId, SD_ITERATOR_MODE mode) = 0;
    virtual ifcSDDesignMemento* CreateMemento() = 0;
    virtual void Detach(ifcSDDesignObserver* observer) = 0;
    virtual short GetAngle() const = 0;
    virtual ifcSDBastingDesign* GetBastingDesignIfc() = 0;
    virtual ifcSDCompositeDesign* GetCompositeDesignIfc() = 0;
    virtual void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) = 0;
    virtual unsigned short GetNodeId() = 0;
    virtual ifcSDNormalDesign* GetNormalDesignIfc() = 0;
    virtual ifcSDPatternDesign* GetPatternDesignIfc() = 0;
    virtual Coordinate_T<int> GetPosition() = 0;
    virtual SD_DESIGN_PROPERTIES GetProperties() = 0;
    virtual float GetResizeScale() const = 0;
    virtual SD_DESIGN_SETTING GetSettings() = 0;
    virtual Rect_T<int> GetStaticWindow() = 0;
    virtual void GetStringNote(std::vector<unsigned short>& note) const = 0;
    virtual void GetStringProducedBy(std::vector<unsigned short>& producedBy) const = 0;
    virtual void GetTransform(AffineTransform& transform) = 0;
    virtual unsigned char GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) = 0;
    virtual int Mirror(int length, int width) = 0;
    virtual int MirrorLength() = 0;
    virtual int MirrorWidth() = 0;
    virtual unsigned char ResetSetUp() = 0;
    virtual unsigned char Rotate(short angle) = 0;
    virtual unsigned char Scale(float x, float y) = 0;
    virtual unsigned char ScaleToSize(int width, int height) = 0;
    virtual int SetMemento(ifcSDDesignMemento const* memento) = 0;
    virtual int SetMirrorLength(int on) = 0;
    virtual int SetMirrorWidth(int on) = 0;
    virtual void SetPosition(Coordinate_T<int> position) = 0;
    virtual void SetResizeScale(float x, float y) = 0;
    virtual void SetSetUp(SD_DESIGN_SETTING settings, AffineTransform const& transform) = 0;
    virtual unsigned char SetUserOptions(SD_DESIGN_OPTIONS const& options, int nodeId) = 0;
    virtual unsigned char SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) = 0;
    virtual unsigned char Translate(int dx, int dy) = 0;
};
