#include "Fundamentals/Json/JsonWriter.h"

#include <stdexcept>

namespace QorSoftware::Json {

namespace {

const char* const kPlaceholder = "qor_json_writer_71D1470D-7BF5-4FDD-81D6-E0B7EF491878";

void WriteNode(Writer& writer, const std::string& name, const CShNode& node, size_t depth)
{
    if (node.empty())
        throw std::out_of_range("Accessing a zero pointer.");
    // Parsed trees are capped in depth; hand-built ones get the same limit.
    if (depth > 4096)
        throw std::length_error("JSON tree too deep");
    const auto& members = node.get()->members();
    if (members.empty()) {
        writer.WriteKeyValue(EscapizeForJson(name), EscapizeForJson(node.asString()));
        return;
    }
    writer.OpenScope(EscapizeForJson(name));
    for (const auto& key : node.keys2(true))
        WriteNode(writer, key.name, *node.get()->find(key.name), depth + 1);
    writer.CloseScope(name);
}

} // namespace

Writer::Writer(uint32_t indentWidth, std::string lineEnd) : m_lineEnd(std::move(lineEnd)), m_indentWidth(indentWidth) {}

void Writer::line(int32_t depth, const std::string& content)
{
    if (depth > 0)
        m_text.append(static_cast<size_t>(depth) * m_indentWidth, ' ');
    m_text += content;
    m_text += m_lineEnd;
}

void Writer::OpenScope(const std::string& name)
{
    std::string content;
    if (name.empty()) {
        content = "{";
    } else {
        if (m_counts.back() > 0)
            content = ",";
        content += Quotize(name) + ":{";
    }
    line(m_depth, content);
    ++m_depth;
    ++m_counts.back();
    m_counts.push_back(0);
}

void Writer::WriteKeyValue(const std::string& key, const std::string& value)
{
    std::string content = m_counts.back() > 0 ? "," : "";
    content += Quotize(key) + ":" + Quotize(value);
    line(m_depth, content);
    ++m_counts.back();
}

void Writer::CloseScope(const std::string&)
{
    if (m_counts.size() < 2)
        throw std::logic_error("Json::Writer::CloseScope without an open scope");
    line(m_depth - 1, "}");
    --m_depth;
    m_counts.pop_back();
}

std::string Writer::Quotize(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string EscapizeForJson(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '/': out += "\\/"; break;
        case '\\': out += "\\\\"; break;
        default:
            // Every other control byte too, or the text would not be JSON.
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char kHex[] = "0123456789ABCDEF";
                out += "\\u00";
                out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
            break;
        }
    }
    return out;
}

std::string WriteToString(const CShNode& node, uint32_t indentWidth, const std::string& lineEnd)
{
    if (node.empty())
        throw std::out_of_range("Accessing a zero pointer.");
    Writer writer(indentWidth, lineEnd);
    WriteNode(writer, kPlaceholder, node, 0);
    std::string text = writer.text();
    const std::string marker = std::string("\"") + kPlaceholder + "\":";
    const size_t at = text.find(marker);
    if (at != std::string::npos)
        text.erase(at, marker.size());
    return text;
}

} // namespace QorSoftware::Json
