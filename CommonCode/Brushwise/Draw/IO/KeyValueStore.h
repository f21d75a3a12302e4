#pragma once
// The drawing library's typed key/value store and its binary form V1, in which a
// BWD document keeps its size, grid, background picture and vector tree.
//
// V1, little-endian: [magic "%QKVS-v1%" when asked], byte count (u32, bytes that
// follow it), entry count (u32), entries: key length (u32), key, type (u8), value:
//   0 blob (u32 length + bytes), 1 int64, 2 double, 3 string (u32 length + bytes),
//   4 none, 5 bool (one byte).
#include "Fundamentals/ArchiverStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace QorSoftware::Brushwise {

using Blob = std::vector<std::uint8_t>;

// The kinds in type-code order; monostate stands for a slot no one has assigned yet.
struct KVSNone {
    friend bool operator==(KVSNone, KVSNone) = default;
};

class KVSValue {
public:
    enum class Kind : std::uint8_t { Blob = 0, Integer = 1, Real = 2, String = 3, None = 4, Bool = 5, Unset = 255 };

    KVSValue() = default;
    KVSValue& operator=(Blob v) { return Set(std::move(v)); }
    KVSValue& operator=(std::int64_t v) { return Set(v); }
    KVSValue& operator=(double v) { return Set(v); }
    KVSValue& operator=(std::string v) { return Set(std::move(v)); }
    KVSValue& operator=(const char* v) { return Set(std::string(v)); }
    KVSValue& operator=(KVSNone v) { return Set(v); }
    KVSValue& operator=(bool v) { return Set(v); }

    Kind GetKind() const;
    const Blob* GetBlob() const { return std::get_if<Blob>(&m_value); }
    const std::int64_t* GetInteger() const { return std::get_if<std::int64_t>(&m_value); }
    const double* GetReal() const { return std::get_if<double>(&m_value); }
    const std::string* GetString() const { return std::get_if<std::string>(&m_value); }
    const bool* GetBool() const { return std::get_if<bool>(&m_value); }
    bool IsNone() const { return std::holds_alternative<KVSNone>(m_value); }

    friend bool operator==(const KVSValue&, const KVSValue&) = default;

private:
    template <class T>
    KVSValue& Set(T&& v)
    {
        m_value = std::forward<T>(v);
        return *this;
    }
    std::variant<std::monostate, Blob, std::int64_t, double, std::string, KVSNone, bool> m_value;
};

// Pairs in insertion order; keys compared byte for byte, searched from the front.
class KeyValueStore {
public:
    using Entry = std::pair<std::string, KVSValue>;

    KVSValue& operator[](const std::string& key);
    bool contains(const std::string& key) const { return Find(key) != nullptr; }
    const KVSValue* Find(const std::string& key) const;

    const std::vector<Entry>& Entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    friend bool operator==(const KeyValueStore&, const KeyValueStore&) = default;

private:
    std::vector<Entry> m_entries;
};

struct KVSWriteParams {
    // Bit 0: the form starts with the store's own magic.
    std::uint32_t flags = 0;
};
struct KVSReadParams {
    std::uint32_t flags = 0;
};
inline constexpr std::uint32_t kKVSWithMagic = 1;
inline constexpr char kKVSMagic[] = "%QKVS-v1%";
inline constexpr std::size_t kKVSMagicSize = sizeof(kKVSMagic) - 1;
// The largest block one store may claim; bounds the one allocation of a read.
inline constexpr std::uint32_t kKVSMaxBlockBytes = 134217728;

// Caught by its type; deliberately not a std::exception.
class KVSIOException {
public:
    enum Code : int { WriteError = 0, OutOfBytes = 1, CorruptData = 2 };
    KVSIOException(Code code, std::string detail = {});
    int code() const { return m_code; }
    const std::string& message() const { return m_message; }

private:
    int m_code;
    std::string m_message;
};

// Assembles the form in memory and hands it to the stream in one write; a value
// that holds no kind is written as none, so its type byte is never lost.
void SerializeWriteV1(const KeyValueStore& store, IArchiverStream& out, KVSWriteParams params);
// Reads one form; every length is checked against the block before it is used.
KeyValueStore SerializeReadV1(IArchiverStream& in, KVSReadParams params);

} // namespace QorSoftware::Brushwise
