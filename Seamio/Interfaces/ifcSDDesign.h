#pragma once
// The public face of a node of an embroidery design tree: placement, properties,
// notes, iterators, undo snapshots and observers, and the kinds of node.
// A "u8 status" result is 0 when carried out and non-zero when refused.
#include <list>
#include <vector>

#include "Seamio/Interfaces/ifcSDPattern.h"

class ifcSDAppliqueDesign;
class ifcSDBastingDesign;
class ifcSDCharacterDesign;
class ifcSDColourBlock;
class ifcSDColourEffect;
class ifcSDCompositeDesign;
class ifcSDCompositeDesignMemento;
class ifcSDDesignMemento;
class ifcSDDesignObserver;
class ifcSDEditSelection;
class ifcSDEmbroideryIterator;
class ifcSDEmbroideryShape;
class ifcSDNormalDesign;
class ifcSDNormalDesignMemento;
class ifcSDPatternDesign;
class ifcSDPatternDesignMemento;
class ifcSDTextDesign;

// Declared for the interfaces; the library provides no implementation.
class ifcSDColourEffect {
public:
    virtual ~ifcSDColourEffect() = default;
};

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

class ifcSDCompositeDesign {
public:
    typedef bool (*DesignPredicate)(ifcSDDesign const*);

    virtual ~ifcSDCompositeDesign() = default;
    virtual int AddChildDesign(ifcSDDesign* child) = 0;
    virtual void AlignToShape() = 0;
    virtual int Concatenate(ifcSDCompositeDesign* other, ifcSDEditSelection* selection) = 0;
    virtual int Contains(unsigned short nodeId) const = 0;
    virtual void CreateBasting(ifcSDEmbroideryShape const* shape, AffineTransform const& transform, unsigned int index) = 0;
    virtual ifcSDEditSelection* CreateEditSelection(SD_ITERATOR_MODE mode) = 0;
    virtual void DeleteBasting() = 0;
    virtual void DeleteBasting(unsigned int index) = 0;
    virtual int DeleteChildDesign(unsigned short nodeId) = 0;
    virtual int DeleteChildDesigns(std::list<unsigned short>& nodeIds) = 0;
    virtual ifcSDDesign* DetachChildDesign(unsigned short nodeId) = 0;
    virtual void GetChildNodes(unsigned short* nodes, unsigned int capacity) = 0;
    virtual void GetChildNodes(std::list<unsigned short>& nodes) = 0;
    virtual void GetChildNodesIf(std::list<unsigned short>& nodes, DesignPredicate predicate) = 0;
    virtual unsigned int GetNumChildren() = 0;
    virtual unsigned int GetNumDesigns() = 0;
    virtual unsigned int GetNumInTree() = 0;
    virtual unsigned char GetShape(SD_SHAPE& shape) const = 0;
    virtual unsigned char GetShape(ifcSDEmbroideryShape*& shape) const = 0;
    virtual unsigned char GetShapeAlignment(SD_ALIGNMENT_WIDTH& alignment) const = 0;
    virtual unsigned char GetShapeGap(int& gap) const = 0;
    virtual ifcSDTextDesign* GetTextDesignIfc() = 0;
    virtual int IsCompositeDesign(unsigned short nodeId, int& isComposite) = 0;
    virtual int IsShapeSizeSufficient() = 0;
    virtual unsigned char SetShape(SD_SHAPE const& shape) = 0;
    virtual unsigned char SetShape(ifcSDEmbroideryShape const* shape) = 0;
    virtual unsigned char SetShapeAlignment(SD_ALIGNMENT_WIDTH const& alignment) = 0;
    virtual unsigned char SetShapeGap(int gap) = 0;
};

class ifcSDNormalDesign {
public:
    virtual ~ifcSDNormalDesign() = default;
    virtual ifcSDAppliqueDesign* GetAppliqueDesignIfc() = 0;
    virtual ifcSDCharacterDesign* GetCharacterDesignIfc() = 0;
};

