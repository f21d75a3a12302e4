/*
 * Lets tests run the exports without the real area objects and stitch pass, and look at what was
 * asked of them. FakeAreaObjects and FakeStitchPass put themselves into global registrations on
 * construction, so the exports reach them without being handed them. The factory makes FakeFill
 * and FakeArea objects that just store what they receive. The pass then gets the shape list
 * holding them, records it with its parameters and writes stitches into the target design. Both
 * fakes must outlive the exports that use them.
 */
#pragma once
// Stand-ins for what the exports ask of the subsystems above the object core: the
// shape list's final stitch pass, and the fill and area objects of the cut designs.
// The pass stitches every object through one context in list order and sews an
// area's line part along its fill outline, closed.
#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "CanFileManager/tests/FakeObjects.h"
#include "CanFileManager/tests/LineGeneratorFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ShapeListFakes {

using namespace ShapeListObjects;

// One point group as it was added: the path as text, and kinds parallel to points with one entry
// for each.
struct PointGroup {
    std::string name;
    std::vector<PointI> points;
    std::vector<int32_t> kinds;
};

class FakeFill : public FakeObjects::Plain<ObjectTypes::FillStitch> {
public:
    std::vector<PointGroup> groups;

    bool ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                          EModifyPointGroupOperation operation) override
    {
        // A failed EXPECT does not stop the method, so a call with another operation fails the
        // test but is still recorded.
        EXPECT_EQ(operation, EModifyPointGroupOperation::Add);
        // The points are copied, so the record does not depend on the caller's array after the
        // call.
        PointGroup g{path.str(), std::vector<PointI>(points, points + count), {}};
        for (int32_t i = 0; i < count; ++i)
            g.kinds.push_back(types[size_t(i)]);
        groups.push_back(std::move(g));
        return true;
    }
    std::unique_ptr<MyObject> Clone() const override
    {
        auto c = std::make_unique<FakeFill>();
        c->groups = groups;
        return c;
    }
};

class FakeArea : public FakeObjects::Plain<ObjectTypes::Area> {
public:
    // Both parts are owned and may be null. The flags are kept apart from them: a cutwork area has
    // a fill object that carries its outlines while hasFill is false.
    std::unique_ptr<MyObject> fill, line;
    bool hasFill = false, hasLine = false, closeStitchingLines = false;

    // Deep copy: the parts are cloned too, and a part that is null stays null.
    std::unique_ptr<MyObject> Clone() const override
    {
        auto c = std::make_unique<FakeArea>();
        c->fill = fill ? fill->Clone() : nullptr;
        c->line = line ? line->Clone() : nullptr;
        c->hasFill = hasFill;
        c->hasLine = hasLine;
        c->closeStitchingLines = closeStitchingLines;
        return c;
    }
};

class FakeAreaObjects : public IAreaObjectsFactory {
public:
    // The previous factory is saved in the initialiser, before the body replaces it. The
    // destructor puts it back, so nested instances must be destroyed in reverse order.
    FakeAreaObjects() : m_previous(GetAreaObjectsFactory()) { SetAreaObjectsFactory(this); }
    ~FakeAreaObjects() override { SetAreaObjectsFactory(m_previous); }
    IAreaObjectsFactory* m_previous;

    // Satin is not faked: this maker and the next return null, so a test that needs satin objects
    // has to extend the class.
    std::unique_ptr<MyObject> MakeContinuousSatin(const PointI*, const int32_t*, uint32_t, uint32_t, uint32_t,
                                                  uint32_t) override
    {
        return nullptr;
    }
    std::unique_ptr<MyObject> MakeFeatheredSatin(const PointI*, const int32_t*, uint32_t, uint32_t, uint32_t,
                                                 int32_t) override
    {
        return nullptr;
    }
    std::unique_ptr<MyObject> MakeFillStitch() override { return std::make_unique<FakeFill>(); }
    std::unique_ptr<MyObject> MakeArea(std::unique_ptr<MyObject> fill, bool hasFill, std::unique_ptr<MyObject> line,
                                       bool hasLine, bool closeStitchingLines) override
    {
        auto a = std::make_unique<FakeArea>();
        a->fill = std::move(fill);
        a->line = std::move(line);
        a->hasFill = hasFill;
        a->hasLine = hasLine;
        a->closeStitchingLines = closeStitchingLines;
        return a;
    }
};

// Destruction clears the registration instead of restoring an earlier pass, so keep only one
// instance alive at a time.
class FakeStitchPass : public IShapeListStitchPass {
public:
    FakeStitchPass() { SetShapeListStitchPass(this); }
    ~FakeStitchPass() override { SetShapeListStitchPass(nullptr); }

    void CreateStitchesFinal(const CShapeList& list, const CreateStitchesParams& params,
                             QorSoftware::Qh4::IEmbSubDesign& design) override
    {
        // Parameters and objects are recorded before any sewing, one entry each per call, so
        // calls[i] and lists[i] match. The shared pointers keep the objects readable after the
        // caller has dropped its list.
        calls.push_back(params);
        std::vector<std::shared_ptr<const MyObject>> objects;
        // Entries without an object are left out, so positions in lists can differ from those in
        // the shape list.
        for (const auto& entry : list.entries())
            if (entry && entry->object)
                objects.push_back(entry->object);
        lists.push_back(objects);
        auto ctx = ICreateStitchesContext::MakeDefault(params.scale.sx, params.scale.sy, params.feltingNeedleLength);
        for (const auto& object : objects) {
            std::unique_ptr<MyObject> sewn;
            const MyObject* o = object.get();
            if (const auto* area = dynamic_cast<const FakeArea*>(o)) {
                // An area is sewn through its line alone. Without one it yields no stitches,
                // whatever its fill holds.
                if (!area->hasLine || !area->line)
                    continue;
                // The listed objects are const and shared with the record, so the outline goes
                // into a clone and tests still see the line as the export made it.
                sewn = area->line->Clone();
                if (auto* run = dynamic_cast<SRunningStitch*>(sewn.get()))
                    if (const auto* fill = dynamic_cast<const FakeFill*>(area->fill.get()); fill && !fill->groups.empty()) {
                        run->Store().points = fill->groups[0].points;
                        // Repeating the first point closes the outline: the 4 corners of a square
                        // become 5 points. Later groups, the holes, are not sewn.
                        run->Store().points.push_back(fill->groups[0].points.front());
                        // The types are assigned after the closing point is added so that both
                        // arrays have equal length. The recorded kinds are not used here; every
                        // point is treated as a corner.
                        run->Store().types.assign(run->Store().points.size(), ECurvePointType::CornerPoint);
                    }
                // sewn is declared outside this block, so the clone lives until its stitches have
                // been copied below.
                o = sewn.get();
            }
            o->CreateStitches(*ctx);
            auto buffer = o->GetStitchBuffer();
            // Colours are stored apart from the stitches, in the order of the colour changes. The
            // pointer moves on by one at each change, so there must be a colour for every one of
            // them.
            const QorSoftware::Qh4::CEmbThread* colour = buffer->GetColourBuffer().first;
            for (auto* s = buffer->BeginStitch(); s != buffer->EndStitch(); ++s) {
                if (s->stitchType == QorSoftware::Qh4::EmbStitchType::ColourChange)
                    design.AddColourStitch(*colour++, s->pt, s->selected, s->visible);
                else
                    design.AddStitch(*s);
            }
        }
    }

    std::vector<CreateStitchesParams> calls;
    std::vector<std::vector<std::shared_ptr<const MyObject>>> lists;
};

} // namespace ShapeListFakes
