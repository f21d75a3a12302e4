#pragma once
// Chunk framing of the container: a four-character tag, an unsigned 32-bit version,
// an unsigned 32-bit body size, then the body, which may hold further chunks. Each
// chunk kind is a class that holds one record; a process-wide registry maps record
// types, data types (a common base of several records) and tags to chunk classes.
#include "Qh4/IO/StreamArchiver.h"

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>

namespace QorSoftware::libQh4 {

class Qh4Chunk {
public:
    virtual ~Qh4Chunk() = default;
    virtual uint32_t GetWriteVersion() const = 0;
    virtual const char* GetName() const = 0;
    // Whether a reader may not silently skip this kind where another was expected.
    virtual bool IsMandatory() const = 0;
    // Writes the held record when the archiver is storing, else reads it; false when
    // the class does not handle the body (a version it cannot read).
    virtual bool Serialize(IStreamArchiver& ar, int version) = 0;

    // The held record, typed: R is the kind's record type or its data type (a common
    // base of several records). Refused (false, null, nothing copied) for other types.
    template <class R>
    bool Set(const R& record)
    {
        if (!Holds(typeid(R)))
            return false;
        SetData(&record);
        return true;
    }
    template <class R>
    bool Get(R& record) const
    {
        if (!Holds(typeid(R)))
            return false;
        GetData(&record);
        return true;
    }
    // Get for a chunk about to be dropped: the record may be moved out.
    template <class R>
    bool Take(R& record)
    {
        if (!Holds(typeid(R)))
            return false;
        TakeData(&record);
        return true;
    }
    // Lends the record to a chunk that is only written: kinds with large records
    // serialise it where it lies instead of holding a copy. False (nothing lent) for
    // other types or kinds that copy; use Set then.
    template <class R>
    bool Lend(const R& record)
    {
        return Holds(typeid(R)) && LendData(&record);
    }
    // A new copy of the record, as R.
    template <class R>
    std::unique_ptr<R> Copy() const
    {
        if (!Holds(typeid(R)))
            return nullptr;
        void* p = nullptr;
        GetDataForPtr(p);
        return std::unique_ptr<R>(static_cast<R*>(p));
    }
    // Whether the kind registered under this chunk's name has that record or data type.
    bool Holds(const std::type_info& type) const;

    // A new chunk for the first registered class of that record type, or null.
    static std::unique_ptr<Qh4Chunk> CreateChunk(const std::type_info& recordType);
    // The size is exact and a refused record leaves nothing behind: on a memory stream
    // standing at its end the chunk goes in place and is cut back when refused, else
    // the body is serialised in memory first. False when the chunk is null or refuses.
    static bool WriteChunk(IStreamArchiver& ar, const Qh4Chunk* chunk);
    // The next chunk when its class holds `expected` as record or data type; null for
    // an unknown tag, an optional chunk of another kind, or a refused version. The
    // stream always ends up behind the chunk. A mandatory chunk of another kind
    // throws Qh4Exception -3; chunks nested deeper than kMaxNesting throw -2.
    static std::unique_ptr<Qh4Chunk> ReadChunk(IStreamArchiver& ar, const std::type_info& expected);
    // Skips the next chunk; true when it was of the expected type. Never throws -3.
    static bool SkipChunk(IStreamArchiver& ar, const std::type_info& expected);

    static constexpr int kMaxNesting = 32;

protected:
    // The record behind the typed accessors, which have checked its type: as the record
    // type, or as the data type where the kind's class says so.
    virtual void SetData(const void* record) = 0;
    virtual void GetData(void* record) const = 0;
    // A new heap copy of the record, owned by the caller.
    virtual void GetDataForPtr(void*& record) const = 0;
    // GetData that may leave the held record moved from.
    virtual void TakeData(void* record) { GetData(record); }
    // Keeps a pointer to the caller's record for writing; the record outlives the write.
    virtual bool LendData(const void*) { return false; }
};

using ChunkFactory = std::unique_ptr<Qh4Chunk> (*)();
using ChunkNameFn = const char* (*)();

struct _chunkInfo {
    const std::type_info* recordType;
    ChunkFactory createInstance;
    const std::type_info* dataType;
    ChunkNameFn getName;
};

// Appends an entry unless one with the same record type exists: the first
// registration wins. Safe from any thread.
void RegisterChunk(const std::type_info& recordType, ChunkFactory factory, const std::type_info& dataType,
                   ChunkNameFn getName);

template <class ChunkClass, class Record, class Data = Record>
void RegisterChunkClass()
{
    RegisterChunk(typeid(Record), &ChunkClass::CreateInstance, typeid(Data), &ChunkClass::_GetName);
}

// A copy of the registry, in registration order.
std::vector<_chunkInfo> RegisteredChunks();

// The chunk classes of the container, registered when the program's static data is
// initialised (defined with the start-up table; record chunk classes add themselves
// there).
void RegisterStartupChunks();

// Base of the usual chunk class: holds one record by value and copies it in and out.
// Derived must provide static _GetName() and CreateInstance(), GetWriteVersion,
// IsMandatory and Serialize.
template <class Derived, class Record>
class Qh4ChunkOf : public Qh4Chunk {
public:
    const char* GetName() const override { return Derived::_GetName(); }
    static std::unique_ptr<Qh4Chunk> CreateInstance() { return std::make_unique<Derived>(); }

protected:
    void SetData(const void* record) override { m_record = *static_cast<const Record*>(record); }
    void GetData(void* record) const override { *static_cast<Record*>(record) = m_record; }
    void TakeData(void* record) override { *static_cast<Record*>(record) = std::move(m_record); }
    void GetDataForPtr(void*& record) const override { record = new Record(m_record); }
    Record m_record{};
};

} // namespace QorSoftware::libQh4
