#pragma once
// Areas, satin areas, holes and guide lines clicked point by point: curve inputs that
// differ in the points they need, whether they draw closed, may start, snap to the
// neighbouring objects, and which document operation takes the finished curve.
#include "Apps/Create/Tools/ReusableTools/CurveTool.h"

namespace QorSoftware::Create {

class DezudizovDocument;

// The pending-action trio the point tools share.
class ManualCurveTool : public CurveTool {
    QOR_OBJECT(ManualCurveTool, CurveTool)
public:
    uint32_t implemented() const override
    {
        return CurveTool::implemented() | kSelHasPendingAction | kSelPendingActionText | kSelFinishPendingAction |
               kSelToolName;
    }
    bool hasPendingAction() override { return pointCount() > 0; }
    std::string pendingActionText() override { return "Finish drawing the line"; }
    // Enough points make the object, too few are discarded.
    void finishPendingAction() override;
    virtual int32_t defaultMinimumControlPoints() const { return 3; }

protected:
    std::shared_ptr<DezudizovDocument> document() const;
};

class ManualToolBase : public ManualCurveTool, public CurveToolDelegate {
    QOR_OBJECT(ManualToolBase, ManualCurveTool)
public:
    ManualToolBase();
    virtual bool wantsLast() const { return false; }
    virtual bool wantsNext() const { return false; }
    // The markers first on the tool layer, then the curve.
    void drawRect(const ToolRect& dirty, int layer) override;

    bool implementsAnchorTest() const override { return true; }
    bool implementsUsePoints() const override { return true; }
    // Kind 0 snaps the first point; kind 1 the point added or dragged at the end.
    bool anchorTestForCurve(CurveTool& tool, ToolPoint point, int32_t index,
                            std::shared_ptr<ToolAnchor>& anchor) override;
    void usePoints(const PointI* /*points*/, const int32_t* /*corners*/, int32_t /*count*/) override {}
};

class ManualCreateAreaTool : public ManualToolBase {
    QOR_OBJECT(ManualCreateAreaTool, ManualToolBase)
public:
    std::string toolName() const override { return "Point Area or Line"; }
    bool wantsLast() const override { return true; }
    bool wantsNext() const override { return true; }
    // Closed while the fill or the appliqué is on, and without a document.
    bool drawClosed() const override;
    // Two for a line without fill or appliqué, else three.
    uint64_t minimumControlPoints() const override;
    void usePoints(const PointI* points, const int32_t* corners, int32_t count) override;
};

class ManualCreateSatinAreaTool : public ManualCreateAreaTool {
    QOR_OBJECT(ManualCreateSatinAreaTool, ManualCreateAreaTool)
public:
    std::string toolName() const override { return "Point Satin Area"; }
    bool drawClosed() const override { return true; }
    void usePoints(const PointI* points, const int32_t* corners, int32_t count) override;
};

class ManualCreateAreaHoleTool : public ManualToolBase {
    QOR_OBJECT(ManualCreateAreaHoleTool, ManualToolBase)
public:
    ManualCreateAreaHoleTool() { setDrawClosed(true); }
    std::string toolName() const override { return "Point Hole"; }
    bool checkCanMakeLine() override;
    // The document beeps itself for a hole off its object.
    void usePoints(const PointI* points, const int32_t* corners, int32_t count) override;
};

class ManualAddEmbossLineTool : public ManualCurveTool {
    QOR_OBJECT(ManualAddEmbossLineTool, ManualCurveTool)
public:
    ManualAddEmbossLineTool() { setMinimumControlPoints(uint64_t(defaultMinimumControlPoints())); }
    std::string toolName() const override { return "Point Emboss Line"; }
    int32_t defaultMinimumControlPoints() const override { return 2; }
    bool checkCanMakeLine() override;
    void usePoints(const PointI* points, const int32_t* corners, int32_t count) override;
};

class ManualAddVadadaderLineTool : public ManualCurveTool {
    QOR_OBJECT(ManualAddVadadaderLineTool, ManualCurveTool)
public:
    ManualAddVadadaderLineTool() { setMinimumControlPoints(uint64_t(defaultMinimumControlPoints())); }
    std::string toolName() const override { return "Point VadadAder Line"; }
    int32_t defaultMinimumControlPoints() const override { return 2; }
    bool checkCanMakeLine() override;
    void usePoints(const PointI* points, const int32_t* corners, int32_t count) override;
};

} // namespace QorSoftware::Create
