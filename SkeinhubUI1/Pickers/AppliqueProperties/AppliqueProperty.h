#pragma once
// The appliqué settings of a digitizing tool as an object of the object model, with no
// points and no stitches of its own: the method, the edge's satin line and the stitch
// lengths of the running and double outlines.
#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace AppliqueProperties {

class CAppliqueProperty : public ShapeListObjects::MyObjectT<ShapeListObjects::ObjectTypes::NoObject, 0> {
public:
    static constexpr int32_t kDefaultDensity = 4;
    static constexpr int32_t kDefaultWidth = 40;
    static constexpr int32_t kDefaultRunningLength = 20;
    static constexpr int32_t kDefaultDoubleLength = 20;

    bool satinLineUnderlay = true;
    int32_t satinLineDensity = kDefaultDensity;
    int32_t satinLineWidth = kDefaultWidth;          // 0.1 mm
    int32_t runningStitchLength = kDefaultRunningLength; // 0.1 mm
    int32_t doubleStitchLength = kDefaultDoubleLength;   // 0.1 mm
    int32_t method = 0;

    // Underlay on and method 0; each value equal to kUseDefaultValue takes its default.
    void SetDefaults(uint32_t density, uint32_t width, uint32_t runningLength, uint32_t doubleLength);

    std::vector<ShapeListObjects::ExposedPointGroup> ExposedPoints() const override { return {}; }
    std::unique_ptr<ShapeListObjects::MyObject> Create() const override;
    // Only from another object of type 0.
    void CopyProperties(const ShapeListObjects::MyObject* other) override;
    std::unique_ptr<ShapeListObjects::MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<ShapeListObjects::MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(ShapeListObjects::SchemaTriple) const override { return 0u; }
    void Serialize(QorSoftware::CBaseArchiver&, ShapeListObjects::SchemaTriple) override {}
    void WriteKeyValue(ShapeListObjects::IKeyValueTreeWriter&) const override {}
    const ShapeListObjects::PointI* GetFirstPoint(std::string*) const override { return nullptr; }
    const ShapeListObjects::PointI* GetLastPoint(std::string*) const override { return nullptr; }
    void CreateStitches(ShapeListObjects::ICreateStitchesContext&) const override {}
    void Accept(ShapeListObjects::MyObjectVisitorBase& v) override { ShapeListObjects::AcceptVisitor(*this, v); }
    void AcceptConst(ShapeListObjects::MyObjectVisitorBase& v) const override { ShapeListObjects::AcceptVisitor(*this, v); }
};

} // namespace AppliqueProperties
