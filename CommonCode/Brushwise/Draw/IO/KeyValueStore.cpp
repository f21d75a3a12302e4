/*
 * Keeps typed values under string keys in one vector and turns the store into a length-prefixed
 * little-endian block and back. Writing walks the entries into a memory stream, fills in the byte
 * count once the size is known and then passes the bytes on. Reading fetches the block whole
 * before parsing it, so a damaged entry is noticed after the source stream has moved past the
 * block. Short reads, short writes and bad lengths are thrown as KVSIOException.
 */
#include "Brushwise/Draw/IO/KeyValueStore.h"

#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/ByteReader.h"

#include <cstring>
#include <span>

namespace QorSoftware::Brushwise {

KVSValue::Kind KVSValue::GetKind() const
{
    // The variant's index is one above the stored type code, since the unassigned state takes
    // index 0: a Blob has index 1 and code 0, a bool index 6 and code 5. Reordering the
    // alternatives means changing these cases.
    switch (m_value.index()) {
    case 1: return Kind::Blob;
    case 2: return Kind::Integer;
    case 3: return Kind::Real;
    case 4: return Kind::String;
    case 5: return Kind::None;
    case 6: return Kind::Bool;
    default: return Kind::Unset;
    }
}

// An absent key is added with an unassigned value, so even a lookup can change the store; Find
// does not. The reference may dangle once another new key is added.
KVSValue& KeyValueStore::operator[](const std::string& key)
{
    for (Entry& entry : m_entries)
        if (entry.first == key)
            return entry.second;
    m_entries.emplace_back(key, KVSValue());
    return m_entries.back().second;
}

const KVSValue* KeyValueStore::Find(const std::string& key) const
{
    for (const Entry& entry : m_entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

KVSIOException::KVSIOException(Code code, std::string detail) : m_code(code)
{
    switch (code) {
    case WriteError: m_message = "Write error"; break;
    case OutOfBytes: m_message = "Ran out of bytes"; break;
    case CorruptData:
        m_message = "Data is corrupt";
        if (!detail.empty())
            m_message += " - " + detail;
        break;
    }
}

namespace {

// Every write into the form's memory is checked like the one into the target.
void PutKvs(Archivers::MemoryStreamRW& w, const void* data, std::size_t size)
{
    if (size != 0 && w.Write(data, size) != size)
        throw KVSIOException(KVSIOException::WriteError);
}

template <class T>
void PutKvsLE(Archivers::MemoryStreamRW& w, T v)
{
    std::uint8_t b[sizeof(T)];
    ByteOrder::StoreLE(b, v);
    PutKvs(w, b, sizeof b);
}

void PutKvsLengthed(Archivers::MemoryStreamRW& w, const void* data, std::size_t size)
{
    // Checked before the cast below, which would drop the high bits and store a wrong length.
    if (size > 0xFFFFFFFFu)
        throw KVSIOException(KVSIOException::WriteError);
    PutKvsLE(w, static_cast<std::uint32_t>(size));
    PutKvs(w, data, size);
}

// The form's size, so that its memory is taken once.
std::size_t KvsFormSize(const KeyValueStore& store, bool magic)
{
    // The 8 covers the byte count and the entry count. One entry "a" holding a bool adds 4 + 1 + 1
    // for length, key and type, and 1 for the value: 15 bytes without the magic.
    std::size_t n = (magic ? kKVSMagicSize : 0) + 8;
    for (const auto& [key, value] : store.Entries()) {
        n += 4 + key.size() + 1;
        if (const Blob* b = value.GetBlob())
            n += 4 + b->size();
        else if (const std::string* t = value.GetString())
            n += 4 + t->size();
        else if (value.GetInteger() || value.GetReal())
            n += 8;
        else if (value.GetBool())
            n += 1;
    }
    return n;
}

// Reads a u32 length and hands out its bytes in place; a length not below the block
// size cannot be real.
std::span<const std::uint8_t> TakeKvsLengthed(ByteReader& r, std::uint32_t blockSize)
{
    std::uint32_t n = 0;
    if (!r.Get32(n))
        throw KVSIOException(KVSIOException::OutOfBytes);
    // The entry count alone takes 4 bytes of the block, so even a length equal to blockSize is
    // corrupt; a smaller one that runs past the end is OutOfBytes.
    if (n >= blockSize)
        throw KVSIOException(KVSIOException::CorruptData);
    if (r.Remaining() < n)
        throw KVSIOException(KVSIOException::OutOfBytes);
    // Made before Skip moves the position. The span points into the reader's buffer, so callers
    // copy the bytes while the reader lives.
    const std::span<const std::uint8_t> bytes(r.Data() + r.Pos(), n);
    r.Skip(n);
    return bytes;
}

std::string KvsText(std::span<const std::uint8_t> bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

void SerializeWriteV1(const KeyValueStore& store, IArchiverStream& out, KVSWriteParams params)
{
    const bool magic = params.flags & kKVSWithMagic;
    Archivers::MemoryStreamRW w;
    w.Bytes().reserve(KvsFormSize(store, magic));
    if (magic)
        PutKvs(w, kKVSMagic, kKVSMagicSize);
    // The byte count is known after the last entry, so its place is remembered and held by a zero.
    const std::uint64_t lengthField = w.GetPos();
    PutKvsLE(w, std::uint32_t{0});
    if (store.size() > 0xFFFFFFFFu)
        throw KVSIOException(KVSIOException::WriteError);
    PutKvsLE(w, static_cast<std::uint32_t>(store.size()));
    for (const auto& [key, value] : store.Entries()) {
        PutKvsLengthed(w, key.data(), key.size());
        const KVSValue::Kind kind = value.GetKind();
        // An unassigned value therefore reads back as none, and the two do not compare equal.
        PutKvsLE(w, static_cast<std::uint8_t>(kind == KVSValue::Kind::Unset ? KVSValue::Kind::None : kind));
        if (const Blob* b = value.GetBlob())
            PutKvsLengthed(w, b->data(), b->size());
        else if (const std::int64_t* i = value.GetInteger())
            PutKvsLE(w, *i);
        else if (const double* d = value.GetReal())
            PutKvsLE(w, *d);
        else if (const std::string* t = value.GetString())
            PutKvsLengthed(w, t->data(), t->size());
        else if (const bool* flag = value.GetBool())
            PutKvsLE(w, std::uint8_t(*flag ? 1 : 0));
    }
    // The count leaves out the magic and its own 4 bytes: the 15-byte form above is 24 bytes with
    // the magic, lengthField is 9, and 24 - 9 - 4 gives 11.
    const std::size_t length = w.Bytes().size() - lengthField - 4;
    if (length > 0xFFFFFFFFu)
        throw KVSIOException(KVSIOException::WriteError);
    ByteOrder::StoreLE(w.Bytes().data() + lengthField, static_cast<std::uint32_t>(length));
    // The target is first touched here, so a failure while assembling leaves it unwritten.
    if (out.Write(w.Bytes().data(), w.Bytes().size()) != w.Bytes().size())
        throw KVSIOException(KVSIOException::WriteError);
}

KeyValueStore SerializeReadV1(IArchiverStream& in, KVSReadParams params)
{
    if (params.flags & kKVSWithMagic) {
        char magic[kKVSMagicSize];
        if (in.Read(magic, kKVSMagicSize) != kKVSMagicSize)
            throw KVSIOException(KVSIOException::OutOfBytes);
        if (std::memcmp(magic, kKVSMagic, kKVSMagicSize) != 0)
            throw KVSIOException(KVSIOException::CorruptData, "Bad Magic Number");
    }
    std::uint8_t lengthBytes[4];
    if (in.Read(lengthBytes, 4) != 4)
        throw KVSIOException(KVSIOException::OutOfBytes);
    const auto blockSize = ByteOrder::LoadLE<std::uint32_t>(lengthBytes);
    if (blockSize > kKVSMaxBlockBytes)
        throw KVSIOException(KVSIOException::CorruptData, "Unexpectedly high number of bytes in whole chunk.");
    // A stream that knows its size refuses a block it cannot hold before allocating it.
    const std::uint64_t pos = in.GetPos(), size = in.GetSize();
    // A size of 0 is taken as unknown and skips the test. pos > size comes first because the
    // unsigned subtraction would wrap around.
    if (size != 0 && (pos > size || size - pos < blockSize))
        throw KVSIOException(KVSIOException::OutOfBytes);
    std::vector<std::uint8_t> block(blockSize);
    if (in.Read(block.data(), blockSize) != blockSize)
        throw KVSIOException(KVSIOException::OutOfBytes);

    ByteReader r(std::move(block));
    std::uint32_t count = 0;
    if (!r.Get32(count))
        throw KVSIOException(KVSIOException::OutOfBytes);
    KeyValueStore store;
    // count reserves no memory; one too high for the block ends in OutOfBytes when the next key
    // length is missing.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key = KvsText(TakeKvsLengthed(r, blockSize));
        std::uint8_t type = 0;
        if (!r.Get8(type))
            throw KVSIOException(KVSIOException::OutOfBytes);
        KVSValue value;
        switch (type) {
        case 0: {
            const std::span<const std::uint8_t> bytes = TakeKvsLengthed(r, blockSize);
            value = Blob(bytes.begin(), bytes.end());
            break;
        }
        case 1: {
            std::int64_t v = 0;
            if (!r.GetLE(v))
                throw KVSIOException(KVSIOException::OutOfBytes);
            value = v;
            break;
        }
        case 2: {
            double v = 0;
            if (!r.GetLE(v))
                throw KVSIOException(KVSIOException::OutOfBytes);
            value = v;
            break;
        }
        case 3: value = KvsText(TakeKvsLengthed(r, blockSize)); break;
        case 4: value = KVSNone{}; break;
        case 5: {
            std::uint8_t b = 0;
            if (!r.Get8(b))
                throw KVSIOException(KVSIOException::OutOfBytes);
            value = b != 0;
            break;
        }
        default: throw KVSIOException(KVSIOException::CorruptData);
        }
        // A repeated key keeps the place of its first entry and takes the last value.
        store[key] = std::move(value);
    }
    // Bytes of the block behind the last entry are ignored.
    return store;
}

} // namespace QorSoftware::Brushwise
