#include "CanFileManager/MyObjectRW.h"

#include "CanFileManager/DesignObjectsFactory.h"
#include "Qh4/IO/BaseArchiver.h"

#include <algorithm>

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;

namespace {

// The body of one record: reads stop at the record's end, so a damaged body cannot
// size anything by the bytes of the records after it. Everything else goes to the
// file's archiver, the state word included. A body inside a body talks to the file's
// archiver directly (its end never lies past the outer one's), so each read costs the
// same at any depth and a load stays linear in its records.
class RecordBodyArchiver final : public CBaseArchiver {
public:
    RecordBodyArchiver(CBaseArchiver& outer, uint64_t end)
        : CBaseArchiver(outer.GetUnderlyingStream(), false), m_file(FileOf(outer)), m_end(EndWithin(outer, end))
    {
    }
    size_t Write(size_t, const void*) override { return 0; }
    size_t Read(size_t count, void* destination) override
    {
        const uint64_t pos = m_file.GetPos();
        const uint64_t left = pos < m_end ? m_end - pos : 0;
        return m_file.Read(size_t(std::min<uint64_t>(count, left)), destination);
    }
    uint64_t GetPos() const override { return m_file.GetPos(); }
    void SetPos(uint64_t position) override { m_file.SetPos(position); }
    uint64_t BytesRemaining() override
    {
        const uint64_t pos = m_file.GetPos();
        return pos < m_end ? std::min<uint64_t>(m_end - pos, m_file.BytesRemaining()) : 0;
    }
    uint32_t GetState() const override { return m_file.GetState(); }
    void SetState(uint32_t state) override { m_file.SetState(state); }

private:
    static CBaseArchiver& FileOf(CBaseArchiver& outer)
    {
        auto* body = dynamic_cast<RecordBodyArchiver*>(&outer);
        return body ? body->m_file : outer;
    }
    static uint64_t EndWithin(CBaseArchiver& outer, uint64_t end)
    {
        auto* body = dynamic_cast<RecordBodyArchiver*>(&outer);
        return body ? std::min(end, body->m_end) : end;
    }

    CBaseArchiver& m_file;
    uint64_t m_end;
};

} // namespace

void WriteObject(CBaseArchiver& ar, const MyObject* object, SchemaTriple schema)
{
    if (!object) {
        ar << uint16_t(0) << uint16_t(0) << uint32_t(0);
        return;
    }
    unsigned s = object->ObjectSchema();
    SchemaTriple asked{0, s, schema.version};
    if (const auto adjusted = object->AdjustedWriteSchema(asked))
        s = *adjusted;
    ar << uint16_t(object->ObjectName()) << uint16_t(s) << uint32_t(0);
    const uint64_t p = ar.GetPos();
    const_cast<MyObject*>(object)->Serialize(ar, SchemaTriple{0, s, schema.version});
    const uint64_t e = ar.GetPos();
    ar.SetPos(p - 4);
    ar << uint32_t(e - p);
    ar.SetPos(e);
}

std::unique_ptr<MyObject> ReadObject(CBaseArchiver& ar)
{
    const uint64_t start = ar.GetPos();
    uint16_t type = 0;
    uint16_t schema = 0;
    uint32_t length = 0;
    ar.ReadT(type, true);
    ar.ReadT(schema, true);
    ar.ReadT(length, true);
    // The end is computed in 64 bits and never lies beyond the data, so a skip can
    // neither wrap around to an earlier record nor leave the stream.
    if (length > ar.BytesRemaining()) {
        ar.SetPos(start);
        throw QorSoftware::Archivers::ReadRanOutOfBytes{};
    }
    const uint64_t end = ar.GetPos() + length;
    if (type == 0) {
        ar.SetPos(end);
        return nullptr;
    }
    auto object = Factory::FactorySingleton::instance().Create(type);
    if (!object) {
        ar.SetPos(end);
        return nullptr;
    }
    try {
        RecordBodyArchiver body(ar, end);
        object->Serialize(body, SchemaTriple{schema, 0, SchemaWriteVersion::Current});
    } catch (const CBaseArchiver::BadSchema&) {
        ar.SetState(ar.GetState() | kStateSkippedUnreadableSchema);
        ar.SetPos(end);
        return nullptr;
    }
    return object;
}

namespace {
// Records read inside records on this thread.
thread_local int t_recordNesting = 0;
} // namespace

NestedRecordGuard::NestedRecordGuard()
{
    if (t_recordNesting >= kMaxRecordNesting)
        throw GroupNestingTooDeep{};
    ++t_recordNesting;
}

NestedRecordGuard::~NestedRecordGuard() { --t_recordNesting; }

} // namespace ShapeListObjects
