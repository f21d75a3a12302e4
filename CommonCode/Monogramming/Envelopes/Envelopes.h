#pragma once
// The envelope catalogue: named monogram arrangements, each a script of transforms,
// read from an INI-like text ("[name,category,layout]" then the script lines) into a
// table listed by category and letter layout. The built-in text holds 500 envelopes.
#include "Monogramming/MonogramData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Lettering::Monogramming {

struct Envelope {
    enum ResType : uint32_t { BuiltIn = 0 };

    Envelope(std::wstring category_, std::wstring name_, std::wstring script_, ResType resType_, uint32_t reserved_,
             uint32_t letterFlags_)
        : category(std::move(category_)), name(std::move(name_)), script(std::move(script_)), resType(resType_),
          reserved(reserved_), letterFlags(letterFlags_)
    {
    }

    const std::wstring category;
    const std::wstring name;
    const std::wstring script; // each line followed by a line feed
    const ResType resType;
    const uint32_t reserved;
    const uint32_t letterFlags; // a LetterPropFlags value; 0xFFFFFFFF when the header has none
};

struct EnvelopeData {
    std::vector<std::shared_ptr<const Envelope>> envelopes;
    std::multimap<std::wstring, std::shared_ptr<const Envelope>> byCategory;

    void AddEnvelope(std::shared_ptr<const Envelope> envelope);
    // The first envelope added with that category and name; null when there is none.
    std::shared_ptr<const Envelope> FindEnvelope(const std::wstring& category, const std::wstring& name) const;
    // Each distinct category once, in ascending order.
    void ForEachCategory(const std::function<void(const std::wstring&)>& f) const;
};

class StringIterator {
public:
    virtual ~StringIterator() = default;
    // False when the source is exhausted; otherwise the next line.
    virtual bool GetString(std::wstring& line) = 0;
};

// Lines of a narrow text in memory, its terminating zero byte walked as well; each
// byte is one character. Runs of line feeds and carriage returns end one line.
class MemoryStringIterator final : public StringIterator {
public:
    MemoryStringIterator(const char* text, size_t length) : m_text(text), m_size(length + 1) {}
    bool GetString(std::wstring& line) override;

private:
    const char* m_text;
    size_t m_size;
    size_t m_pos = 0;
};

// The built-in catalogue text, in seven pieces read in order.
const std::vector<std::string>& GetEnvelopData();

// Adds one envelope per well-formed section. False when a section's layout field is
// not a 32-bit number: that section is left out, the others are kept.
bool AddInINIScripts(EnvelopeData& table, StringIterator& lines, Envelope::ResType resType);
// One section: header "name,category[,layout]" (one field: category "?") and its body.
bool AddScript(std::wstring header, std::wstring body, EnvelopeData& table, Envelope::ResType resType);
// A new table of the built-in envelopes.
std::shared_ptr<EnvelopeData> MakeEnvelopeData();

const Envelope* FindEnvelope(const EnvelopeData& table, const std::wstring& category, const std::wstring& name);
// Empty when there is no such envelope.
std::wstring GetScript(const EnvelopeData& table, const std::wstring& category, const std::wstring& name);
void EnumCategories(const EnvelopeData& table, const std::function<void(const std::wstring&)>& f);
// The names of the category's envelopes whose layout equals the value exactly.
void EnumEnvelopes(const EnvelopeData& table, const std::wstring& category,
                   const std::function<void(const std::wstring&)>& f, uint32_t layout);

} // namespace QorSoftware::Lettering::Monogramming
