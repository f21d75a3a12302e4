#include "Qh4/IO/chunks/AppliqueRecord.h"

#include "Qh4/IO/chunks/ContainerChunks.h"

namespace QorSoftware::libQh4 {

namespace {

// The fabric identifier and the quick-appliqué fields follow the type whether or not
// a picture follows, in writing and in reading alike: every record the writer puts
// out reads back.
class AppliqueChunk : public Qh4ChunkOf<AppliqueChunk, Applique> {
public:
    static const char* _GetName() { return "aplq"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        ar.IsStoring() ? Write(ar) : Read(ar);
        return true;
    }

private:
    void Write(IStreamArchiver& ar) const
    {
        const Applique& r = m_record;
        if (r.shapes.size() != r.beziers.size() || r.ImageType == Qh4ImgInvalid)
            throw Qh4Exception{-4};
        ar.Wui16(CheckedCount<uint16_t>(r.shapes.size()));
        for (size_t s = 0; s < r.shapes.size(); ++s) {
            ar.Wui16(CheckedCount<uint16_t>(r.shapes[s].size()));
            for (const auto& p : r.shapes[s])
                ar.WPointF(p.point).Wbool(p.corner ? 1 : 0);
            ar.Wui16(CheckedCount<uint16_t>(r.beziers[s].size()));
            for (const auto& p : r.beziers[s])
                ar.WPointF(p);
        }
        ar.Wui8(r.Type).Wui16(r.Thickness).Wui8(r.ImageType);
        if (r.Type == 0)
            ar.WriteUUID(r.FabricUUID);
        if (r.Type == 3)
            ar.Wui8(r.QuickAppliqueTexture).WRgb(r.QuickAppliqueColor);
        if (r.ImageType != Qh4ImgNone) {
            ar.Wui32(CheckedCount<uint32_t>(r.ImageData.size())).Wvui8(r.ImageData);
            ar.WSizeF(r.RenderingSize).WPointF(r.Position).Wangle(r.Rotation);
        }
    }

    void Read(IStreamArchiver& ar)
    {
        Applique& r = m_record;
        uint16_t shapes = 0;
        ar.Rui16Ex("NumberOfShapes", shapes);
        ar.BeginVectorOf("Shapes");
        for (uint16_t s = 0; s < shapes; ++s) {
            ar.BeginVectorItem();
            uint16_t count = 0;
            ar.Rui16Ex("NumberOfQorPoints", count);
            std::vector<QorCurve> points;
            for (uint16_t i = 0; i < count; ++i) {
                QorCurve c;
                ar.RPointFEx("Curve-Point", c.point);
                ar.RboolEx("Curve-IsCorner", c.corner);
                points.push_back(c);
            }
            r.shapes.push_back(std::move(points));
            ar.Rui16Ex("NumberOfBeziersPoints", count);
            std::vector<Qh4PointF> bezier;
            for (uint16_t i = 0; i < count; ++i) {
                Qh4PointF p;
                ar.RPointFEx("Bezier-Point", p);
                bezier.push_back(p);
            }
            r.beziers.push_back(std::move(bezier));
            ar.EndVectorItem();
        }
        ar.EndVectorOf("Shapes");
        ar.Rui8Ex("Type", r.Type);
        ar.Rui16Ex("Thickness", r.Thickness);
        ar.Rui8Ex("ImageType", r.ImageType);
        if (r.Type == 0)
            ar.ReadUUIDEx("FabricUUID", r.FabricUUID);
        if (r.Type == 3) {
            ar.Rui8Ex("QuickAppliqueTexture", r.QuickAppliqueTexture);
            ar.RRgbEx("QuickAppliqueColor", r.QuickAppliqueColor);
        }
        if (r.ImageType == Qh4ImgNone)
            return;
        uint32_t size = 0;
        ar.Rui32Ex("ImageSize", size);
        ar.Rvui8Ex("ImageData", r.ImageData, size);
        ar.RSizeFEx("RenderingSize", r.RenderingSize);
        ar.RPointFEx("Position", r.Position);
        ar.RangleEx("Rotation", r.Rotation);
    }
};

} // namespace

void RegisterAppliqueRecordChunk() { RegisterChunkClass<AppliqueChunk, Applique>(); }

} // namespace QorSoftware::libQh4
