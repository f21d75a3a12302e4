#pragma once
// Reads JSON text into the node tree. Keys are unescaped when read; string values
// stay escaped in the tree (asString unescapes them). Members get the number of
// the line they start on as their document order.
#include "Fundamentals/Json/JsonNode.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace QorSoftware::Json {

class BadParse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Objects and arrays nested deeper than this make the text unreadable.
constexpr size_t kMaxJsonDepth = 512;

// The outermost object of the text; throws BadParse.
CShNode Parse(const std::string& text);
// Reads the stream to its end, closes it (always) and parses; an empty handle for
// no stream or a read error.
CShNode ParseFP(FILE* stream);
// An empty handle when the file cannot be opened or read.
CShNode ParseFromFile(const std::string& utf8Path);
// The wide path is opened with wfopen.
CShNode ParseFromFile(const std::wstring& path);

// Reads the quoted string starting at pos (the opening quote), unchanged. Key mode
// then moves just past the first ':' at or after the closing quote (or to the end);
// value mode just past the closing quote.
void readString(const std::string& text, size_t& pos, bool keyMode, std::string& out);

// Writes the UTF-8 form of the code point; returns the position after it.
char* append(uint32_t codePoint, char* buffer6);
// Appends one code point per sequence (lead bytes up to six-byte forms).
void UTF8Decode4BytesUnicode(const std::string& bytes, std::vector<uint32_t>& codePoints);

} // namespace QorSoftware::Json