class ifcSDTextDesign {
public:
    virtual ~ifcSDTextDesign() = default;
    virtual void GetFont(ifcSDFontUniqueVal& id, OMString& name) const = 0;
    virtual void GetText(std::vector<SD_DESIGN_CHARACTER>& text) const = 0;
    virtual void SetFont(ifcSDFontUniqueVal const& id, OMString const& name) = 0;
    virtual void SetText(std::vector<SD_DESIGN_CHARACTER>& text, ifcSDFont const* font) = 0;
};

class ifcSDCharacterDesign {
public:
    virtual ~ifcSDCharacterDesign() = default;
    virtual void GetBaseLine(SD_FONT_CHARACTER_BASELINE& baseline) const = 0;
    virtual SD_FONT_CHARACTER_PARAMETERS GetFontCharParameters() = 0;
};

class ifcSDPatternDesign {
public:
    virtual ~ifcSDPatternDesign() = default;
    virtual ifcSDColourEffect* CreateColourEffectClone() = 0;
    virtual ifcSDThread* CreateThreadClone() = 0;
    virtual ifcSDPattern* GetPatternIfc() = 0;
    virtual int HasColourEffect() const = 0;
    virtual void SetColourEffect(ifcSDColourEffect const* effect) = 0;
    virtual void SetPattern(ifcSDPattern* pattern) = 0;
    virtual void SetThread(ifcSDThread const* thread) = 0;
};

class ifcSDBastingDesign {
public:
    virtual ~ifcSDBastingDesign() = default;
    virtual void AddColourBlock(ifcSDColourBlock* block) = 0;
    virtual ifcSDColourBlock* CreateColourBlock() = 0;
    virtual void RemoveColourBlock(ifcSDColourBlock* block) = 0;
};

class ifcSDAppliqueDesign {
public:
    virtual ~ifcSDAppliqueDesign() = default;
    virtual void GetType(bool& first, SD_APPLIQUE_ATTACHEMENT_TYPE& attachment, bool& second) const = 0;
};

class ifcSDDesignObserver {
public:
    virtual ~ifcSDDesignObserver() = default;
    virtual void NotifyDelete() = 0;
    virtual void NotifyPropertyStatusChanged(unsigned int changed, unsigned short nodeId) = 0;
};

class ifcSDDesignMemento {
public:
    virtual ~ifcSDDesignMemento() = default;
    virtual ifcSDCompositeDesignMemento* getCompositeDesignMementoIfc() const = 0;
    virtual unsigned short getDesignNodeId() const = 0;
    virtual ifcSDNormalDesignMemento* getNormalDesignMementoIfc() const = 0;
    virtual ifcSDPatternDesignMemento* getPatternDesignMementoIfc() const = 0;
};

class ifcSDCompositeDesignMemento {
public:
    virtual ~ifcSDCompositeDesignMemento() = default;
    virtual void addChildMemento(ifcSDDesignMemento* memento) = 0;
    virtual ifcSDDesignMemento* getMementoAt(unsigned int index) const = 0;
    virtual int getState(SD_DESIGN_SETTING& settings, AffineTransform& transform) const = 0;
    virtual void setState(SD_DESIGN_SETTING const& settings, AffineTransform const& transform) = 0;
};

class ifcSDNormalDesignMemento {
public:
    virtual ~ifcSDNormalDesignMemento() = default;
    virtual int getState(SD_DESIGN_SETTING& settings, AffineTransform& transform) const = 0;
    virtual void setState(SD_DESIGN_SETTING const& settings, AffineTransform const& transform) = 0;
};

class ifcSDPatternDesignMemento {
public:
    virtual ~ifcSDPatternDesignMemento() = default;
    virtual int getState(SD_DESIGN_SETTING& settings, AffineTransform& transform) const = 0;
    virtual void setState(SD_DESIGN_SETTING const& settings, AffineTransform const& transform) = 0;
};
