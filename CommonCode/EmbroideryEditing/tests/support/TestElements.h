/*
 * Answers the element interface from public fields, so that a test can set up a state directly and
 * read back what a container or list did to it. The drawing and tracker calls have no effect, and
 * UpdateElement only counts its calls.
 */
#pragma once
// A plain leaf element for tests of the container and the list: it keeps a name and
// the state flags and draws nothing.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"

#include <memory>
#include <string>

namespace QorTest {

using namespace QorSoftware::EmbroideryEditing;

class CTestLeaf : public IBaseElement {
public:
    explicit CTestLeaf(std::string name = {}, bool selected = false) : name(std::move(name)), selected(selected) {}
    uint64_t UniqueID() const override { return id; }
    // Goes through the constructor, so just the name and the selected flag carry over. The clone
    // gets its own id and starts enabled, in the hoop, with no group id, an untouched rect and
    // zero updates.
    std::unique_ptr<IBaseElement> Clone(bool) const override { return std::make_unique<CTestLeaf>(name, selected); }
    QorSoftware::CommonTypes::RectI GetDisplayRectangle() override { return rect; }
    QorSoftware::Maths::AffineTransform GetTransform() const override { return {}; }
    std::string GroupID() override { return groupId; }
    void SetGroupID(std::string g) override { groupId = std::move(g); }
    // The argument is ignored: every way of asking gets the plain flag.
    bool IsSelected(EIsSelectedGet) override { return selected; }
    void SetSelected(bool s) override { selected = s; }
    bool IsEnabled() override { return enabled; }
    void SetEnabled(bool e) override { enabled = e; }
    EInHoop IsInHoop() override { return inHoop; }
    void SetInHoop(EInHoop s) override { inHoop = s; }
    bool Draw(IDrawContext&) override { return true; }
    void DrawOverViewDesign(IDrawContext&) override {}
    void InvalidatePreviewImage() override {}
    // Lets a test check how often an update was passed down to the leaf.
    void UpdateElement() override { ++updates; }
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext&) override { return {}; }
    void DrawTracker(IDrawContext&, float) override {}
    QorSoftware::ExtendedEnum GetTrackerPoints(QorSoftware::CommonTypes::PointI, float, bool) override { return {}; }
    QorSoftware::CommonTypes::PointI GetHitPoint(QorSoftware::ExtendedEnum) override { return {}; }

    uint64_t id = GenerateUniqueID();
    std::string name;
    bool selected = false;
    bool enabled = true;
    EInHoop inHoop = InHoop;
    std::string groupId;
    QorSoftware::CommonTypes::RectI rect;
    int updates = 0;
};

} // namespace QorTest
