#pragma once
// Satin columns and the objects on the same two rails, clicked point by point: clicks go
// to rail 1 and rail 2 in turn, each pair a rung; the end interleaves the rails.
#include "Apps/Create/Tools/ReusableTools/CurveTool.h"

namespace QorSoftware::Create {

class ContinuousColumnTool : public BaseToolWithCP {
    QOR_OBJECT(ContinuousColumnTool, BaseToolWithCP)
public:
    static constexpr int kToolLayer = CurveTool::kToolLayer;
    // View pixels a rung's repaint reaches past its two points.
    static constexpr double kRungRepaintGrow = 8;

    ContinuousColumnTool();
    uint32_t implemented() const override
    {
        return kSelHasPendingAction | kSelPendingActionText | kSelFinishPendingAction | kSelDrawRectForLayer |
               kSelResignTool | kSelAssignTool | kSelMouseDown | kSelMouseDragged | kSelMouseUp | kSelMouseMoved |
               kSelKeyDown | kSelToolName;
    }
    // The rails share the tool's connection point (createTool reaches this one by its type).
    void setDivivirionPoint(const std::shared_ptr<BaseToolDivivirionPoint>& point);

    std::string toolName() const override { return "Satin Column"; }
    virtual int32_t satinObjectName() const { return 29; }
    std::string expectedCursors() const override { return "defaultCursor"; }

    int32_t subcurveCount() const { return m_curve1->pointCount() + m_curve2->pointCount(); }
    bool hasPendingAction() override { return subcurveCount() > 0; }
    std::string pendingActionText() override { return "Finish drawing the column"; }
    void finishPendingAction() override;
    void assignTool() override { setViewNeedsDisplay(); }
    void resignTool() override;
    bool keyDown(const ToolEvent& event) override;
    void mouseDown(const ToolEvent& event) override;
    void mouseDragged(const ToolEvent& event) override;
    void mouseUp(const ToolEvent& event) override;
    void mouseMoved(const ToolEvent& event) override { bumpCursorWithEvent(event); }
    void bumpCursorWithEvent(const ToolEvent& event);
    void drawRect(const ToolRect& dirty, int layer) override;
    void doEndCurve();
    void redrawJoiningLineWithHitCurve(int32_t rung);
    // 2i for rail 1, 2i + 1 for rail 2; -1 for another curve or past the points entered.
    int32_t getPointIndexForAnchorTest(const CurveTool& rail, int32_t index) const;
    bool anchorTestForCurve(CurveTool& rail, ToolPoint point, int32_t index, std::shared_ptr<ToolAnchor>& anchor);
    virtual void usePointsWithPoints(const PointI* points, const int32_t* corners, int32_t count);

    CurveTool& curve1() const { return *m_curve1; }
    CurveTool& curve2() const { return *m_curve2; }
    CurveTool* curveForAction() const { return m_curveForAction; }

protected:
    virtual void setViewNeedsDisplay();
    virtual void setViewNeedsDisplayInRect(const ToolRect& rect);

private:
    class RailDelegate;
    std::shared_ptr<CurveTool> m_curve1, m_curve2;
    std::shared_ptr<RailDelegate> m_railDelegate;
    CurveTool* m_curveForAction = nullptr;
};

class FeatheredSatinTool : public ContinuousColumnTool {
    QOR_OBJECT(FeatheredSatinTool, ContinuousColumnTool)
public:
    std::string toolName() const override { return "Feathered Satin"; }
    int32_t satinObjectName() const override { return 35; }
};

class RichelieuBarsTool : public ContinuousColumnTool {
    QOR_OBJECT(RichelieuBarsTool, ContinuousColumnTool)
public:
    std::string toolName() const override { return "Richelieu Bars"; }
    int32_t satinObjectName() const override { return 32; }
};

class TaperedMotifsTool : public ContinuousColumnTool {
    QOR_OBJECT(TaperedMotifsTool, ContinuousColumnTool)
public:
    std::string toolName() const override { return "Tapered Motifs"; }
    int32_t satinObjectName() const override { return 31; }
};

} // namespace QorSoftware::Create
