#include "Qh4/IO/Qh4Chunk.h"

#include "Fundamentals/ByteReader.h"

#include <cstring>
#include <memory>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <typeindex>

namespace QorSoftware::libQh4 {

namespace {

struct Registry {
    std::shared_mutex mutex;
    std::vector<_chunkInfo> entries;
};

Registry& RawRegistry()
{
    static Registry registry;
    return registry;
}

// Built on first use, which the static below makes happen before main: two first
// loads on two threads never race to fill it.
Registry& TheRegistry()
{
    static const bool filled = [] {
        RegisterStartupChunks();
        return true;
    }();
    (void)filled;
    return RawRegistry();
}

[[maybe_unused]] const bool s_registeredAtStartup = (TheRegistry(), true);

struct Match {
    std::unique_ptr<Qh4Chunk> chunk;
    bool expected = false;
};

// The object for a tag, and whether its entry holds the expected record or data type.
Match CreateForTag(const std::string& tag, const std::type_info& expected)
{
    Registry& r = TheRegistry();
    std::shared_lock lock(r.mutex);
    Match m;
    for (const auto& e : r.entries) {
        if (tag == e.getName()) {
            m.chunk = e.createInstance();
            break;
        }
    }
    if (!m.chunk)
        return m;
    const char* name = m.chunk->GetName();
    for (const auto& e : r.entries) {
        if (std::strcmp(e.getName(), name) == 0) {
            m.expected = *e.recordType == expected || *e.dataType == expected;
            break;
        }
    }
    return m;
}

thread_local int t_nesting = 0;

struct NestingGuard {
    NestingGuard()
    {
        if (++t_nesting > Qh4Chunk::kMaxNesting) {
            --t_nesting;
            throw Qh4Exception{-2};
        }
    }
    ~NestingGuard() { --t_nesting; }
};

} // namespace

void RegisterChunk(const std::type_info& recordType, ChunkFactory factory, const std::type_info& dataType,
                   ChunkNameFn getName)
{
    Registry& r = RawRegistry();
    std::unique_lock lock(r.mutex);
    for (const auto& e : r.entries)
        if (std::type_index(*e.recordType) == std::type_index(recordType))
            return;
    r.entries.push_back(_chunkInfo{&recordType, factory, &dataType, getName});
}

bool Qh4Chunk::Holds(const std::type_info& type) const
{
    Registry& r = TheRegistry();
    std::shared_lock lock(r.mutex);
    const char* name = GetName();
    for (const auto& e : r.entries)
        if (std::strcmp(e.getName(), name) == 0)
            return std::type_index(*e.recordType) == std::type_index(type) ||
                   std::type_index(*e.dataType) == std::type_index(type);
    return false;
}

std::vector<_chunkInfo> RegisteredChunks()
{
    Registry& r = TheRegistry();
    std::shared_lock lock(r.mutex);
    return r.entries;
}

std::unique_ptr<Qh4Chunk> Qh4Chunk::CreateChunk(const std::type_info& recordType)
{
    Registry& r = TheRegistry();
    std::shared_lock lock(r.mutex);
    for (const auto& e : r.entries)
        if (std::type_index(*e.recordType) == std::type_index(recordType))
            return e.createInstance();
    return nullptr;
}

namespace {

// The body buffer of each nesting depth, kept by the thread between writes: a large
// container's bodies then neither grow again nor fault in fresh pages on every save.
struct BodyBuffers {
    std::vector<std::unique_ptr<std::vector<uint8_t>>> byDepth;
    size_t depth = 0;
};
thread_local BodyBuffers t_bodies;

// Takes the buffer of the next depth for the guard's lifetime.
class BodyBuffer {
public:
    BodyBuffer()
    {
        auto& all = t_bodies.byDepth;
        if (all.size() <= t_bodies.depth)
            all.push_back(std::make_unique<std::vector<uint8_t>>());
        m_body = all[t_bodies.depth++].get();
        m_body->clear();
    }
    ~BodyBuffer()
    {
        --t_bodies.depth;
        if (m_body->capacity() > kKeptBytes)
            std::vector<uint8_t>().swap(*m_body); // a huge one is not kept
    }
    BodyBuffer(const BodyBuffer&) = delete;
    BodyBuffer& operator=(const BodyBuffer&) = delete;
    std::vector<uint8_t>& Bytes() { return *m_body; }

private:
    static constexpr size_t kKeptBytes = size_t(64) << 20;
    std::vector<uint8_t>* m_body;
};

} // namespace

namespace {

constexpr size_t kChunkHeaderBytes = 12;

// The chunk written straight behind the bytes of the memory stream the archiver
// writes, its size patched in afterwards; the bytes are cut back to where the chunk
// began unless it completes.
bool WriteChunkInPlace(StreamArchiver& ar, std::vector<uint8_t>& bytes, const Qh4Chunk* chunk)
{
    IStream& stream = *ar.GetStream();
    const size_t headerAt = bytes.size();
    struct CutBack {
        IStream& stream;
        std::vector<uint8_t>& bytes;
        size_t at;
        bool keep = false;
        ~CutBack()
        {
            if (!keep) {
                bytes.resize(at);
                stream.SetPos(at);
            }
        }
    } cut{stream, bytes, headerAt};
    const uint32_t version = chunk->GetWriteVersion();
    ar.WriteChunkHeader(chunk->GetName(), version, 0);
    const size_t bodyAt = headerAt + kChunkHeaderBytes;
    if (bytes.size() != bodyAt)
        return false;
    // Serialize is not const in the interface: writing leaves the record unchanged.
    if (!const_cast<Qh4Chunk*>(chunk)->Serialize(ar, int(version)))
        return false;
    const size_t body = bytes.size() - bodyAt;
    if (body > std::numeric_limits<uint32_t>::max())
        return false;
    ByteOrder::StoreLE(bytes.data() + bodyAt - 4, uint32_t(body));
    stream.SetPos(bytes.size());
    cut.keep = true;
    return true;
}

} // namespace

bool Qh4Chunk::WriteChunk(IStreamArchiver& ar, const Qh4Chunk* chunk)
{
    if (!chunk)
        return false;
    // The binary archiver on a memory stream gets the chunk in place: nested chunks
    // copy nothing at any level.
    if (IStream* stream = ar.GetStream(); stream != nullptr && typeid(ar) == typeid(StreamArchiver)) {
        if (std::vector<uint8_t>* bytes = AppendableBytes(*stream))
            return WriteChunkInPlace(static_cast<StreamArchiver&>(ar), *bytes, chunk);
    }
    BodyBuffer buffer;
    std::vector<uint8_t>& body = buffer.Bytes();
    VectorStream memory(body);
    auto bodyArchiver = ar.Clone(memory);
    if (!bodyArchiver)
        return false;
    const uint32_t version = chunk->GetWriteVersion();
    // Serialize is not const in the interface: writing leaves the record unchanged.
    if (!const_cast<Qh4Chunk*>(chunk)->Serialize(*bodyArchiver, int(version)))
        return false;
    if (body.size() > std::numeric_limits<uint32_t>::max())
        return false;
    ar.WriteChunkHeader(chunk->GetName(), version, uint32_t(body.size()));
    ar.Wvui8(body);
    return true;
}

std::unique_ptr<Qh4Chunk> Qh4Chunk::ReadChunk(IStreamArchiver& ar, const std::type_info& expected)
{
    NestingGuard nesting;
    std::string tag;
    uint32_t version = 0, size = 0;
    ar.ReadChunkHeader(tag, version, size);
    Match m = CreateForTag(tag, expected);
    if (!m.chunk) {
        ar.Skip(size);
        ar.FinishChunkHeader();
        return nullptr;
    }
    if (!m.expected) {
        if (m.chunk->IsMandatory())
            throw Qh4Exception{-3};
        ar.Skip(size);
        ar.FinishChunkHeader();
        return nullptr;
    }
    std::unique_ptr<Qh4Chunk> result;
    if (IStream* stream = ar.GetStream()) {
        // The body is read where it lies: nested chunks copy nothing at any level.
        if (size > ar.RemainingBytes())
            throw Qh4Exception{-2};
        const uint64_t start = stream->GetPos();
        // Behind the chunk afterwards, even when its body throws.
        struct Behind {
            IStream& stream;
            uint64_t end;
            ~Behind() { stream.SetPos(end); }
        } behind{*stream, start + size};
        auto serialize = [&](IStream& body) {
            if (auto bodyArchiver = ar.Clone(body)) {
                if (m.chunk->Serialize(*bodyArchiver, int(version)))
                    result = std::move(m.chunk);
            }
        };
        // A body in memory is read straight from there (checked above to lie inside).
        if (const uint8_t* bytes = stream->InPlaceBytes()) {
            BufferStreamRO body(bytes + start, size);
            serialize(body);
        } else {
            Archivers::StreamWindow body(*stream, start, size);
            serialize(body);
        }
    } else {
        std::vector<uint8_t> body;
        ar.Rvui8(body, size);
        BufferStreamRO buffer(body.data(), body.size());
        if (auto bodyArchiver = ar.Clone(buffer)) {
            if (m.chunk->Serialize(*bodyArchiver, int(version)))
                result = std::move(m.chunk);
        }
    }
    ar.FinishChunkHeader();
    return result;
}

bool Qh4Chunk::SkipChunk(IStreamArchiver& ar, const std::type_info& expected)
{
    std::string tag;
    uint32_t version = 0, size = 0;
    ar.ReadChunkHeader(tag, version, size);
    const bool result = CreateForTag(tag, expected).expected;
    ar.Skip(size);
    ar.FinishChunkHeader();
    return result;
}

} // namespace QorSoftware::libQh4
