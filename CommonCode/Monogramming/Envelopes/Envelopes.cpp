/*
 * Turns sectioned text into a table of shared envelopes and answers lookups on it.
 * MakeEnvelopeData runs each piece of text through a line iterator into AddInINIScripts, which
 * gathers a header and its body and hands the pair to AddScript to split and store. AddEnvelope
 * puts the same object into both containers of the table, and the lookups here read the one sorted
 * by category.
 */
#include "Monogramming/Envelopes/Envelopes.h"

#include "Fundamentals/Tokenize.h"
#include "Monogramming/Transforms/ScriptTransform.h"

namespace QorSoftware::Lettering::Monogramming {

void EnvelopeData::AddEnvelope(std::shared_ptr<const Envelope> envelope)
{
    // The vector takes its own reference first, so the envelope and its category string stay alive
    // when the pointer is moved away below.
    envelopes.push_back(envelope);
    // A multimap puts an equal key after those already there, so a category keeps its
    // order of adding.
    byCategory.emplace(envelope->category, std::move(envelope));
}

std::shared_ptr<const Envelope> EnvelopeData::FindEnvelope(const std::wstring& category,
                                                           const std::wstring& name) const
{
    const auto [first, last] = byCategory.equal_range(category);
    for (auto it = first; it != last; ++it)
        if (it->second->name == name)
            return it->second;
    return nullptr;
}

void EnvelopeData::ForEachCategory(const std::function<void(const std::wstring&)>& f) const
{
    std::wstring last;
    // Equal keys stand side by side in the multimap, so comparing with the previous category is
    // enough.
    for (const auto& [category, envelope] : byCategory) {
        if (envelope->category != last) {
            last = envelope->category;
            f(last);
        }
    }
}

bool MemoryStringIterator::GetString(std::wstring& line)
{
    if (m_pos >= m_size)
        return false;
    line.clear();
    // The last index stands for the terminating zero and is answered without reading the text. For
    // "a\n" the size is 3: the first call gives "a", the second a line holding only the zero
    // character, which AddInINIScripts skips.
    auto at = [this](size_t i) { return i + 1 == m_size ? '\0' : m_text[i]; };
    while (m_pos < m_size && at(m_pos) != '\n' && at(m_pos) != '\r')
        line.push_back(wchar_t(static_cast<unsigned char>(at(m_pos++))));
    // Eats the whole run, so "a\r\n\r\nb" has no empty line in the middle; only line ends at the
    // very start of the text give one.
    while (m_pos < m_size && (at(m_pos) == '\n' || at(m_pos) == '\r'))
        ++m_pos;
    return true;
}

bool AddScript(std::wstring header, std::wstring body, EnvelopeData& table, Envelope::ResType resType)
{
    auto fields = Tokenize(header, std::wstring(L",\n"), false);
    // The added category makes two fields, so such a header goes on into the next branch.
    if (fields.size() == 1)
        fields.push_back(L"?");
    if (fields.size() == 2) {
        table.AddEnvelope(std::make_shared<const Envelope>(fields[1], fields[0], std::move(body), resType, 0, 0xFFFFFFFFu));
        return true;
    }
    if (fields.size() == 3) {
        int32_t layout = 0;
        if (!MonoTransforms::Scripting::ParseInt(fields[2], layout))
            return false;
        table.AddEnvelope(
            std::make_shared<const Envelope>(fields[1], fields[0], std::move(body), resType, 0, uint32_t(layout)));
    }
    return true;
}

bool AddInINIScripts(EnvelopeData& table, StringIterator& lines, Envelope::ResType resType)
{
    bool ok = true;
    std::wstring header, body, line;
    while (lines.GetString(line)) {
        if (!line.empty() && line[0] == L'[') {
            // AddScript stands before "&& ok" so that an earlier failure does not keep later
            // sections from being added.
            if (!header.empty())
                ok = AddScript(std::move(header), std::move(body), table, resType) && ok;
            // The strings may just have been moved from, which leaves their content unspecified.
            header.clear();
            body.clear();
            const auto pieces = Tokenize(line, std::wstring(L"[]\n"), false);
            if (!pieces.empty())
                header = pieces.front();
            continue;
        }
        if (header.empty() || line == std::wstring(1, L'\0'))
            continue;
        body += line;
        body += L'\n';
    }
    // No further header follows the last section to close it, so it is stored here.
    if (!header.empty())
        ok = AddScript(std::move(header), std::move(body), table, resType) && ok;
    return ok;
}

std::shared_ptr<EnvelopeData> MakeEnvelopeData()
{
    auto table = std::make_shared<EnvelopeData>();
    for (const std::string& piece : GetEnvelopData()) {
        MemoryStringIterator lines(piece.c_str(), piece.size());
        AddInINIScripts(*table, lines, Envelope::BuiltIn);
    }
    return table;
}

const Envelope* FindEnvelope(const EnvelopeData& table, const std::wstring& category, const std::wstring& name)
{
    // The table keeps ownership: the pointer is good only while the table holds the envelope.
    return table.FindEnvelope(category, name).get();
}

std::wstring GetScript(const EnvelopeData& table, const std::wstring& category, const std::wstring& name)
{
    const auto envelope = table.FindEnvelope(category, name);
    return envelope ? envelope->script : std::wstring();
}

void EnumCategories(const EnvelopeData& table, const std::function<void(const std::wstring&)>& f)
{
    table.ForEachCategory(f);
}

void EnumEnvelopes(const EnvelopeData& table, const std::wstring& category,
                   const std::function<void(const std::wstring&)>& f, uint32_t layout)
{
    const auto [first, last] = table.byCategory.equal_range(category);
    for (auto it = first; it != last; ++it)
        if (it->second->letterFlags == layout)
            f(it->second->name);
}

} // namespace QorSoftware::Lettering::Monogramming
