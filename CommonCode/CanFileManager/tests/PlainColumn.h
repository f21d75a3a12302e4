#pragma once
// The satin column base with nothing of its own, for tests, benchmarks and the fuzz
// entry point: the column types that give it settings come later.
#include "CanFileManager/DesignObjectsSatinType.h"

namespace ShapeListObjects::Testing {

class PlainColumn : public SContinuousSatinBase {
public:
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<PlainColumn>(); }
    void CopyProperties(const MyObject*) override {}
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    ObjectTypes ObjectName() const override { return ObjectTypes(28); }
    unsigned ObjectSchema() const override { return 0; }
    std::unique_ptr<MyObject> Clone() const override { return nullptr; }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple) const override { return {}; }
    void WriteKeyValue(IKeyValueTreeWriter&) const override {}
    void CreateStitches(ICreateStitchesContext&) const override {}
    void Accept(MyObjectVisitorBase&) override {}
    void AcceptConst(MyObjectVisitorBase&) const override {}
};

} // namespace ShapeListObjects::Testing
