/*
 * Turns a Container into a flat byte record and back: a magic, one version byte, then entries
 * until the bytes run out. Each entry is a type byte, a key with its length, and a payload whose
 * form depends on the type. No entry stores its total size, so Serialize and DeserializeV1 must
 * agree field for field. Deserialize checks the header and merges the entries into the given
 * container, where those read before a failure remain.
 */
#include "Fundamentals/serializing/KeyValueStore.h"

#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/BaseArchiver.h"

#include <cstring>
#include <unordered_map>

namespace QorSoftware::KeyValueStore {

namespace {

// These numbers are stored in records, so existing ones must keep their meaning. The reader takes
// an unknown type as having no payload; a new type with one would have its payload read as the
// next entry under Version1.
enum TypeCode : std::uint8_t {
    kEmpty = 0,
    kInteger = 1,
    kReal = 2,
    kString = 3,
    kBool = 4,
    kBytes = 5,
};

// A linear search giving a pointer into the entries, or null. The return type follows the
// constness of Entries, so both try_lookup forms share it; front() is only named in decltype and
// never runs, so an empty list is fine.
template <class Entries>
auto Find(Entries& entries, const std::string& key) -> decltype(&entries.front().second)
{
    for (auto& [k, v] : entries)
        if (k == key)
            return &v;
    return nullptr;
}

void WriteLength(CBaseArchiver& ar, std::size_t size) { ar << static_cast<std::uint32_t>(size); }

void WriteContent(CBaseArchiver& ar, const void* data, std::size_t size)
{
    WriteLength(ar, size);
    if (size != 0)
        ar.GetUnderlyingStream()->Write(data, size);
}

// A length then that many bytes; the length is checked before anything is made.
template <class Out>
Out ReadContent(CBaseArchiver& ar)
{
    std::uint32_t length = 0;
    ar.ReadT(length, true);
    // Without this check a damaged length near 4 GB would be allocated before the read could fail.
    if (length > ar.BytesRemaining())
        throw DeserializeException(DeserializeException::OutOfData);
    Out out(length, typename Out::value_type());
    if (length != 0)
        ar.GetUnderlyingStream()->Read(out.data(), length);
    return out;
}

std::string ReadString(CBaseArchiver& ar) { return ReadContent<std::string>(ar); }

// Builds the value from little-endian bytes whatever the host's order: 2C 01 followed by six zeros
// gives 0x2C + 0x100 = 300. T must not exceed 64 bits; the uses here, int64_t and double, fill
// them exactly.
template <class T>
T ReadRaw(CBaseArchiver& ar)
{
    if (ar.BytesRemaining() < sizeof(T))
        throw Archivers::ReadRanOutOfBytes{};
    std::uint8_t raw[sizeof(T)];
    ar.Read(sizeof(T), raw);
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= std::uint64_t(raw[i]) << (8 * i);
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
}

// The mirror of ReadRaw. Copying the bit pattern keeps a double exact: 1.0 is written as six zero
// bytes, then F0 3F.
template <class T>
void WriteRaw(CBaseArchiver& ar, T value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    std::uint8_t raw[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        raw[i] = std::uint8_t(bits >> (8 * i));
    ar.Write(sizeof(T), raw);
}

} // namespace

// A missing key is added with an empty value, so even reading through this grows the container and
// the record made from it; try_lookup does not.
Value& Container::operator[](const std::string& key)
{
    if (Value* v = try_lookup(key))
        return *v;
    m_entries.emplace_back(key, Value());
    return m_entries.back().second;
}

Value* Container::try_lookup(const std::string& key) { return Find(m_entries, key); }

const Value* Container::try_lookup(const std::string& key) const { return Find(m_entries, key); }

Bytes Serialize(const Container& container, SerializeVersion version)
{
    Archivers::MemoryStreamRW stream;
    CBaseArchiver ar(&stream, true);
    stream.Write(kRecordMagic, kRecordMagicSize);
    ar << static_cast<std::uint8_t>(version);
    // The type choice tests whether a slot is filled, not what it holds, so an integer 0 is still
    // written as kInteger.
    for (const auto& [key, value] : container.Entries()) {
        // A value with several slots filled is written as the first of this order.
        const std::uint8_t type = value.integer ? kInteger
                                  : value.real  ? kReal
                                  : value.string ? kString
                                  : value.boolean ? kBool
                                  : value.bytes ? kBytes
                                                : kEmpty;
        ar << type;
        WriteContent(ar, key.data(), key.size());
        switch (type) {
        case kInteger:
            WriteRaw(ar, *value.integer);
            break;
        case kReal:
            WriteRaw(ar, *value.real);
            break;
        case kString:
            WriteContent(ar, value.string->data(), value.string->size());
            break;
        case kBool:
            ar << static_cast<std::uint8_t>(*value.boolean ? 1 : 0);
            break;
        case kBytes:
            WriteContent(ar, value.bytes->data(), value.bytes->size());
            break;
        default:
            break;
        }
    }
    return std::move(stream.GetBytes());
}

void DeserializeV1(CBaseArchiver& ar, Container& container)
{
    // A record of many keys must not take quadratic time: the reader finds repeated
    // keys through an index of its own (first occurrence wins the position).
    std::unordered_map<std::string, std::size_t> positions;
    // Keys already in the container are indexed too, so the record overwrites their values instead
    // of adding them twice.
    for (std::size_t i = 0; i < container.size(); ++i)
        positions.emplace(container.Entries()[i].first, i);
    while (ar.BytesRemaining() != 0) {
        std::uint8_t type = 0;
        ar >> type;
        std::string key = ReadString(ar);
        Value value;
        switch (type) {
        case kInteger:
            value = ReadRaw<std::int64_t>(ar);
            break;
        case kReal:
            value = ReadRaw<double>(ar);
            break;
        case kString:
            value = ReadString(ar);
            break;
        case kBool: {
            std::uint8_t b = 0;
            ar.ReadT(b, true);
            value = b != 0;
            break;
        }
        case kBytes:
            value = ReadContent<Bytes>(ar);
            break;
        default:
            // Empty, or a type of a later writer: no payload.
            break;
        }
        // The size before appending is the index the new entry will get. For keys a, b, a read
        // into an empty container, the third finds index 0 and replaces that value, leaving a, b.
        const auto [at, added] = positions.emplace(key, container.size());
        if (added)
            container.AppendNew(std::move(key), std::move(value));
        else
            container.ValueAt(at->second) = std::move(value);
    }
}

void Deserialize(const Bytes& record, Container& container)
{
    // The size is tested first so that memcmp stays inside a short record; the version check below
    // guards its index in the same way.
    if (record.size() < kRecordMagicSize || std::memcmp(record.data(), kRecordMagic, kRecordMagicSize) != 0)
        throw DeserializeException(DeserializeException::BadMagic);
    if (record.size() == kRecordMagicSize || record[kRecordMagicSize] != static_cast<std::uint8_t>(SerializeVersion::Version1))
        throw DeserializeException(DeserializeException::BadVersion);
    // Read in place: the record is the caller's and outlives the reading.
    Archivers::BufferStreamRO stream(record.data() + kRecordMagicSize + 1, record.size() - kRecordMagicSize - 1);
    CBaseArchiver ar(&stream, false);
    try {
        DeserializeV1(ar, container);
    } catch (const Archivers::ReadRanOutOfBytes&) {
        throw DeserializeException(DeserializeException::OutOfData);
    }
}

} // namespace QorSoftware::KeyValueStore
