#pragma once
// The suite's JSON layout: one member per line, spaces for indentation, a comma at
// the start of every member line but the first of its object, no blank after ':'.
#include "Fundamentals/Json/JsonNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::Json {

class Writer {
public:
    Writer(uint32_t indentWidth, std::string lineEnd);

    // Names and values are written unchanged; callers escape them (EscapizeForJson).
    void OpenScope(const std::string& name);
    void WriteKeyValue(const std::string& key, const std::string& value);
    void CloseScope(const std::string& name);

    const std::string& text() const noexcept { return m_text; }

    // The text between double quotes, not escaped.
    static std::string Quotize(const std::string& text);

private:
    void line(int32_t depth, const std::string& content);

    std::vector<int32_t> m_counts{0};
    std::string m_text;
    std::string m_lineEnd;
    int32_t m_depth = 0;
    uint32_t m_indentWidth;
};

// Escapes quote, slash, backslash and the control bytes b, t, n, f, r; every other byte
// below 0x20 becomes \u00XX.
std::string EscapizeForJson(const std::string& text);

// The whole tree in the writer's layout; the outermost object starts with "{" alone.
std::string WriteToString(const CShNode& node, uint32_t indentWidth, const std::string& lineEnd);

} // namespace QorSoftware::Json
