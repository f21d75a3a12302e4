#pragma once
// Reads a container exactly like StreamArchiver and writes every keyed value it
// reads as JSON text: chunks as objects named by their tag, lists as arrays, the
// stitch bytes of colour blocks decoded into one element per command.
#include "Qh4/IO/StreamArchiver.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace QorSoftware::libQh4 {

// A JSON string body for any bytes: quote, backslash and every control byte are
// escaped, and bytes that are not UTF-8 become \u00XX, so any parser reads it.
std::string JsonEscapize(const std::string& bytes);

// Replaces each comma that only blanks separate from a closing brace or bracket by
// a blank, outside string values only; one linear pass.
std::string RemoveTrailingCommas(const std::string& json);

class JsonArchiver : public StreamArchiver {
public:
    // Reading mode; appends to `out`, which must outlive the archiver and its clones.
    JsonArchiver(IStream& stream, std::string& out, int32_t level)
        : StreamArchiver(stream, false), m_level(level), m_out(&out)
    {
    }

    IStreamArchiver& ReadChunkHeader(std::string& tag, uint32_t& version, uint32_t& size) override;
    IStreamArchiver& FinishChunkHeader() override;
    IStreamArchiver& ReadUUIDEx(const char* key, std::string& text) override;
    IStreamArchiver& Rvui8Ex(const char* key, std::vector<uint8_t>& bytes, uint32_t count) override;
    IStreamArchiver& RstrEx(const char* key, std::string& text) override;
    IStreamArchiver& Ri8Ex(const char* key, int8_t& v) override;
    IStreamArchiver& Rui8Ex(const char* key, uint8_t& v) override;
    IStreamArchiver& Ri16Ex(const char* key, int16_t& v) override;
    IStreamArchiver& Rui16Ex(const char* key, uint16_t& v) override;
    IStreamArchiver& Rui32Ex(const char* key, uint32_t& v) override;
    IStreamArchiver& Ri32Ex(const char* key, int32_t& v) override;
    IStreamArchiver& RfloatEx(const char* key, float& v) override;
    IStreamArchiver& RdoubleEx(const char* key, double& v) override;
    IStreamArchiver& RboolEx(const char* key, uint8_t& v) override;
    IStreamArchiver& RangleEx(const char* key, uint16_t& v) override;
    IStreamArchiver& RPointEx(const char* key, Qh4Point& v) override;
    IStreamArchiver& RPointLEx(const char* key, Qh4PointL& v) override;
    IStreamArchiver& RPointFEx(const char* key, Qh4PointF& v) override;
    IStreamArchiver& RSizeEx(const char* key, Qh4Size& v) override;
    IStreamArchiver& RSizeFEx(const char* key, Qh4SizeF& v) override;
    IStreamArchiver& RRectEx(const char* key, Qh4Rect& v) override;
    IStreamArchiver& RRgbEx(const char* key, Qh4Rgb& v) override;
    IStreamArchiver& BeginVectorOf(const char* name) override;
    IStreamArchiver& EndVectorOf(const char* name) override;
    IStreamArchiver& BeginVectorItem() override;
    IStreamArchiver& EndVectorItem() override;
    std::unique_ptr<IStreamArchiver> Clone(IStream& stream) const override;

private:
    void Indent(int32_t level);
    void Member(const char* key, const std::string& value);
    void Object(const char* key, std::initializer_list<std::pair<const char*, std::string>> members);

    int32_t m_level;
    std::string* m_out;
};

} // namespace QorSoftware::libQh4
