#pragma once
// Small object classes for the tests: a two-point stitch with a length setting (in
// the single stitch's record layout), and stand-ins for the area, speciality fill,
// colour change and satin-like wrapper that live above the object core.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectViews.h"
#include "CanFileManager/OneObjComposite.h"
#include "CanFileManager/PointRecords.h"
#include "Maths/Rounding.h"

#include <memory>
#include <vector>

namespace FakeObjects {

using namespace ShapeListObjects;

inline constexpr ObjectTypes kPairType = ObjectTypes(27);

// Schema 2: u32 stitch length, then start and end points; schema 1 has no length.
class PairStitch : public MyObjectT<kPairType, 2> {
public:
    // The outline must hold two points and two types from the start: saving, loading and the end
    // point getters use index 0 and 1 without a check.
    PairStitch()
    {
        outline.points = {{0, 0}, {0, 0}};
        outline.types = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
    }
    PairStitch(PointI a, PointI b, uint32_t length) : PairStitch()
    {
        outline.points = {a, b};
        stitchLength = length;
    }

    MyObjPtsWithCorners outline;
    // A fresh object that loads a schema 1 record keeps this 60, since such a record holds no
    // length.
    uint32_t stitchLength = 60;

    void EnumPointData(const EnumCallback& callback, const char* group, const EnumPointParameters&) override
    {
        // A null or empty group asks for everything; a name other than outline gets no callback.
        if (group && *group && std::string(group) != "outline")
            return;
        // The callback works on a copy, and its edits are taken over only when it returns true. A
        // refused edit leaves the points and the dirty flag as they were.
        std::vector<PointI> copy = outline.points;
        EnumData d;
        d.points = copy.data();
        d.curveTypes = outline.types.data();
        d.count = uint32_t(copy.size());
        d.type = EnumData::Type::OpenLine;
        d.flags = EnumData::kFlagGeometry;
        if (callback("outline", d, this)) {
            outline.points = copy;
            SetDirty(true);
        }
    }
    void SetPoint(const StrPointIx& path, const PointI* p, const CurvePointType& type,
                  const EnumPointParameters&) override
    {
        // rfind with position 0 tests for a prefix. For "outline.1" the helper gets ".1", with the
        // seven letters cut off, and the object becomes dirty only when the helper returns true.
        if (path.str().rfind("outline", 0) == 0 &&
            SetPointFn_Outline(&outline, path.str().substr(7), p, type.Effective()))
            SetDirty(true);
    }
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {{1, "outline"}}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<PairStitch>(); }
    void CopyProperties(const MyObject* other) override
    {
        // Null or another class fails the cast and changes nothing. The points are not copied
        // here; Clone does that.
        if (const auto* o = dynamic_cast<const PairStitch*>(other))
            stitchLength = o->stitchLength;
    }
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override
    {
        auto c = std::make_unique<PairStitch>();
        c->outline = outline;
        c->stitchLength = stitchLength;
        return c;
    }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple s) const override
    {
        // Version1 needs schema 1, in which Serialize leaves out the length. An empty answer asks
        // for no adjustment.
        if (s.version == SchemaWriteVersion::Version1)
            return 1u;
        return {};
    }
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple s) override
    {
        if (ar.IsStoring()) {
            // Writing and reading must keep one order: the length first, in schema 2 only, then
            // the start and the end point.
            if (s.writeSchema == 2)
                ar << stitchLength;
            WritePoint(ar, outline.points[0]);
            WritePoint(ar, outline.points[1]);
            return;
        }
        // Thrown before anything is read, so an unknown schema leaves the object unchanged.
        if (s.readSchema != 1 && s.readSchema != 2)
            throw QorSoftware::CBaseArchiver::BadSchema{};
        if (s.readSchema == 2)
            ar.ReadT(stitchLength, true);
        outline.points[0] = ReadPoint(ar);
        outline.points[1] = ReadPoint(ar);
        SetDirty(true);
    }
    void WriteKeyValue(IKeyValueTreeWriter& w) const override
    {
        AutoKVTScope scope(w, "PairStitch");
        w.WriteKeyValue("stitchLength", ToString(stitchLength));
        WriteSelfPointData(w, "pointData", *this, StandardSelfPointFilter);
    }
    const PointI* GetFirstPoint(std::string* path) const override
    {
        return Helpers::GetOnePoint(outline.points[0], path, "outline.0");
    }
    const PointI* GetLastPoint(std::string* path) const override
    {
        return Helpers::GetOnePoint(outline.points[1], path, "outline.1");
    }
    void CreateStitches(ICreateStitchesContext& context) const override
    {
        SetDirty(false);
        // Clearing first keeps a second run from adding to the stitches of the first. The push and
        // pop must stay paired around the adds, so that the context has this object as the current
        // one while they are made.
        GetStitchBuffer()->Clear();
        context.PushCurrentObject(this);
        // Points are scaled per axis, then rounded with halves away from zero: 5 at a scale of 0.5
        // gives 2.5 and so 3, and -5 gives -3.
        for (const auto& p : outline.points)
            context.Add(QorSoftware::Qh4::CEmbStitch(
                {QorSoftware::Maths::RoundHalfAwayFromZero(p.x * context.GetSx()),
                 QorSoftware::Maths::RoundHalfAwayFromZero(p.y * context.GetSy())},
                QorSoftware::Qh4::EmbStitchType::Stitch, true, true));
        context.PopCurrentObject();
    }
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

