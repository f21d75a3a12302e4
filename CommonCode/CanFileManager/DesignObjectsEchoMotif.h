#pragma once
// The echo fill (type 41), rings that echo the shape sewn one after the other with
// short ties, and the motif fill (type 19), a grid of small motifs.
#include "CanFileManager/DesignObjectsFillType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ShapeListObjects {

class SEchoFill : public MyObjectFillCommon {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::EchoFill;
    static constexpr unsigned kSchema = 1;

    SEchoFill();
    SEchoFill(const PointI* points, PointTypeView types, int32_t count);
    ~SEchoFill() override;

    uint32_t gap = 50;
    uint32_t echoCount = 5;
    uint32_t echoStyle = 0;     // 0 circle, 1 square, 2 diamond
    uint32_t echoDirection = 0; // 0 internal without limit, 1 internal, 2 external, 3 both
    uint32_t stitchType = 0;    // 0 running, 1 double, 2 triple
    uint32_t stitchLength = 15;

    void SetDefaults();
    // A back-and-forth tie of about `length` at the first point of the ring, along it
    // from its start or back from its end.
    static void AddSmartTieStitch(ICreateStitchesContext& ctx, const PointI* points, size_t count, bool atStart,
                                  int32_t length);

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SEchoFill>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

private:
    void StitchShapeImpl(ICreateStitchesContext& context) const;
};

struct MotifFillMotif {
    uint32_t motifId = 575;
    uint32_t height = 5;
    uint32_t width = 80;
    bool bReverse = false;
    bool bMirror = false;
};

class SMotifFill : public MyObjectFillCommon {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::MotifFill;
    static constexpr unsigned kSchema = 3;

    SMotifFill();
    SMotifFill(const PointI* points, PointTypeView types, int32_t count, int32_t angle = 0);
    ~SMotifFill() override;

    MotifFillMotif motifs[2];
    int32_t angle = 0;
    bool isTripleRun = false;
    uint32_t stitchLength = 20;
    int32_t gapHeight = 0;
    int32_t gapWidth = 0;
    int32_t offsetHeight = 0;
    int32_t offsetWidth = 0;
    bool usingMotif2 = false;
    bool centreOnMotif = false;

    void SetDefaults();

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SMotifFill>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

} // namespace ShapeListObjects

namespace MotifRun {
class CMotifFillHelper;
}

namespace ShapeListObjects::MotifParameters {
// The motif fill's shape and settings as the motif-fill generator takes them.
void CopySettings(const SMotifFill& fill, MotifRun::CMotifFillHelper& helper);
} // namespace ShapeListObjects::MotifParameters
