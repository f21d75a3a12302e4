#pragma once
// A small typed key/value container and its byte form, the record with which the
// machine agent hands a received design to a running embroidery editor.
//
// Byte form, little-endian: "%qor_kvs%", version (u8, 1), then entries to the end
// of the data, each: type (u8), key length (u32), key, payload by type:
//   0 none, 1 int64, 2 double, 3 u32 length + string, 4 one byte bool, 5 u32 length + bytes.
#include "Fundamentals/Optional.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware {
class CBaseArchiver;
}

namespace QorSoftware::KeyValueStore {

using Bytes = std::vector<std::uint8_t>;

// Five slots; assignment sets one and empties the other four.
struct Value {
    optional<std::int64_t> integer;
    optional<double> real;
    optional<std::string> string;
    optional<bool> boolean;
    optional<Bytes> bytes;

    Value() = default;
    Value& operator=(std::int64_t v) { return Assign(&Value::integer, v); }
    Value& operator=(double v) { return Assign(&Value::real, v); }
    Value& operator=(std::string v) { return Assign(&Value::string, std::move(v)); }
    Value& operator=(const char* v) { return Assign(&Value::string, std::string(v)); }
    Value& operator=(bool v) { return Assign(&Value::boolean, v); }
    Value& operator=(Bytes v) { return Assign(&Value::bytes, std::move(v)); }

    bool IsEmpty() const { return !integer && !real && !string && !boolean && !bytes; }
    bool operator==(const Value& other) const
    {
        return integer == other.integer && real == other.real && string == other.string &&
               boolean == other.boolean && bytes == other.bytes;
    }

private:
    template <class Slot, class V>
    Value& Assign(Slot slot, V&& v)
    {
        *this = Value();
        this->*slot = std::forward<V>(v);
        return *this;
    }
};

// Pairs in order of first insertion; searched one by one (records hold a handful).
class Container {
public:
    using Entry = std::pair<std::string, Value>;

    // Appends (key, empty value) when the key is missing.
    Value& operator[](const std::string& key);
    Value* try_lookup(const std::string& key);
    const Value* try_lookup(const std::string& key) const;

    // For readers that keep their own index of the keys: no search.
    void AppendNew(std::string key, Value value) { m_entries.emplace_back(std::move(key), std::move(value)); }
    Value& ValueAt(std::size_t position) { return m_entries[position].second; }

    const std::vector<Entry>& Entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    bool operator==(const Container& other) const { return m_entries == other.m_entries; }

private:
    std::vector<Entry> m_entries;
};

enum class SerializeVersion : std::uint8_t {
    Version1 = 1,
};

class DeserializeException {
public:
    enum Code : int {
        // The data ran out, or a length promises more bytes than are left.
        OutOfData = 0,
        // The version byte is missing or is not 1.
        BadVersion = 1,
        // The data does not begin with the magic.
        BadMagic = 2,
    };
    explicit DeserializeException(int code) : m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

inline constexpr char kRecordMagic[] = "%qor_kvs%";
inline constexpr std::size_t kRecordMagicSize = sizeof(kRecordMagic) - 1;

// Keys and contents longer than 4 GiB - 1 bytes are outside the format.
Bytes Serialize(const Container& container, SerializeVersion version);
// Adds to the container (entries read before a failure stay); throws only
// DeserializeException. Every length is checked against the bytes left before a
// buffer is made.
void Deserialize(const Bytes& record, Container& container);
// Entries from just behind the version byte to the end of the archiver's data;
// throws Archivers::ReadRanOutOfBytes or DeserializeException(OutOfData).
void DeserializeV1(CBaseArchiver& archiver, Container& container);

} // namespace QorSoftware::KeyValueStore
