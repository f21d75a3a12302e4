#include "Qh4/IO/chunks/SplittingRecords.h"

#include "Qh4/IO/chunks/ContainerChunks.h"

namespace QorSoftware::libQh4 {

namespace {

class SplittingChunk : public Qh4ChunkOf<SplittingChunk, Splitting> {
public:
    static const char* _GetName() { return "splt"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        Splitting& r = m_record;
        if (ar.IsStoring()) {
            ar.Wui16(r.Alignment).Wui16(r.Compensation).Wui16(r.Divivirion);
            WriteNestedChunk(ar, r.multiHoop);
            WriteNestedChunk(ar, r.cuts);
            return true;
        }
        ar.Rui16Ex("Alignment", r.Alignment);
        ar.Rui16Ex("Compensation", r.Compensation);
        ar.Rui16Ex("Divivirion", r.Divivirion);
        ReadNestedChunk(ar, r.multiHoop);
        ReadNestedChunk(ar, r.cuts);
        return true;
    }
};

class MultiHoopChunk : public Qh4ChunkOf<MultiHoopChunk, MultiHoop> {
public:
    static const char* _GetName() { return "muhp"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return false; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        MultiHoop& r = m_record;
        if (ar.IsStoring()) {
            ar.WSize(r.HoopSize).Wui16(r.NumHoopsX).Wui16(r.NumHoopsY).Wui16(r.Overlap);
            WriteNestedChunk(ar, r.hoop);
            return true;
        }
        ar.RSizeEx("HoopSize", r.HoopSize);
        ar.Rui16Ex("NumHoopsX", r.NumHoopsX);
        ar.Rui16Ex("NumHoopsY", r.NumHoopsY);
        ar.Rui16Ex("Overlap", r.Overlap);
        ReadNestedChunk(ar, r.hoop);
        return true;
    }
};

class CutChunk : public Qh4ChunkOf<CutChunk, Cut> {
public:
    static const char* _GetName() { return "cut_"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        Cut& r = m_record;
        if (ar.IsStoring()) {
            ar.WRect(r.RectOverlap).Wdouble(r.vxTang).Wdouble(r.vyTang).Wdouble(r.vxPerp).Wdouble(r.vyPerp);
            ar.Wi32(r.Captured).Wui8(r.CutSize);
            ar.Wui32(CheckedCount<uint32_t>(r.polyPoints.size()));
            for (const auto& p : r.polyPoints)
                ar.WPointL(p);
            ar.Wui32(CheckedCount<uint32_t>(r.tempPoints.size()));
            for (const auto& p : r.tempPoints)
                ar.WPointL(p);
            return true;
        }
        ar.RRectEx("RectOverlap", r.RectOverlap);
        ar.RdoubleEx("vxTang", r.vxTang);
        ar.RdoubleEx("vyTang", r.vyTang);
        ar.RdoubleEx("vxPerp", r.vxPerp);
        ar.RdoubleEx("vyPerp", r.vyPerp);
        ar.Ri32Ex("Captured", r.Captured);
        ar.Rui8Ex("CutSize", r.CutSize);
        ReadPoints(ar, "NumberOfPolyPoints", "Poly-Point", r.polyPoints);
        ReadPoints(ar, "NumberOfTempPoints", "Temp-Point", r.tempPoints);
        return true;
    }

private:
    // The count comes from the file: points are appended as they are read, so a lying
    // count ends in a short read, never in a large allocation.
    static void ReadPoints(IStreamArchiver& ar, const char* countKey, const char* pointKey,
                           std::vector<Qh4PointL>& points)
    {
        uint32_t count = 0;
        ar.Rui32Ex(countKey, count);
        points.clear();
        for (uint32_t i = 0; i < count; ++i) {
            Qh4PointL p;
            ar.RPointLEx(pointKey, p);
            points.push_back(p);
        }
    }
};

class CutsChunk : public Qh4ChunkOf<CutsChunk, std::vector<Cut>> {
public:
    static const char* _GetName() { return "cuts"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return false; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        if (ar.IsStoring()) {
            ar.Wui16(CheckedCount<uint16_t>(m_record.size()));
            for (const auto& c : m_record)
                WriteNestedChunk(ar, c);
            return true;
        }
        uint16_t count = 0;
        ar.Rui16Ex("NumberOfCuts", count);
        ar.BeginVectorOf("Cuts");
        for (uint16_t i = 0; i < count; ++i) {
            ar.BeginVectorItem();
            Cut c;
            if (ReadNestedChunk(ar, c))
                m_record.push_back(std::move(c));
            ar.EndVectorItem();
        }
        ar.EndVectorOf("Cuts");
        return true;
    }
};

} // namespace

void RegisterSplittingRecordChunks()
{
    RegisterChunkClass<SplittingChunk, Splitting>();
    RegisterChunkClass<MultiHoopChunk, MultiHoop>();
    RegisterChunkClass<CutChunk, Cut>();
    RegisterChunkClass<CutsChunk, std::vector<Cut>>();
}

} // namespace QorSoftware::libQh4
