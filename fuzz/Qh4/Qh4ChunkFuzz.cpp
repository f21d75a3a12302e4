// Reads a sequence of chunks with the container's framing and the binary archiver:
// a record class that reads every kind of primitive and nests chunks of its own kind,
// plus whatever record classes the container has registered. Any input must end in
// a chunk, a skip or a Qh4Exception; never a crash or a huge allocation.
#include "Qh4/IO/Qh4Chunk.h"

#include <cstddef>
#include <cstdint>

using namespace QorSoftware::libQh4;

namespace {

struct FuzzRecord {
    uint32_t items = 0;
};

class FuzzChunk : public Qh4ChunkOf<FuzzChunk, FuzzRecord> {
public:
    static const char* _GetName() { return "fzzz"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (ar.IsStoring() || version > 3)
            return false;
        // The body says what follows, one selector byte at a time.
        while (!ar.IsEOF()) {
            uint8_t op = 0;
            ar.Rui8(op);
            ++m_record.items;
            switch (op % 8) {
            case 0: {
                std::string s;
                ar.RstrEx("Text", s);
                break;
            }
            case 1: {
                std::string id;
                ar.ReadUUIDEx("Id", id);
                break;
            }
            case 2: {
                uint32_t count = 0;
                std::vector<uint8_t> bytes;
                ar.Rui32(count).Rvui8Ex("Bytes", bytes, count);
                break;
            }
            case 3: {
                Qh4Rect r;
                Qh4PointF p;
                Qh4Size sz;
                ar.RRect(r).RPointF(p).RSize(sz);
                break;
            }
            case 4: {
                double d;
                float f;
                uint16_t a;
                ar.Rdouble(d).Rfloat(f).Rangle(a);
                break;
            }
            case 5:
                Qh4Chunk::ReadChunk(ar, typeid(FuzzRecord));
                break;
            case 6:
                Qh4Chunk::SkipChunk(ar, typeid(FuzzRecord));
                break;
            default: {
                uint32_t n = 0;
                ar.Rui32(n);
                ar.Skip(n & 0xFF);
                break;
            }
            }
        }
        return true;
    }
};

const bool s_registered = (RegisterChunkClass<FuzzChunk, FuzzRecord>(), true);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)s_registered;
    BufferStreamRO stream(data, size);
    StreamArchiver ar(stream, false);
    try {
        for (int i = 0; i < 64 && !ar.IsEOF(); ++i)
            Qh4Chunk::ReadChunk(ar, typeid(FuzzRecord));
    } catch (const Qh4Exception&) {
    }
    return 0;
}
