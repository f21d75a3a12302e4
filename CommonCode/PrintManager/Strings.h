#pragma once
// The text source of printed pages: every printed text is read by an identifier such as
// "IDS_COLINFO"; numbers are formatted in the user's number format.
#include <map>
#include <mutex>
#include <string>

namespace QorSoftware::PrintManager::Strings {

using Identifier = std::string;

class IFormatter {
public:
    virtual ~IFormatter() = default;
    virtual std::wstring ReadString(const Identifier& id) = 0;
    virtual std::wstring FormatFloat(float value, unsigned decimals) = 0;
    virtual std::wstring FormatInteger(int value) = 0;
    virtual int IsSIDAvailable(const Identifier& id) const;
    // A new formatter of the same class, owned by the caller.
    virtual IFormatter* Clone() const = 0;
    virtual size_t StrLen(const wchar_t* text) = 0;
    virtual bool FindIdentifier(const Identifier& id, std::wstring& text) = 0;
};

// ReadString through FindIdentifier: the found text, or an empty one.
class FormatterBase : public IFormatter {
public:
    std::wstring ReadString(const Identifier& id) override;
};

// A formatter over a fixed table of English texts: an identifier missing from the table
// comes back as its own characters. Texts go through the English-text translation hook.
class CTableFormatter : public FormatterBase {
public:
    enum class Table { Worksheet, SplitTemplate, SplitOverview };
    explicit CTableFormatter(Table table) : m_table(table) {}
    std::wstring FormatFloat(float value, unsigned decimals) override;
    std::wstring FormatInteger(int value) override;
    IFormatter* Clone() const override { return new CTableFormatter(m_table); }
    // Wide characters for the worksheet table; the split-design formatters answer 0.
    size_t StrLen(const wchar_t* text) override;
    bool FindIdentifier(const Identifier& id, std::wstring& text) override;

private:
    Table m_table;
};

// The identifier tables, each made once per process.
const std::map<Identifier, std::string>& WorksheetTexts();
const std::map<Identifier, std::string>& SplitTemplateTexts();
const std::map<Identifier, std::string>& SplitOverviewTexts();

// The translated wide texts of a table, made once per process (under TableLock) in the
// language in force at first use.
const std::map<Identifier, std::wstring>& TranslatedTexts(CTableFormatter::Table table);
// The process-wide lock under which the translated tables are made.
std::mutex& TableLock();

// The formatters of the split-design template and overview prints.
IFormatter* MakeSplitTemplateFormatter();
IFormatter* MakeSplitOverviewFormatter();

} // namespace QorSoftware::PrintManager::Strings
