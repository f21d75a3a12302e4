#pragma once
// A click deletes one inner line of the selected object (a hole, an emboss line or a
// multi-wave guide line). The hit test paints the lines one by one into a tiny picture
// round the pointer, so a hit follows exactly what is drawn on screen.
#include "Apps/Create/Tools/BaseTool.h"
#include "Platform/Graphics/AffineMatrix.h"

#include <memory>
#include <string>

namespace QorSoftware::Create {

class DezudizovDocument;

class OutlineDeleteToolBase : public BaseToolWithCP {
    QOR_OBJECT(OutlineDeleteToolBase, BaseToolWithCP)
public:
    static constexpr int kToolLayer = 40;
    // The picture's side in device pixels; the pointer sits at its middle.
    static constexpr int32_t kHitSide = 8;

    uint32_t implemented() const override
    {
        return kSelAssignTool | kSelResignTool | kSelMouseDown | kSelKeyDown | kSelToolName;
    }
    void assignTool() override;
    void resignTool() override;
    void mouseDown(const ToolEvent& event) override { doMouseDown(event); }
    bool keyDown(const ToolEvent& event) override;
    std::string expectedCursors() const override { return "defaultCursor"; }
    virtual void doMouseDown(const ToolEvent& /*event*/) {}

    // Design units to the canvas's device space (window pixels); none without a view.
    std::optional<QorPlatform::Graphics::AffineMatrix> getCTM() const;
    // The line number under the pointer among the last selected object's runs of the
    // name, the later winning; -1 for none.
    int32_t hitTestOutlineWithEvent(const ToolEvent& event, const std::string& outlineName) const;

protected:
    std::shared_ptr<DezudizovDocument> document() const;
};

class DeleteHoleTool : public OutlineDeleteToolBase {
    QOR_OBJECT(DeleteHoleTool, OutlineDeleteToolBase)
public:
    uint32_t implemented() const override
    {
        return OutlineDeleteToolBase::implemented() | kSelMouseMoved | kSelDrawRectForLayer;
    }
    std::string toolName() const override { return "Delete Hole"; }
    virtual std::string outlineName() const { return "hole"; }
    std::string expectedCursors() const override { return "remove;defaultCursor"; }
    int32_t hitTestWithEvent(const ToolEvent& event) const { return hitTestOutlineWithEvent(event, outlineName()); }
    void doMouseDown(const ToolEvent& event) override;
    void mouseMoved(const ToolEvent& event) override;
    // Every selected object's lines of the kind, brightly.
    void drawRect(const ToolRect& dirty, int layer) override;
};

class DeleteEmbossTool : public DeleteHoleTool {
    QOR_OBJECT(DeleteEmbossTool, DeleteHoleTool)
public:
    std::string toolName() const override { return "Delete Emboss Line"; }
    std::string outlineName() const override { return "emboss"; }
};

class DeleteVadadAderLineTool : public DeleteHoleTool {
    QOR_OBJECT(DeleteVadadAderLineTool, DeleteHoleTool)
public:
    std::string toolName() const override { return "Delete VadadAder Line"; }
    std::string outlineName() const override { return "vadadAderLine"; }
};

} // namespace QorSoftware::Create
