#include "Qh4/IO/JsonArchiver.h"

#include "Qh4/IO/StitchReadWrite.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace QorSoftware::libQh4 {

namespace {

// Length of the valid UTF-8 sequence at i, or 0.
size_t Utf8SequenceLength(const std::string& s, size_t i)
{
    const auto b = uint8_t(s[i]);
    size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((uint8_t(s[i + k]) & 0xC0) != 0x80)
            return 0;
    const auto b1 = uint8_t(s[i + 1]);
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F))
        return 0;
    return n;
}

template <class T>
std::string Number(T v)
{
    char buffer[64];
    std::to_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v))
            return "null"; // JSON has no NaN or infinity
        r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    } else {
        r = std::to_chars(buffer, buffer + sizeof buffer, v);
    }
    return std::string(buffer, r.ptr);
}

std::string Quoted(const std::string& bytes) { return "\"" + JsonEscapize(bytes) + "\""; }

class JsonStitchReader final : public IStitchReader {
public:
    JsonStitchReader(std::string& out, int32_t level) : m_out(out), m_level(level) {}
    void OnCmdStitch(int16_t x, int16_t y) override
    {
        Tabs(m_level);
        m_out += "{ \"Stitch\": { \"x\": " + Number(x) + ", \"y\": " + Number(y) + " } },\n";
    }
    void OnCmdTrim(int16_t x, int16_t y) override { Open("Trim", x, y), Close(); }
    void OnCmdStop(int16_t x, int16_t y, std::string text) override
    {
        Open("Stop", x, y);
        Tabs(m_level + 1);
        m_out += "\"text\": " + Quoted(text) + ",\n";
        Close();
    }
    void OnCmdApplique(int16_t x, int16_t y, const Applique&) override { Open("Applique", x, y), Close(); }

private:
    void Tabs(int32_t n) { m_out.append(size_t(std::max(n, 0)), '\t'); }
    void Open(const char* name, int16_t x, int16_t y)
    {
        Tabs(m_level);
        m_out += std::string("{ \"") + name + "\": {\n";
        Tabs(m_level + 1);
        m_out += "\"x\": " + Number(x) + ",\n";
        Tabs(m_level + 1);
        m_out += "\"y\": " + Number(y) + ",\n";
    }
    void Close()
    {
        Tabs(m_level);
        m_out += "} },\n";
    }

    std::string& m_out;
    int32_t m_level;
};

} // namespace

std::string JsonEscapize(const std::string& bytes)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = uint8_t(bytes[i]);
        switch (c) {
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c < 0x80) {
            out += char(c);
        } else if (size_t n = Utf8SequenceLength(bytes, i)) {
            out.append(bytes, i, n);
            i += n - 1;
        } else {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string RemoveTrailingCommas(const std::string& json)
{
    std::string out;
    out.reserve(json.size());
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < json.size())
                out += json[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == ',') {
            size_t j = i + 1;
            while (j < json.size() && (json[j] == ' ' || json[j] == '\t' || json[j] == '\r' || json[j] == '\n'))
                ++j;
            if (j > i + 1 && j < json.size() && (json[j] == '}' || json[j] == ']')) {
                out += ' ';
                continue;
            }
        }
        out += c;
    }
    return out;
}

void JsonArchiver::Indent(int32_t level) { m_out->append(size_t(std::max(level, 0)), '\t'); }

void JsonArchiver::Member(const char* key, const std::string& value)
{
    Indent(m_level);
    *m_out += std::string("\"") + key + "\": " + value + ",\n";
}

void JsonArchiver::Object(const char* key, std::initializer_list<std::pair<const char*, std::string>> members)
{
    Indent(m_level);
    *m_out += std::string("\"") + key + "\": {\n";
    ++m_level;
    for (const auto& [name, value] : members)
        Member(name, value);
    --m_level;
    Indent(m_level);
    *m_out += "},\n";
}

IStreamArchiver& JsonArchiver::ReadChunkHeader(std::string& tag, uint32_t& version, uint32_t& size)
{
    StreamArchiver::ReadChunkHeader(tag, version, size);
    Indent(m_level);
    *m_out += Quoted(tag) + ": {\n";
    ++m_level;
    return *this;
}

IStreamArchiver& JsonArchiver::FinishChunkHeader()
{
    --m_level;
    Indent(m_level);
    *m_out += "},\n";
    return *this;
}

IStreamArchiver& JsonArchiver::ReadUUIDEx(const char* key, std::string& text)
{
    ReadUUID(text);
    Member(key, Quoted(text));
    return *this;
}

