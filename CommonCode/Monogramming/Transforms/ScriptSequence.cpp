/*
 * Turns script lines into transform objects and back. Read looks up the first word in kKinds,
 * creates that transform and lets it parse the whole line; the list order is the order in which
 * they are later applied.
 */
#include "Monogramming/Transforms/ScriptSequence.h"

#include <string_view>


namespace MonoTransforms::Scripting {

namespace {

template <class T>
std::unique_ptr<IScriptTransform> Make()
{
    return std::make_unique<T>();
}

// In the order the names are tried.
struct Kind {
    const wchar_t* name;
    std::unique_ptr<IScriptTransform> (*make)();
};
// Names are compared whole, so RotateAll does not catch RotateAllChars. A new transform needs an
// entry here to be readable.
constexpr Kind kKinds[] = {
    {L"YAlign", Make<YAlign>},         {L"Italic", Make<Italic>},       {L"VariSkew", Make<VariSkew>},
    {L"YOnly", Make<YOnly>},           {L"XPlacement", Make<XPlacement>}, {L"SpacingChar", Make<SpacingChar>},
    {L"ScaleChar", Make<ScaleChar>},   {L"CharAlign", Make<CharAlign>}, {L"RotateAll", Make<RotateAll>},
    {L"RotateAllChars", Make<RotateAllChars>}, {L"XKern", Make<XKern>},
};

} // namespace

bool ScriptSequence::Read(const std::wstring& line)
{
    // The slashes must be the first two characters; an indented comment, like an empty line, fails
    // the read.
    if (line.compare(0, 2, L"//") == 0)
        return true;
    // The first piece of the line split at blanks and "(".
    const size_t start = line.find_first_not_of(L" (");
    if (start == std::wstring::npos)
        return false;
    // Without a later delimiter the count is huge and substr cuts it to the end of the line.
    const std::wstring_view name =
        std::wstring_view(line).substr(start, line.find_first_of(L" (", start) - start);
    for (const Kind& kind : kKinds) {
        if (name == kind.name) {
            m_transforms.push_back(kind.make());
            return m_transforms.back()->Read(line);
        }
    }
    return false;
}

bool ScriptSequence::Read(const std::vector<std::wstring>& lines)
{
    for (const std::wstring& line : lines)
        if (!Read(line))
            return false;
    return true;
}

void ScriptSequence::Write(std::vector<std::wstring>& lines) const
{
    for (const auto& transform : m_transforms)
        lines.push_back(transform->Write());
}

} // namespace MonoTransforms::Scripting
