#pragma once
// The tools that draw a new couched-yarn line or pearl string: the bead tools with
// another product at the end. Every finished line becomes an element of its own.
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/InterfaceTools/BeadTools.h"

#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// The line properties chosen in the panel, and the making of the element.
class CYarnPearlToolBase {
public:
    explicit CYarnPearlToolBase(CYarnPearlProperties properties) : properties(properties) {}
    const CYarnPearlProperties& GetProperties() const { return properties; }

protected:
    ~CYarnPearlToolBase() = default;
    // A new element from make holding the one line, added to the view's design list as
    // one undo step; nothing without a view, document or list, or for an empty or
    // inconsistent line.
    void CreateYarnPearlItem(CEmbroideryView* view, const std::function<std::shared_ptr<CYarnPearlElementBase>()>& make,
                             const std::vector<CommonTypes::PointI>& points, const std::vector<int>& types);

    CYarnPearlProperties properties;
};

class CAddYarnPointTool : public CAddBeadsPointTool, public CYarnPearlToolBase {
public:
    CAddYarnPointTool(CEmbroideryViewBase* view, CYarnPearlProperties properties);
    void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>& points,
                                const std::vector<int>& types) override;
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
};

class CAddYarnTabletTool : public CAddBeadsTabletTool, public CYarnPearlToolBase {
public:
    CAddYarnTabletTool(CEmbroideryViewBase* view, CYarnPearlProperties properties);
    void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>& points,
                                const std::vector<int>& types) override;
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
};

class CAddYarnShapeTool : public CAddBeadsShapeTool, public CYarnPearlToolBase {
public:
    CAddYarnShapeTool(CEmbroideryViewBase* view, CYarnPearlProperties properties,
                      std::vector<CommonTypes::PointI> shapePoints, std::vector<int> shapeTypes);
    void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>& points,
                                const std::vector<int>& types) override;
};

class CAddPearlsPointTool : public CAddBeadsPointTool, public CYarnPearlToolBase {
public:
    CAddPearlsPointTool(CEmbroideryViewBase* view, CYarnPearlProperties properties);
    void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>& points,
                                const std::vector<int>& types) override;
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
};

class CAddPearlsTabletTool : public CAddBeadsTabletTool, public CYarnPearlToolBase {
public:
    CAddPearlsTabletTool(CEmbroideryViewBase* view, CYarnPearlProperties properties);
    void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>& points,
                                const std::vector<int>& types) override;
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
};

class CAddPearlsShapeTool : public CAddBeadsShapeTool, public CYarnPearlToolBase {
public:
    CAddPearlsShapeTool(CEmbroideryViewBase* view, CYarnPearlProperties properties,
                        std::vector<CommonTypes::PointI> shapePoints, std::vector<int> shapeTypes);
    void CreateItemFromVurCurve(const std::vector<CommonTypes::PointI>& points,
                                const std::vector<int>& types) override;
};

} // namespace QorSoftware::EmbroideryEditing
