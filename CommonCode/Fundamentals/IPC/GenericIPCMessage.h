#pragma once
// The record that the two programs of an editing session exchange, its byte form
// and its check value. Every program of the suite must agree on it byte for byte.
//
// Byte form, integers unsigned 32-bit little-endian:
//   N, name[N], S, subName[S], hash, instigatorPid, editorPid, sessionId[16], P, payload[P]
#include "Fundamentals/IPC/MessageTarget.h"
#include "Fundamentals/Optional.h"

#include <array>
#include <cstdint>
#include <exception>
#include <string>

namespace QorSoftware::IPC {

struct BwdEditName {
    static constexpr const char* kName = "BwdEditName";
};

// The digitizer's session: the same record under another name.
struct EmbDigEditName {
    static constexpr const char* kName = "EmbDigEdit";
};

struct IPCMessageBase {
    bool operator==(const IPCMessageBase&) const = default;

    // A read past the end of the buffer.
    struct pull_out_of_data_exception : std::exception {
        const char* what() const noexcept override { return "IPC message: out of data"; }
    };
    // A length greater than the whole buffer.
    struct validate_size_exception : std::exception {
        const char* what() const noexcept override { return "IPC message: length too large"; }
    };

    static void push(MessageBytes& buffer, std::uint32_t value);
    // FNV-1a over the record's fields between the suite's two fixed blocks.
    static std::uint32_t CalculateHash(const std::string& name, const std::string& subName, std::uint32_t instigatorPid,
                                       std::uint32_t editorPid, const std::array<std::uint8_t, 16>& sessionId,
                                       const MessageBytes& payload);
};

template <class Tag>
struct GenericIPCMessage : IPCMessageBase {
    std::string name;
    std::string subName;
    std::uint32_t hash = 0;
    std::uint32_t instigatorPid = 0;
    std::uint32_t editorPid = 0;
    std::array<std::uint8_t, 16> sessionId{};
    MessageBytes payload;

    std::uint32_t CalculateHash() const
    {
        return IPCMessageBase::CalculateHash(name, subName, instigatorPid, editorPid, sessionId, payload);
    }
    bool operator==(const GenericIPCMessage&) const = default;
};

// Why a parse gave no record.
enum class EIPCParseResult {
    Record,
    // Truncated, or a length beyond the buffer.
    Malformed,
    // Well formed, but a record of another kind of session.
    OtherName,
    // Well formed, but the check value does not match.
    BadHash,
};

// Writes the hash field as stored: compute it with CalculateHash first.
MessageBytes FormInstigatorEditorMessage(const std::string& name, const std::string& subName, std::uint32_t hash,
                                         std::uint32_t instigatorPid, std::uint32_t editorPid,
                                         const std::array<std::uint8_t, 16>& sessionId, const MessageBytes& payload);

template <class Tag>
MessageBytes FormInstigatorEditorMessage(const GenericIPCMessage<Tag>& m)
{
    return FormInstigatorEditorMessage(m.name, m.subName, m.hash, m.instigatorPid, m.editorPid, m.sessionId, m.payload);
}

using EmbDigMessage = GenericIPCMessage<EmbDigEditName>;
inline MessageBytes FormEmbDigEditMessage(const EmbDigMessage& m) { return FormInstigatorEditorMessage(m); }

// Reads the byte form into the fields; false (with why set) for no record.
bool ParseInstigatorEditorFields(const MessageBytes& bytes, const char* expectedName, std::string& name,
                                 std::string& subName, std::uint32_t& hash, std::uint32_t& instigatorPid,
                                 std::uint32_t& editorPid, std::array<std::uint8_t, 16>& sessionId,
                                 MessageBytes& payload, EIPCParseResult& why);

// A record only when the bytes are well formed, carry the tag's name and the hash
// matches; bytes after the payload are ignored. Never throws on bad input.
template <class Tag>
optional<GenericIPCMessage<Tag>> ParseInstigatorEditorMessage(const MessageBytes& bytes, EIPCParseResult* why = nullptr)
{
    GenericIPCMessage<Tag> m;
    EIPCParseResult result = EIPCParseResult::Record;
    const bool ok = ParseInstigatorEditorFields(bytes, Tag::kName, m.name, m.subName, m.hash, m.instigatorPid,
                                                m.editorPid, m.sessionId, m.payload, result);
    if (why != nullptr)
        *why = result;
    if (!ok)
        return nullopt;
    return m;
}

} // namespace QorSoftware::IPC
