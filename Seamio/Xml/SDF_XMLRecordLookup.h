#pragma once
// Lookups the XML record readers share: a value under any of its spellings,
// numbered element names, and a walk over the numbered sub-sections of a section
// that passes over its rows once.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Seamio/Xml/XMLHelper.h"

namespace SDF_XMLRecord {

// The first of the names found in the section (empty: the current one); the
// variable is untouched when none is.
template <class T>
bool lookup(XMLHelper* xml, const OMString& section, std::initializer_list<const char*> names, T& value)
{
    for (const char* name : names)
        if (xml->GetScoopeValue(section, name, value)) return true;
    return false;
}

// "Stitch" and 12 give "Stitch12".
inline OMString numbered(const char* prefix, long long n) { return OMString(std::string(prefix) + std::to_string(n)); }

// Enters a sub-section of the current section and leaves it again, the leaving
// only when the entering happened, so the caller's section stays current.
class Section {
public:
    Section(XMLHelper* xml, const OMString& name) : m_xml(xml), m_entered(xml->SubScoopeBegin(name)) {}
    // The first of the names that is there.
    Section(XMLHelper* xml, std::initializer_list<const char*> names) : m_xml(xml)
    {
        for (const char* name : names)
            if ((m_entered = xml->SubScoopeBegin(name))) break;
    }
    ~Section()
    {
        if (m_entered) m_xml->SubScoopeEnd(OMString());
    }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
    bool entered() const { return m_entered; }

private:
    XMLHelper* m_xml;
    bool m_entered = false;
};

// The sub-sections of the current section in document order: each search starts
// after the one found before and stops at the section's end row, so numbered
// sections (parts, chunks, points, stitches) are found in one pass, and nothing
// after the section is taken for one of them.
class SectionWalk {
public:
    explicit SectionWalk(XMLHelper* xml) : m_xml(xml)
    {
        if (xml->GetScoopeStartIndex() < 0) return;
        const int row = xml->GetRowIndex();
        m_next = xml->GetScoopeStartIndex() + 1;
        m_last = xml->GetScoopeEndIndex() - 1;
        if (m_last < 0) m_last = static_cast<int>(xml->GetXMLRows().size()) - 1;
        xml->SetRowIndex(row);
    }
    // The begin row of the next section of the name, or -1; rowIndex is left there.
    int find(const OMString& name)
    {
        if (m_next < 0 || m_next > m_last) return -1;
        const int row = m_xml->FindSection(name, m_next, m_last);
        if (row >= 0) m_next = row + 1;
        return row;
    }
    // Makes the next section of the name current (PushScoope first); leave() restores.
    bool enter(const OMString& name)
    {
        const int row = find(name);
        if (row < 0) return false;
        m_xml->PushScoope();
        m_xml->SetScoope(name, row);
        return true;
    }
    void leave() { m_xml->PopScoope(); }
    // The value rows of the section whose begin row is at row, up to its end row:
    // visit(name, value) for each. The next search starts after that end row;
    // the result is the end row, or -1 when the section has none before the
    // walk's end.
    template <class Visit>
    int values(int row, const OMString& name, Visit visit)
    {
        const std::vector<OMString>& rows = m_xml->GetXMLRows();
        for (int r = row + 1; r <= m_last; ++r) {
            const int kind = m_xml->DecodeRow(rows[static_cast<std::size_t>(r)]);
            if (kind == XMLHelper::ROW_VALUE) {
                visit(m_xml->getRowName(), m_xml->getRowValue());
            } else if (kind == XMLHelper::ROW_END && m_xml->getRowName() == name) {
                m_next = r + 1;
                return r;
            }
        }
        m_next = m_last + 1;
        return -1;
    }

private:
    XMLHelper* m_xml;
    int m_next = -1;
    int m_last = -1;
};

} // namespace SDF_XMLRecord