// Implements every pure operation trivially, for stand-ins of a given type id.
template <ObjectTypes N>
class Plain : public MyObjectT<N, 0> {
public:
    // Create and Clone make a bare Plain of the same type number, so fields and views of a class
    // derived from it are not carried over.
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<Plain>(); }
    void CopyProperties(const MyObject*) override {}
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override { return std::make_unique<Plain>(); }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple) const override { return {}; }
    void Serialize(QorSoftware::CBaseArchiver&, SchemaTriple) override {}
    void WriteKeyValue(IKeyValueTreeWriter& w) const override { AutoKVTScope scope(w, "Plain"); }
    const PointI* GetFirstPoint(std::string*) const override { return nullptr; }
    const PointI* GetLastPoint(std::string*) const override { return nullptr; }
    void CreateStitches(ICreateStitchesContext&) const override {}
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

class FakeArea : public Plain<ObjectTypes::Area>, public IAreaPartsView {
public:
    // Parts and flags are independent: GetLineObject returns the line even when hasLine is false,
    // so a test can hold a part that is not to be stitched.
    std::unique_ptr<MyObject> fill, line;
    bool hasFill = false, hasLine = false;
    uint8_t appliqueMethod = 0;
    bool HasFill() const override { return hasFill; }
    bool HasLine() const override { return hasLine; }
    const MyObject* GetFillObject() const override { return fill.get(); }
    const MyObject* GetLineObject() const override { return line.get(); }
    uint8_t GetAppliqueMethod() const override { return appliqueMethod; }
};

class FakeSpecialityFill : public Plain<ObjectTypes::SpecialityFill>, public ISpecialityFillView {
public:
    explicit FakeSpecialityFill(int subType) : m_subType(subType) {}
    // Sub-types count up from type number 21, so 0 reports 21 and 3 reports 24. The value is not
    // limited, which lets a test report a number that has no text key, such as 25.
    ObjectTypes ObjectNameWithSpecialitySubType() const override { return ObjectTypes(21 + m_subType); }

private:
    int m_subType;
};

class FakeColourChange : public Plain<ObjectTypes::ColourStitch>, public IColourChangeView {
public:
    QorSoftware::Qh4::CEmbThread thread;
    QorSoftware::Qh4::CEmbThread GetEmbThread() const override { return thread; }
};

// The satin-like wrapper: a one-object composite reporting type 37.
class FakeSatinLike : public SOneObjComposite {
public:
    using SOneObjComposite::SOneObjComposite;
    // The inherited constructors let a test wrap an object or leave the wrapper empty; Create
    // makes an empty one.
    ObjectTypes ObjectName() const override { return ObjectTypes::ContinuousSatinLike; }
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<FakeSatinLike>(); }
    void CopyProperties(const MyObject*) override {}
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple) const override { return {}; }
    void Serialize(QorSoftware::CBaseArchiver&, SchemaTriple) override {}
    void WriteKeyValue(IKeyValueTreeWriter&) const override {}
};

} // namespace FakeObjects
