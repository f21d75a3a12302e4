/*
 * Turns scalars into little-endian bytes and back. The stream operators go through Put or Get,
 * which settle the byte order and call the virtual Write or Read, and these forward to the stream.
 * The templated helpers sit on top of the operators, so a derived class that overrides an operator
 * also changes what they store and load. The read and write position is kept by the stream, not
 * here. The two templates at the end supply a memory stream of their own to the base they are
 * given.
 */
#pragma once
// The older archiver of unkeyed little-endian scalars and raw bytes over an
// IArchiverStream, used by object, font and several recreation records and by the
// catalogue files below the design model, with its memory-backed forms.
#include "Fundamentals/ArchiverStream.h"

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <bit>
#include <type_traits>
#include <vector>

namespace QorSoftware::Archivers {
// A checked read found fewer bytes than the value needs.
struct ReadRanOutOfBytes {};
} // namespace QorSoftware::Archivers

namespace QorSoftware {

class CBaseArchiver {
public:
    // Thrown by record serialisers that meet a schema they do not know.
    struct BadSchema {};

    // The stream is not owned and must outlive the archiver. The storing flag is only reported
    // through IsStoring; no operator here consults it.
    CBaseArchiver(IArchiverStream* stream, bool storing) : m_stream(stream), m_storing(storing) {}
    virtual ~CBaseArchiver() = default;

    // Overriding one overload in a derived class hides the others by name there, unless a using
    // declaration brings them back.
    virtual CBaseArchiver& operator<<(uint8_t v) { return Put(v); }
    virtual CBaseArchiver& operator<<(uint16_t v) { return Put(v); }
    virtual CBaseArchiver& operator<<(uint32_t v) { return Put(v); }
    virtual CBaseArchiver& operator<<(uint64_t v) { return Put(v); }
    virtual CBaseArchiver& operator<<(int8_t v) { return Put(v); }
    virtual CBaseArchiver& operator<<(int16_t v) { return Put(v); }
    virtual CBaseArchiver& operator<<(int32_t v) { return Put(v); }
    virtual CBaseArchiver& operator<<(int64_t v) { return Put(v); }
    virtual CBaseArchiver& operator<<(float v) { return Put(v); }
    virtual CBaseArchiver& operator<<(double v) { return Put(v); }
    // Unchecked: at the end of the data the value keeps what was not overwritten.
    virtual CBaseArchiver& operator>>(uint8_t& v) { return Get(v); }
    virtual CBaseArchiver& operator>>(uint16_t& v) { return Get(v); }
    virtual CBaseArchiver& operator>>(uint32_t& v) { return Get(v); }
    virtual CBaseArchiver& operator>>(uint64_t& v) { return Get(v); }
    virtual CBaseArchiver& operator>>(int8_t& v) { return Get(v); }
    virtual CBaseArchiver& operator>>(int16_t& v) { return Get(v); }
    virtual CBaseArchiver& operator>>(int32_t& v) { return Get(v); }
    virtual CBaseArchiver& operator>>(int64_t& v) { return Get(v); }
    virtual CBaseArchiver& operator>>(float& v) { return Get(v); }
    virtual CBaseArchiver& operator>>(double& v) { return Get(v); }

    // Count comes first here, while the stream's own calls take the pointer first.
    virtual size_t Write(size_t count, const void* source) { return m_stream->Write(source, count); }
    // A null destination skips, up to the end of the stream.
    virtual size_t Read(size_t count, void* destination);
    virtual uint64_t GetPos() const { return m_stream->GetPos(); }
    virtual void SetPos(uint64_t position) { m_stream->SetPos(position); }
    virtual uint64_t BytesRemaining();
    virtual uint32_t GetState() const { return m_state; }
    virtual void SetState(uint32_t state) { m_state = state; }
    virtual bool IsStoring() const { return m_storing; }

    IArchiverStream* GetUnderlyingStream() const { return m_stream; }

    template <class T>
    void WriteT(T value)
    {
        *this << value;
    }
    // With `check`, too few remaining bytes throw ReadRanOutOfBytes before anything
    // is read.
    template <class T>
    void ReadT(T& value, bool check)
    {
        // With 3 bytes left, a checked uint32_t throws here, so neither the position nor the value
        // has changed.
        if (check && BytesRemaining() < sizeof(T))
            throw Archivers::ReadRanOutOfBytes{};
        *this >> value;
    }
    template <class Stored, class Value>
    void WriteViaTmp(Value value)
    {
        // The cast narrows silently: 70000 through Wui16 is stored as 4464.
        WriteT(static_cast<Stored>(value));
    }
    template <class Stored, class Value>
    void ReadViaTmp(Value& value, bool check)
    {
        // Starts at zero, so an unchecked read that gets no bytes sets the value to 0, where a
        // direct ReadT would keep the old one.
        Stored stored{};
        ReadT(stored, check);
        value = static_cast<Value>(stored);
    }

    void Wbool(bool v) { WriteT(uint8_t(v ? 1 : 0)); }
    // A stored byte other than 0 reads as true, not just 1.
    void Rbool(bool& v, bool check) { ReadViaTmp<uint8_t>(v, check); }
    template <class T>
    void Wui16(T v)
    {
        WriteViaTmp<uint16_t>(v);
    }
    template <class T>
    void Rui16(T& v, bool check)
    {
        ReadViaTmp<uint16_t>(v, check);
    }
    template <class T>
    void Wui32(T v)
    {
        WriteViaTmp<uint32_t>(v);
    }
    template <class T>
    void Rui32(T& v, bool check)
    {
        ReadViaTmp<uint32_t>(v, check);
    }
    template <class T>
    void Wi32(T v)
    {
        WriteViaTmp<int32_t>(v);
    }
    template <class T>
    void Ri32(T& v, bool check)
    {
        ReadViaTmp<int32_t>(v, check);
    }

private:
    template <class T>
    CBaseArchiver& Put(T v)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(bytes, bytes + sizeof(T));
        Write(sizeof(T), bytes);
        return *this;
    }
    template <class T>
    CBaseArchiver& Get(T& v)
    {
        uint8_t bytes[sizeof(T)];
        // The current value is loaded first so that bytes a short read does not deliver keep their
        // old content: 0x11223344 with only the byte AA arriving becomes 0x112233AA.
        std::memcpy(bytes, &v, sizeof(T));
        // The old value must be in file order before the read, or a short read would replace the
        // wrong end of it on a big-endian host.
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(bytes, bytes + sizeof(T));
        Read(sizeof(T), bytes);
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(bytes, bytes + sizeof(T));
        std::memcpy(&v, bytes, sizeof(T));
        return *this;
    }

    IArchiverStream* m_stream;
    // Kept for callers through SetState and GetState; nothing in this class acts on it.
    uint32_t m_state = 0;
    bool m_storing;
};

template <class Base>
class MemoryWriteArchiverT : public Base {
public:
    // The base is built before m_memory, so its constructor may only store the pointer, as
    // CBaseArchiver does. The reserve runs afterwards, when the stream exists.
    MemoryWriteArchiverT() : Base(&m_memory, true) { m_memory.GetBytes().reserve(16384); }
    const std::vector<uint8_t>& GetBytes() const { return m_memory.GetBytes(); }

private:
    Archivers::MemoryStreamRW m_memory;
};

template <class Base>
class MemoryReadArchiverT : public Base {
public:
    explicit MemoryReadArchiverT(const std::vector<uint8_t>& bytes) : Base(&m_memory, false), m_memory(bytes) {}

private:
    Archivers::MemoryStreamRW m_memory;
};

} // namespace QorSoftware
