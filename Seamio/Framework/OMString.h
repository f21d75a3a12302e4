#pragma once
// The run-time framework's 8-bit string: the library keeps texts, paths and
// extensions in it. A thin value type over std::string.
#include <cstring>
#include <string>
#include <string_view>

class OMString {
public:
    OMString() = default;
    OMString(const char* text) : m_text(text ? text : "") {}
    OMString(std::string text) : m_text(std::move(text)) {}
    OMString(std::string_view text) : m_text(text) {}
    OMString(const char* text, std::size_t length) : m_text(text, length) {}

    // Implicit read access as a C string, as the generated code uses it.
    operator const char*() const { return m_text.c_str(); }
    const char* GetBuffer() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    std::string& str() { return m_text; }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char operator[](int i) const { return m_text[static_cast<std::size_t>(i)]; }
    char& operator[](int i) { return m_text[static_cast<std::size_t>(i)]; }
    void SetAt(int i, char c) { m_text[static_cast<std::size_t>(i)] = c; }

    OMString& operator+=(const OMString& other) { m_text += other.m_text; return *this; }
    OMString& operator+=(const char* other) { if (other) m_text += other; return *this; }
    OMString& operator+=(char c) { m_text += c; return *this; }
    friend OMString operator+(OMString a, const OMString& b) { a += b; return a; }
    friend OMString operator+(OMString a, const char* b) { a += b; return a; }

    friend bool operator==(const OMString& a, const OMString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const OMString& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend bool operator<(const OMString& a, const OMString& b) { return a.m_text < b.m_text; }

    // Comparison without regard to case (ASCII letters only).
    int CompareNoCase(const char* other) const;

private:
    std::string m_text;
};
