#pragma once
// Older access to the node tree: members reached by a path of names separated by
// delimiter characters, typed values read in one call. Lookups add no members.
#include "Fundamentals/Json/JsonNode.h"

#include <string>
#include <vector>

namespace QorSoftware::Json {

// Splits at every delimiter character; empty tokens are dropped.
std::vector<std::string> Tokenize(const std::string& text, const std::string& delimiters);

namespace OldAPI {

// Throws std::out_of_range "Couldn't access element in node in Json at <path>" for a
// missing name (also when an empty handle is met on the way).
CShNode GetNode(CShNode node, const std::string& path, const std::string& delimiters);
// An empty handle where GetNode throws.
CShNode GetNodeNoThrow(CShNode node, const std::string& path, const std::string& delimiters);
CShNode GetNode(CShNode node, int32_t index, bool noThrow);
// The value text unescaped.
std::string GetString(CShNode node, const std::string& path, const std::string& delimiters);
// The stored value text read by stream extraction; 0 when nothing can be read.
int32_t GetInt(CShNode node, const std::string& path, const std::string& delimiters);
double GetDouble(CShNode node, const std::string& path, const std::string& delimiters);
// Member names in name order.
std::vector<std::string> GetKids(CShNode node);

} // namespace OldAPI

} // namespace QorSoftware::Json
