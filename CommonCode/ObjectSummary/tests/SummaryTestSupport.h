#pragma once
// Text sources for the summary tests, and the checks both the tests and the fuzz entry
// points run over RTF summaries.
#include "ObjectSummary/ObjectSummary.h"
#include "ObjectSummary/SummaryTextBase.h"
#include "ObjectSummary/SummaryTextOSX.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>

namespace SummaryTest {

using namespace QorSoftware::CanFileManager::SummaryText;

// The English texts, a unit choice and motifs given by the test; records every key asked.
class FakeText : public SummaryTextBase {
public:
    explicit FakeText(bool metric = true) : metric(metric) {}

    bool metric;
    // motif -> group, category, pattern
    std::map<unsigned, std::tuple<std::wstring, std::wstring, unsigned>> motifs;
    std::set<std::string> asked;

    bool IsMetric() const override { return metric; }
    std::wstring GetStringImpl(const StringId& id) override
    {
        asked.insert(id.key);
        return SummaryTextBase::GetStringImpl(id);
    }
    bool GetMotifExtraInfo(unsigned motifId, std::wstring& group, std::wstring& category, unsigned& pattern) override
    {
        const auto it = motifs.find(motifId);
        if (it == motifs.end())
            return false;
        std::tie(group, category, pattern) = it->second;
        return true;
    }
};

inline std::string Utf8(const std::wstring& text) { return QorSoftware::Utf16ToUtf8(text); }

// Every brace of the document matched, escaped ones (\{, \}) not counted.
inline bool RtfBalanced(const std::wstring& rtf)
{
    long depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == L'\\') {
            ++i; // the escaped character, whatever it is
            continue;
        }
        if (rtf[i] == L'{')
            ++depth;
        if (rtf[i] == L'}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// What `unrtf --text` reads from the document, after its header; empty when it fails.
inline std::string UnrtfText(const std::wstring& rtf)
{
    char path[] = "/tmp/qor-summary-XXXXXX.rtf";
    const int fd = mkstemps(path, 4);
    if (fd < 0)
        return {};
    close(fd);
    std::ofstream(path, std::ios::binary) << Utf8(rtf); // the RTF is ASCII after escaping
    auto run = QorTest::RunCommand(std::string("unrtf --text ") + path + " 2>/dev/null");
    const std::string out = run.ok() ? std::move(run.output) : std::string();
    std::remove(path);
    const auto body = out.find("-----------------\n");
    return body == std::string::npos ? std::string() : out.substr(body + 18);
}

// The letters and values of a summary in order, without the layout that differs
// between the two forms (separators, colons, spaces and line breaks); characters
// beyond ASCII as the "?" that a reader of RTF escapes falls back to.
inline std::string Content(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == ',' || c == ':' || c == ' ' || c == '\r' || c == '\n')
            continue;
        if (c >= 0x80) {
            if ((c & 0xC0) != 0x80)
                out += '?'; // one per character: the summaries hold no character above U+FFFF
            continue;
        }
        out += char(c);
    }
    return out;
}

// Both forms of an object's summary with its parts, as the fuzz entry points ask for
// them: false when the RTF form is not a balanced document of ASCII.
inline bool SummarisesInBothForms(const ShapeListObjects::MyObject& object)
{
    static SummaryTextOSX metric(true);
    static SummaryTextOSX imperial(false);
    (void)GetObjectSummary(object, metric, true, true);
    const std::wstring rtf = GetObjectSummary(object, imperial, true, false);
    for (wchar_t c : rtf)
        if (static_cast<uint32_t>(c) > 127)
            return false;
    return RtfBalanced(rtf);
}

} // namespace SummaryTest
