/*
 * Checks how a design's format is found, from the ending of its name or from its leading bytes,
 * and that the format table agrees with those answers. The name tests fill the outputs with marker
 * values first, so that both a missing and an unwanted write show up. The table tests walk all
 * formats and endings to catch duplicates and gaps, and check that a format without a reader or a
 * writer is refused with its own code.
 */
#include "StitchFormats/Format.h"

#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/LoadSave.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace QorSoftware;
using namespace QorSoftware::StitchFormats;

TEST(StitchFormatIdentification, ExtensionDecidesTheFormatWithoutRegardToCase)
{
    // Endings come back in lower case with their dot. Two endings may share a format, as .pcs and
    // .zqv do, and a name that is nothing but an ending still counts.
    struct Case {
        const wchar_t* name;
        Format format;
        const wchar_t* extension;
    } cases[] = {
        {L"/home/u/ROSE.DST", Tajima, L".dst"}, {L"a.10O", Toyota, L".10o"}, {L"b.pcs", Molne, L".pcs"},
        {L".exp", Melco, L".exp"},              {L"c.PeS", Pes, L".pes"},    {L"d.zqv", Molne, L".zqv"},
        {L"e.vip", Vip, L".vip"},               {L"f.Hus", Hus, L".hus"},    {L"g.art", Art, L".art"},
    };
    for (const auto& c : cases) {
        // None of the cases expects Qh4, so a call that succeeds without setting the format is
        // caught.
        Format f = Qh4;
        std::wstring ext;
        ASSERT_TRUE(GetFormat(c.name, f, ext)) << c.name;
        EXPECT_EQ(f, c.format) << c.name;
        EXPECT_EQ(ext, c.extension);
    }
}

TEST(StitchFormatIdentification, OtherNamesLeaveTheOutputsUntouched)
{
    // GetFormat does not know vp3 and qh4 even though the enum has them. Only the last ending
    // counts, and a name without a dot has none.
    for (const wchar_t* name : {L"x.vp3", L"x.qh4", L"x.pes.bak", L"dst", L"", L"exp"}) {
        Format f = Qh4;
        std::wstring ext = L"keep";
        EXPECT_FALSE(GetFormat(name, f, ext)) << name;
        EXPECT_EQ(f, Qh4);
        EXPECT_EQ(ext, L"keep");
    }
}

TEST(StitchFormatTable, EntryPointsFindVp3ByItsEndingAndKeepTheNamesSpelling)
{
    // Only VP3 keeps the spelling of the name; .Dst still comes back as .dst. A name that is not
    // found leaves both outputs as they were.
    struct Case {
        const wchar_t* name;
        bool found;
        Format format;
        const wchar_t* extension;
    } cases[] = {
        {L"/d/Rose.VP3", true, Vp3, L".VP3"}, {L"a.vp3", true, Vp3, L".vp3"}, {L"b.Dst", true, Tajima, L".dst"},
        {L"c.qh4", false, Qh4, L"keep"},      {L"vp3", false, Qh4, L"keep"},
    };
    for (const Case& c : cases) {
        Format f = Qh4;
        std::wstring ext = L"keep";
        EXPECT_EQ(FindFormatOfPath(c.name, f, ext), c.found) << c.name;
        EXPECT_EQ(f, c.format) << c.name;
        EXPECT_EQ(ext, c.extension) << c.name;
    }
}

TEST(StitchFormatTable, EveryFormatHasItsOwnReaderAndTheRestAreRefused)
{
    std::set<const IMachineFormat*> seen;
    for (int f = Vip; f <= Vp3; ++f) {
        // The set holds addresses, so two formats that shared one reader object would make the
        // insert fail.
        const IMachineFormat& reader = GetMachineFormat(Format(f));
        EXPECT_TRUE(seen.insert(&reader).second) << f;
        // PES and VP3 read and write design lists themselves; every other format goes
        // through the store.
        EXPECT_EQ(FindStoreFormat(Format(f)) == nullptr, f == Pes || f == Vp3) << f;
    }
    // Given a colour and a stitch so that a refusal to save is not down to an empty design.
    QorSoftware::CSimpleDesign d;
    ColourData c;
    d.AddColourStitch(c, {0, 0}, false);
    CAbsStitch s;
    s.position = {10, 10};
    d.AddStitch(s);
    for (Format f : {Qh4, Format(99)}) {
        const IMachineFormat& none = GetMachineFormat(f);
        // The object that refuses must not be one of the real readers.
        EXPECT_FALSE(seen.count(&none)) << f;
        Archivers::MemoryStreamRW in;
        DesignInfo info;
        QorSoftware::CSimpleDesign out;
        EXPECT_EQ(none.Load(out, in, 0, DesignDecodingSupport{}, info), LoadUnrecognizedExtension) << f;
        CMemoryArchiverRetriever r;
        EXPECT_EQ(none.Save(d, r, nullptr, nullptr), SaveUnsupportedFormat) << f;
    }
    // Read-only formats refuse to write.
    for (Format f : {Dxw, Art}) {
        CMemoryArchiverRetriever r;
        EXPECT_EQ(GetMachineFormat(f).Save(d, r, nullptr, nullptr), SaveUnsupportedFormat) << f;
    }
}

