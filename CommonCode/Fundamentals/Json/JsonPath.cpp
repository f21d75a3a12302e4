#include "Fundamentals/Json/JsonPath.h"

#include "Fundamentals/Tokenize.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace QorSoftware::Json {

std::vector<std::string> Tokenize(const std::string& text, const std::string& delimiters)
{
    return QorSoftware::Tokenize(text, delimiters, false);
}

namespace OldAPI {

namespace {

// Null when a name is missing or an empty handle is met on the way.
bool Walk(CShNode& node, const std::string& path, const std::string& delimiters)
{
    for (const auto& token : Tokenize(path, delimiters)) {
        node = node.TryGetNodeForKey(token);
        if (node.empty())
            return false;
    }
    return true;
}

template <class T>
T ReadNumber(const CShNode& node)
{
    if (node.empty())
        return 0;
    std::istringstream in(node.rawValue());
    in.imbue(std::locale::classic());
    T value{};
    if (!(in >> value))
        return 0;
    return value;
}

} // namespace

CShNode GetNode(CShNode node, const std::string& path, const std::string& delimiters)
{
    if (!Walk(node, path, delimiters) || node.empty())
        throw std::out_of_range("Couldn't access element in node in Json at " + path);
    return node;
}

CShNode GetNodeNoThrow(CShNode node, const std::string& path, const std::string& delimiters)
{
    if (!Walk(node, path, delimiters))
        return {};
    return node;
}

CShNode GetNode(CShNode node, int32_t index, bool noThrow)
{
    const std::string path = std::to_string(index);
    return noThrow ? GetNodeNoThrow(node, path, ".") : GetNode(node, path, ".");
}

std::string GetString(CShNode node, const std::string& path, const std::string& delimiters)
{
    return GetNode(node, path, delimiters).asString();
}

int32_t GetInt(CShNode node, const std::string& path, const std::string& delimiters)
{
    return ReadNumber<int32_t>(GetNode(node, path, delimiters));
}

double GetDouble(CShNode node, const std::string& path, const std::string& delimiters)
{
    return ReadNumber<double>(GetNode(node, path, delimiters));
}

std::vector<std::string> GetKids(CShNode node)
{
    if (node.empty())
        return {};
    return node.keys(false);
}

} // namespace OldAPI

} // namespace QorSoftware::Json