IStreamArchiver& JsonArchiver::Rvui8Ex(const char* key, std::vector<uint8_t>& bytes, uint32_t count)
{
    Rvui8(bytes, count);
    const std::string name(key);
    if (name == "Block-Type") {
        Member(key, Quoted(std::string(bytes.begin(), bytes.end())));
    } else if (name == "ColourBlock-StitchData") {
        Indent(m_level);
        *m_out += "\"ColourBlock-StitchData\": [\n";
        JsonStitchReader reader(*m_out, m_level + 1);
        const StitchReadWrite decoder(static_cast<const std::vector<uint8_t>&>(bytes));
        decoder.ReadStitches(&reader); // a fault ends the array where it stands
        Indent(m_level);
        *m_out += "],\n";
    }
    return *this;
}

IStreamArchiver& JsonArchiver::RstrEx(const char* key, std::string& text)
{
    Rstr(text);
    Member(key, Quoted(text));
    return *this;
}

IStreamArchiver& JsonArchiver::Ri8Ex(const char* key, int8_t& v) { return Ri8(v), Member(key, Number(int(v))), *this; }
IStreamArchiver& JsonArchiver::Rui8Ex(const char* key, uint8_t& v)
{
    return Rui8(v), Member(key, Number(unsigned(v))), *this;
}
IStreamArchiver& JsonArchiver::Ri16Ex(const char* key, int16_t& v) { return Ri16(v), Member(key, Number(v)), *this; }
IStreamArchiver& JsonArchiver::Rui16Ex(const char* key, uint16_t& v) { return Rui16(v), Member(key, Number(v)), *this; }
IStreamArchiver& JsonArchiver::Rui32Ex(const char* key, uint32_t& v) { return Rui32(v), Member(key, Number(v)), *this; }
IStreamArchiver& JsonArchiver::Ri32Ex(const char* key, int32_t& v) { return Ri32(v), Member(key, Number(v)), *this; }
IStreamArchiver& JsonArchiver::RfloatEx(const char* key, float& v) { return Rfloat(v), Member(key, Number(v)), *this; }
IStreamArchiver& JsonArchiver::RdoubleEx(const char* key, double& v)
{
    return Rdouble(v), Member(key, Number(v)), *this;
}
IStreamArchiver& JsonArchiver::RangleEx(const char* key, uint16_t& v)
{
    return Rangle(v), Member(key, Number(v)), *this;
}

IStreamArchiver& JsonArchiver::RboolEx(const char* key, uint8_t& v)
{
    Rbool(v);
    Member(key, v ? "true" : "false");
    return *this;
}

IStreamArchiver& JsonArchiver::RPointEx(const char* key, Qh4Point& v)
{
    return RPoint(v), Object(key, {{"x", Number(v.x)}, {"y", Number(v.y)}}), *this;
}
IStreamArchiver& JsonArchiver::RPointLEx(const char* key, Qh4PointL& v)
{
    return RPointL(v), Object(key, {{"x", Number(v.x)}, {"y", Number(v.y)}}), *this;
}
IStreamArchiver& JsonArchiver::RPointFEx(const char* key, Qh4PointF& v)
{
    return RPointF(v), Object(key, {{"x", Number(v.x)}, {"y", Number(v.y)}}), *this;
}
IStreamArchiver& JsonArchiver::RSizeEx(const char* key, Qh4Size& v)
{
    return RSize(v), Object(key, {{"cx", Number(v.cx)}, {"cy", Number(v.cy)}}), *this;
}
IStreamArchiver& JsonArchiver::RSizeFEx(const char* key, Qh4SizeF& v)
{
    return RSizeF(v), Object(key, {{"cx", Number(v.cx)}, {"cy", Number(v.cy)}}), *this;
}

IStreamArchiver& JsonArchiver::RRectEx(const char* key, Qh4Rect& v)
{
    RRect(v);
    Object(
        key,
        {{"left", Number(v.left)}, {"top", Number(v.top)}, {"right", Number(v.right)}, {"bottom", Number(v.bottom)}});
    return *this;
}

IStreamArchiver& JsonArchiver::RRgbEx(const char* key, Qh4Rgb& v)
{
    RRgb(v);
    Object(key, {{"r", Number(unsigned(v.r))}, {"g", Number(unsigned(v.g))}, {"b", Number(unsigned(v.b))}});
    return *this;
}

IStreamArchiver& JsonArchiver::BeginVectorOf(const char* name)
{
    Indent(m_level);
    *m_out += std::string("\"") + name + "\": [\n";
    ++m_level;
    return *this;
}

IStreamArchiver& JsonArchiver::EndVectorOf(const char*)
{
    --m_level;
    Indent(m_level);
    *m_out += "],\n";
    return *this;
}

IStreamArchiver& JsonArchiver::BeginVectorItem()
{
    Indent(m_level);
    *m_out += "{\n";
    ++m_level;
    return *this;
}

IStreamArchiver& JsonArchiver::EndVectorItem()
{
    --m_level;
    Indent(m_level);
    *m_out += "},\n";
    return *this;
}

std::unique_ptr<IStreamArchiver> JsonArchiver::Clone(IStream& stream) const
{
    return std::make_unique<JsonArchiver>(stream, *m_out, m_level);
}

} // namespace QorSoftware::libQh4
