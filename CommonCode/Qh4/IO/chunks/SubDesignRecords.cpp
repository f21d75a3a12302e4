#include "Qh4/IO/chunks/SubDesignRecords.h"

#include "Qh4/IO/chunks/ContainerChunks.h"

namespace QorSoftware::libQh4 {

SubDesign::SubDesign(const SubDesign& other)
    : Type(other.Type), HoopSide(other.HoopSide), GroupID(other.GroupID), notation(other.notation),
      colourBlocks(other.colourBlocks),
      recreationParams(other.recreationParams ? other.recreationParams->Clone() : nullptr)
{
}

SubDesign& SubDesign::operator=(const SubDesign& other)
{
    if (this != &other) {
        SubDesign copy(other);
        *this = std::move(copy);
    }
    return *this;
}

namespace {

// Chunks of the records that carry the stitch bytes: a written record is lent, not copied.
template <class Derived, class Record>
class LendingChunkOf : public Qh4ChunkOf<Derived, Record> {
protected:
    bool LendData(const void* record) override
    {
        m_lent = static_cast<const Record*>(record);
        return true;
    }
    const Record& Stored() const { return m_lent ? *m_lent : this->m_record; }

private:
    const Record* m_lent = nullptr;
};

class SubDesignChunk : public LendingChunkOf<SubDesignChunk, SubDesign> {
public:
    static const char* _GetName() { return "sbdn"; }
    uint32_t GetWriteVersion() const override { return Stored().HoopSide == 1 ? 1 : 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0 && version != 1) {
            if (ar.IsStoring())
                throw Qh4Exception{-4};
            return false;
        }
        if (ar.IsStoring()) {
            const SubDesign& r = Stored();
            ar.Wui8(r.Type).WriteUUID(r.GroupID);
            if (version == 1)
                ar.Wui8(r.HoopSide);
            WriteNestedChunk(ar, r.notation);
            ar.Wbool(r.recreationParams ? 1 : 0);
            if (r.recreationParams) {
                // A record that cannot travel refuses the sub-design, so the file
                // never says a record follows where none does.
                const RecreationParameters& params = *r.recreationParams;
                auto chunk = Qh4Chunk::CreateChunk(typeid(params));
                if (!chunk)
                    throw Qh4Exception{-4};
                chunk->Set(*r.recreationParams);
                if (!Qh4Chunk::WriteChunk(ar, chunk.get()))
                    throw Qh4Exception{-4};
            }
            ar.Wui32(CheckedCount<uint32_t>(r.colourBlocks.size()));
            for (const auto& b : r.colourBlocks) {
                ar.WPoint(b.start);
                WriteNestedChunk(ar, b.thread);
                ar.Wui32(CheckedCount<uint32_t>(b.stitchData.size())).Wvui8(b.stitchData);
            }
            return true;
        }
        SubDesign& r = m_record;
        ar.Rui8Ex("Type", r.Type);
        ar.ReadUUIDEx("GroupID", r.GroupID);
        r.HoopSide = 0;
        if (version == 1)
            ar.Rui8Ex("HoopSide", r.HoopSide);
        ReadNestedChunk(ar, r.notation);
        uint8_t hasParams = 0;
        ar.RboolEx("HasRecreationParameters", hasParams);
        r.recreationParams.reset();
        if (hasParams) {
            if (auto chunk = Qh4Chunk::ReadChunk(ar, typeid(RecreationParameters))) {
                r.recreationParams = chunk->Copy<RecreationParameters>();
            }
        }
        uint32_t count = 0;
        ar.Rui32Ex("NumberOfColourBlocks", count);
        ar.BeginVectorOf("ColorBlocks");
        for (uint32_t i = 0; i < count; ++i) {
            ar.BeginVectorItem();
            ColourBlock b;
            ar.RPointEx("ColourBlock-Start", b.start);
            ReadNestedChunk(ar, b.thread);
            uint32_t size = 0;
            ar.Rui32Ex("ColourBlock-StitchDataSize", size);
            ar.Rvui8Ex("ColourBlock-StitchData", b.stitchData, size);
            r.colourBlocks.push_back(std::move(b));
            ar.EndVectorItem();
        }
        ar.EndVectorOf("ColorBlocks");
        return true;
    }
};

class SubDesignsChunk : public LendingChunkOf<SubDesignsChunk, SubDesigns> {
public:
    static const char* _GetName() { return "sbds"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        if (ar.IsStoring()) {
            const auto& list = Stored().designs;
            ar.Wui16(CheckedCount<uint16_t>(list.size()));
            for (const auto& d : list)
                WriteNestedChunk(ar, d);
            return true;
        }
        auto& list = m_record.designs;
        uint16_t count = 0;
        ar.Rui16Ex("NumberOfDesigns", count);
        ar.BeginVectorOf("SubDesigns");
        for (uint16_t i = 0; i < count; ++i) {
            ar.BeginVectorItem();
            SubDesign d;
            if (ReadNestedChunk(ar, d))
                list.push_back(std::move(d));
            ar.EndVectorItem();
        }
        ar.EndVectorOf("SubDesigns");
        return true;
    }
};

} // namespace

void RegisterSubDesignRecordChunks()
{
    RegisterChunkClass<SubDesignsChunk, SubDesigns>();
    RegisterChunkClass<SubDesignChunk, SubDesign>();
}

} // namespace QorSoftware::libQh4
