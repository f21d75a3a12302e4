#pragma once
// The objects that stand for one machine event each: single stitch, jump, stop,
// colour change, tie and alignment stitch.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectViews.h"
#include "Qh4Values/EmbThread.h"
#include "StitchList/ColourData.h"

#include <memory>
#include <string>

namespace ShapeListObjects {

// The shared operations of the simple objects; every one of them answers null for
// the conversions it does not offer.
template <ObjectTypes N, unsigned V>
class SimpleObjectT : public MyObjectT<N, V> {
public:
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
};

// Start and end point, enumerated as the group "outline".
template <ObjectTypes N, unsigned V>
class TwoPointObjectT : public SimpleObjectT<N, V> {
public:
    PointI start;
    PointI end;

    void EnumPointData(const MyObject::EnumCallback& callback, const char* group,
                       const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {{1, "outline"}}; }
    const PointI* GetFirstPoint(std::string* path) const override;
    const PointI* GetLastPoint(std::string* path) const override;
};

// One point, enumerated as the group "single".
template <ObjectTypes N, unsigned V>
class OnePointObjectT : public SimpleObjectT<N, V> {
public:
    PointI point;

    void EnumPointData(const MyObject::EnumCallback& callback, const char* group,
                       const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {{0, "single"}}; }
    const PointI* GetFirstPoint(std::string* path) const override;
    const PointI* GetLastPoint(std::string* path) const override;
};

class SNormalStitch : public TwoPointObjectT<ObjectTypes::NormalStitch, 2> {
public:
    static constexpr bool kConstructWithUseDefault = true;
    static constexpr int32_t kDefaultLength = 60;

    explicit SNormalStitch(uint32_t length = kUseDefaultValue) { SetDefaults(length); }
    SNormalStitch(PointI from, PointI to, int32_t length);
    void SetDefaults(uint32_t length);

    int32_t stitchLength = kDefaultLength;

    std::unique_ptr<MyObject> Create() const override;
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

class SJumpStitch : public TwoPointObjectT<ObjectTypes::JumpStitch, 0> {
public:
    SJumpStitch() = default;
    SJumpStitch(PointI from, PointI to);

    std::unique_ptr<MyObject> Create() const override;
    void CopyProperties(const MyObject*) override {}
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

class SStopStitch : public OnePointObjectT<ObjectTypes::StopStitch, 2> {
public:
    enum class EStopText : int32_t { Text0 = 0, Text1 = 1, Text2 = 2, Text3 = 3 };

    SStopStitch() = default;
    explicit SStopStitch(PointI at) { point = at; }

    std::string stopText;
    // One of the four localized stop messages; other values keep the text.
    void SetStopText(EStopText which);

    std::unique_ptr<MyObject> Create() const override;
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

class SColourStitch : public OnePointObjectT<ObjectTypes::ColourStitch, 3>, public IColourChangeView {
public:
    SColourStitch() { SetDefaults(); }
    explicit SColourStitch(PointI at);
    SColourStitch(PointI at, const QorSoftware::ColourData& colour);
    SColourStitch(PointI at, const QorSoftware::Qh4::CEmbThread& thread);
    void SetDefaults();

    // Copies in; the dirty flag stays.
    void SetEmbThread(const QorSoftware::Qh4::CEmbThread& thread) { *m_thread = thread; }
    QorSoftware::Qh4::CEmbThread GetEmbThread() const override { return *m_thread; }
    void SetColourData(const QorSoftware::ColourData& colour);
    QorSoftware::ColourData GetColourData() const;

    std::unique_ptr<MyObject> Create() const override;
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

private:
    std::unique_ptr<QorSoftware::Qh4::CEmbThread> m_thread = std::make_unique<QorSoftware::Qh4::CEmbThread>();
};

class STieStitch : public OnePointObjectT<ObjectTypes::TieStitch, 0> {
public:
    static constexpr bool kConstructWithUseDefault = true;

    explicit STieStitch(uint32_t type = kUseDefaultValue) { SetDefaults(type); }
    STieStitch(PointI at, uint32_t type);
    void SetDefaults(uint32_t type);

    uint32_t tieType = 0;

    std::unique_ptr<MyObject> Create() const override;
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

class SAlignment : public OnePointObjectT<ObjectTypes::Alignment, 1> {
public:
    static constexpr bool kConstructWithUseDefault = true;
    enum class AlignmentType : uint8_t {
        eCross = 0,
        eTopLeft = 1,
        eTopRight = 2,
        eBottomLeft = 3,
        eBottomRight = 4,
        ePoint = 5,
    };
    // "???" for a value without a name.
    static std::string ToString(AlignmentType type);

    explicit SAlignment(uint32_t type = kUseDefaultValue) { SetDefaults(type); }
    SAlignment(PointI at, uint32_t type);
    void SetDefaults(uint32_t type);

    AlignmentType alignmentType = AlignmentType::eCross;

    std::unique_ptr<MyObject> Create() const override;
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

} // namespace ShapeListObjects