TEST(StitchFormatTable, RowsNameEveryFormatOnceWithItsEndings)
{
    // The eighteen endings the machine formats are known by, and no others.
    const std::map<std::string, Format> machineEndings = {
        {"vip", Vip}, {"hus", Hus}, {"taj", Tajima}, {"toy", Toyota}, {"zqv", Molne}, {"mel", Melco},
        {"pes", Pes}, {"pec", Pec}, {"sew", Sew},    {"jef", Jef},    {"xxx", Xxx},   {"shv", Shv},
        {"dxw", Dxw}, {"art", Art}, {"pcs", Molne},  {"exp", Melco},  {"dst", Tajima}, {"10o", Toyota},
    };
    std::map<std::string, Format> seen;
    std::set<std::string> mimeTypes;
    // One row for each value from 0 to Qh4. Together with the address check below, which two rows
    // of the same id could not both pass, this proves that each format has exactly one row.
    ASSERT_EQ(FormatRows().size(), std::size_t(Qh4) + 1);
    for (const FormatRow& row : FormatRows()) {
        EXPECT_EQ(FindFormatRow(row.id), &row);
        EXPECT_TRUE(mimeTypes.insert(row.mimeType).second) << row.mimeType;
        EXPECT_NE(std::string(row.plainName), "");
        for (const FormatEnding& e : row.endings) {
            if (e.ending == nullptr)
                continue;
            // Fails when an ending is listed twice, in the same row or in two.
            EXPECT_TRUE(seen.emplace(e.ending, row.id).second) << e.ending;
            EXPECT_TRUE(row.HasEnding(e.ending));
        }
        // A format without a writer here refuses to write.
        EXPECT_EQ(row.writable, row.id != Dxw && row.id != Art) << row.id;
    }
    for (const auto& [ending, format] : machineEndings) {
        // A missing ending makes at() throw, which fails the test as well.
        EXPECT_EQ(seen.at(ending), format) << ending;
        Format f = Qh4;
        std::wstring extension;
        ASSERT_TRUE(GetFormat(L"x." + std::wstring(ending.begin(), ending.end()), f, extension)) << ending;
        EXPECT_EQ(f, format);
    }
    // The loop above proves that the eighteen endings are present; the total of twenty proves that
    // there are no more.
    EXPECT_EQ(seen.size(), machineEndings.size() + 2); // and vp3, qh4
    // Tajima also has taj and Toyota also has toy, so these fix which ending is given for a format
    // with several.
    EXPECT_EQ(FormatEndingOf(Tajima), L"dst");
    EXPECT_EQ(FormatEndingOf(Toyota), L"10o");
    EXPECT_EQ(FormatEndingOf(Format(99)), L"");
    EXPECT_EQ(FindFormatRow(Format(-1)), nullptr);
}

// The leading bytes decide where a signature is found; the name decides only where the
// bytes say nothing, and the wide and the UTF-8 name give the same answer.
TEST(StitchFormatIdentification, IdentifyTakesTheSignatureFirstThenTheName)
{
    // The first rows set bytes against a name that says otherwise, and the bytes win. "#PE" is too
    // short for a signature, so the name decides. The last rows have an unknown ending, no dot, or
    // a dot only in the folder, and give no format.
    const struct {
        std::string bytes;
        std::string name;
        std::optional<Format> format;
    } cases[] = {
        {"#PES0001 rest", "rose.dst", Pes},
        {"%Qh4% rest", "rose.pes", Qh4},
        {"LA:rose   ", "rose", Tajima},
        {"#PEC0001", "rose.jef", Pec},
        {"plain text", "rose.qh4", Qh4},
        {"plain text", "/home/u/ROSE.TaJ", Tajima},
        {"#PE", "cut.jef", Jef},
        {"", "empty.exp", Melco},
        {"plain text", "rose.vod", std::nullopt},
        {"plain text", "pes", std::nullopt},
        {"plain text", "folder.pes/rose", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(Identify(bytes, c.name), c.format);
        // Widening one character at a time is enough here because the names are plain ASCII.
        EXPECT_EQ(Identify(bytes, std::wstring(c.name.begin(), c.name.end())), c.format);
    }
}
