#include "Fundamentals/IPC/GenericIPCMessage.h"

namespace QorSoftware::IPC {

namespace {

// Fed before and after the fields: they mark a record as one of the suite's own.
const std::uint8_t kLeadingBlock[16] = {'Q', 'o', 'r', 'I', 'P', 'C', 'R', 'e', 'c', 'o', 'r', 'd', '-', 'v', '1', '{'};
const std::uint8_t kTrailingBlock[16] = {'}', 'Q', 'o', 'r', 'I', 'P', 'C', 'R', 'e', 'c', 'o', 'r', 'd', '-', 'v', '1'};

constexpr std::uint32_t kFnvOffsetBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

struct Fnv1a {
    std::uint32_t value = kFnvOffsetBasis;
    void Feed(const std::uint8_t* bytes, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= kFnvPrime;
        }
    }
    void Feed(const std::string& text) { Feed(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()); }
    void Feed(std::uint32_t v)
    {
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                       static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        Feed(bytes, 4);
    }
};

class Reader {
public:
    explicit Reader(const MessageBytes& bytes) : m_bytes(bytes) {}

    std::uint32_t U32()
    {
        std::uint32_t v = 0;
        for (int shift = 0; shift < 32; shift += 8)
            v |= static_cast<std::uint32_t>(Byte()) << shift;
        return v;
    }
    // A length is checked against the whole buffer before anything is allocated.
    std::uint32_t Length()
    {
        const std::uint32_t n = U32();
        if (n > m_bytes.size())
            throw IPCMessageBase::validate_size_exception();
        return n;
    }
    void Bytes(std::uint8_t* out, size_t n)
    {
        if (n > m_bytes.size() - m_pos)
            throw IPCMessageBase::pull_out_of_data_exception();
        std::copy(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
                  m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + n), out);
        m_pos += n;
    }
    std::string Text(size_t n)
    {
        std::string text(n, '\0');
        Bytes(reinterpret_cast<std::uint8_t*>(text.data()), n);
        return text;
    }

private:
    std::uint8_t Byte()
    {
        if (m_pos >= m_bytes.size())
            throw IPCMessageBase::pull_out_of_data_exception();
        return m_bytes[m_pos++];
    }

    const MessageBytes& m_bytes;
    size_t m_pos = 0;
};

} // namespace

void IPCMessageBase::push(MessageBytes& buffer, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        buffer.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t IPCMessageBase::CalculateHash(const std::string& name, const std::string& subName,
                                            std::uint32_t instigatorPid, std::uint32_t editorPid,
                                            const std::array<std::uint8_t, 16>& sessionId, const MessageBytes& payload)
{
    Fnv1a h;
    h.Feed(kLeadingBlock, sizeof kLeadingBlock);
    h.Feed(name);
    h.Feed(subName);
    h.Feed(instigatorPid);
    h.Feed(editorPid);
    h.Feed(sessionId.data(), sessionId.size());
    h.Feed(payload.data(), payload.size());
    h.Feed(kTrailingBlock, sizeof kTrailingBlock);
    return h.value;
}

MessageBytes FormInstigatorEditorMessage(const std::string& name, const std::string& subName, std::uint32_t hash,
                                         std::uint32_t instigatorPid, std::uint32_t editorPid,
                                         const std::array<std::uint8_t, 16>& sessionId, const MessageBytes& payload)
{
    MessageBytes out;
    out.reserve(40 + name.size() + subName.size() + payload.size());
    IPCMessageBase::push(out, static_cast<std::uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    IPCMessageBase::push(out, static_cast<std::uint32_t>(subName.size()));
    out.insert(out.end(), subName.begin(), subName.end());
    IPCMessageBase::push(out, hash);
    IPCMessageBase::push(out, instigatorPid);
    IPCMessageBase::push(out, editorPid);
    out.insert(out.end(), sessionId.begin(), sessionId.end());
    IPCMessageBase::push(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

bool ParseInstigatorEditorFields(const MessageBytes& bytes, const char* expectedName, std::string& name,
                                 std::string& subName, std::uint32_t& hash, std::uint32_t& instigatorPid,
                                 std::uint32_t& editorPid, std::array<std::uint8_t, 16>& sessionId,
                                 MessageBytes& payload, EIPCParseResult& why)
{
    try {
        Reader in(bytes);
        name = in.Text(in.Length());
        if (name != expectedName) {
            why = EIPCParseResult::OtherName;
            return false;
        }
        subName = in.Text(in.Length());
        hash = in.U32();
        instigatorPid = in.U32();
        editorPid = in.U32();
        in.Bytes(sessionId.data(), sessionId.size());
        payload.resize(in.Length());
        in.Bytes(payload.data(), payload.size());
    } catch (const IPCMessageBase::pull_out_of_data_exception&) {
        why = EIPCParseResult::Malformed;
        return false;
    } catch (const IPCMessageBase::validate_size_exception&) {
        why = EIPCParseResult::Malformed;
        return false;
    }
    if (IPCMessageBase::CalculateHash(name, subName, instigatorPid, editorPid, sessionId, payload) != hash) {
        why = EIPCParseResult::BadHash;
        return false;
    }
    why = EIPCParseResult::Record;
    return true;
}

} // namespace QorSoftware::IPC
