#pragma once
// The line-based XML writer and reader of the pattern documents. The writer
// builds a whole document in memory, one element per line; the reader works on
// the document's lines and finds values by element name inside a named
// section ("scoope"). It knows only the line shapes the writer makes: an
// opening tag alone on a line, a closing tag alone on a line, an element with
// its text and closing tag on one line, and the declaration line.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Seamio/Framework/OMString.h"

class XMLHelper {
public:
    // What DecodeRow makes of a line.
    enum RowKind : int { ROW_NONE = -1, ROW_BEGIN = 1, ROW_END = 2, ROW_VALUE = 3, ROW_DECLARATION = 4 };

    XMLHelper() = default;
    virtual ~XMLHelper() = default;
    XMLHelper(const XMLHelper&) = delete;
    XMLHelper& operator=(const XMLHelper&) = delete;

    // Writing. Names and string values are escaped; every line ends with "\n".
    void Header();
    void Begin(const OMString& name);
    void End(const OMString& name);
    void Comment(const OMString& text);
    void WriteStr(const OMString& name, const OMString& value);
    void WriteInt(const OMString& name, std::int32_t value);
    void WriteLong(const OMString& name, std::int64_t value);
    void WriteDouble(const OMString& name, double value);
    void WriteBool(const OMString& name, bool value);
    OMString IndentStr() const;
    // "<", ">" and "&" become entities; every other byte is kept.
    static OMString CheckChars(const OMString& text);
    OMString GetXMLData() const { return OMString(m_xmlData); }
    // The document as written, without a copy.
    const std::string& xmlData() const { return m_xmlData; }

    // The rows being read.
    std::vector<OMString>& GetXMLRows() { return m_xmlRows; }
    void AddRow(const OMString& row) { m_xmlRows.push_back(row); }
    OMString GetXMLRow(int row) const;
    void ClearRows();
    int GetRowIndex() const { return m_rowIndex; }
    void SetRowIndex(int row);

    // Decoding. Names and values of decoded rows have their entities decoded.
    int DecodeRow(const OMString& row) { return decode(row.str()); }
    int DecodeRow(const OMString& row, OMString& name);
    OMString GetRowName(int row);
    static int StrPos(const OMString& text, const OMString& pattern);

    // Sections.
    bool SetScoope(const OMString& name, int firstRow);
    bool SetScoope(const OMString& name) { return SetScoope(name, m_rowIndex); }
    void PushScoope();
    bool PopScoope();
    bool SubScoopeBegin(const OMString& name);
    bool SubScoopeEnd(const OMString& name);
    int GetScoopeStartIndex() const { return m_scoopeStartIndex; }
    int GetScoopeEndIndex();
    int FindSection(const OMString& name, int firstRow, int lastRow);
    int FindSection(const OMString& name, int firstRow, bool matchEnd);

    // Values of the section (its name, or the current section when empty). On
    // false the variable keeps what it held.
    bool GetScoopeValue(const OMString& section, const OMString& key, OMString& value, bool fromCurrentRow);
    bool GetScoopeValue(const OMString& section, const OMString& key, OMString& value);
    bool GetScoopeValue(const OMString& section, const OMString& key, std::int32_t& value, bool fromCurrentRow);
    bool GetScoopeValue(const OMString& section, const OMString& key, std::int32_t& value);
    bool GetScoopeValue(const OMString& section, const OMString& key, std::uint32_t& value);
    bool GetScoopeValue(const OMString& section, const OMString& key, std::uint16_t& value);
    bool GetScoopeValue(const OMString& section, const OMString& key, std::uint8_t& value);
    bool GetScoopeValue(const OMString& section, const OMString& key, std::int8_t& value);
    bool GetScoopeValue(const OMString& section, const OMString& key, float& value);
    bool GetScoopeValue(const OMString& section, const OMString& key, bool& value);

    // The text conversions of the value readers, locale-free: a decimal integer
    // (blanks, sign, digits; its low 32 bits), a decimal floating-point number,
    // and a truth value. The words "TRUE" and "FALSE" that WriteBool writes are
    // read as 1 and 0 by all of them.
    static std::uint32_t decimalInteger(std::string_view text);
    static double decimalNumber(std::string_view text);
    static bool truthValue(std::string_view text);
    // Entities back to their bytes: the five named ones and numeric references.
    static std::string decodeEntities(std::string_view text);

    const OMString& getRowName() const { return m_rowName; }
    const OMString& getRowValue() const { return m_rowValue; }
    int getIndentLevel() const { return m_indentLevel; }

private:
    int decode(std::string_view line);
    void appendIndent();
    void appendValueRow(const OMString& name, std::string_view escapedValue);
    // The row of the key's value in the section, or -1.
    int findValueRow(const OMString& section, const OMString& key, bool fromCurrentRow);
    void clearScoope();

    std::int32_t m_indentLevel = 0;
    std::int32_t m_rowIndex = -1;
    OMString m_rowName;
    OMString m_rowValue;
    std::int32_t m_scoopeStartIndex = -1;
    OMString m_scoopeName;
    std::vector<std::int32_t> m_scoopeStack;
    std::string m_xmlData;
    std::vector<OMString> m_xmlRows;
};
