/*
 * Checks both directions of the stitch editor's file handling: bytes turned into editable designs,
 * and designs turned back into container bytes and a file on disk. Inputs are built in memory as
 * small sub-designs, saved with EmbIO, then handed to the open functions as bytes or through a
 * temporary folder. Saved bytes are loaded again with EmbIO, so the content is checked as well as
 * the result flag. Failures are told apart by code: opening gives 4 for empty input and 2 for
 * input that is unusable or declined, while saving uses the named SaveResult codes.
 */
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/Application/SaveDesign.h"

#include "Fundamentals/FileSystem.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "StEdCommon/tests/StEdTestDesigns.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
namespace RP = Qh4::RecreationParams;
using Bytes = std::vector<uint8_t>;
using SubPtr = std::shared_ptr<Qh4::IEmbSubDesign>;

// Closed square with sides of 100. Colour places the first stitch at {offset, 0}, so the square
// has five stitches, not four. The offset moves it along x, which lets a test recognise a square
// by its first stitch after a round trip.
SubPtr OpenSquare(int colour, int offset = 0)
{
    return SubPtr(DesignBuilder()
                      .Colour(colour, {offset, 0})
                      .Stitch(offset + 100, 0)
                      .Stitch(offset + 100, 100)
                      .Stitch(offset, 100)
                      .Stitch(offset, 0)
                      .Take());
}

// Record that makes a design need fixing when it is opened and that is left out when the design is
// saved; tests for both rules attach it.
std::shared_ptr<RP::CEmbLetteringParam> OpenLettering()
{
    auto l = std::make_shared<RP::CEmbLetteringParam>();
    l->FontUUID = "0f0f0f0f-1111-2222-3333-444444444444";
    l->Text = "Abc";
    return l;
}

Bytes OpenContainerOf(std::vector<SubPtr> designs)
{
    Qh4::EmbIO::RegisterExtraChunks();
    Qh4::Qh4DesignData record;
    record.subDesigns = std::move(designs);
    Bytes bytes;
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns Bytes.
    EXPECT_TRUE(Qh4::EmbIO::Save(bytes, record, Qh4::EmbIO::OverwriteCountsAndBounds));
    return bytes;
}

Bytes OpenReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // Stream buffer iterators copy the raw bytes, whereas formatted input would skip whitespace. A
    // file that cannot be opened yields an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void OpenWriteAll(const std::filesystem::path& p, const Bytes& b)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // caller can open the file at once. Earlier content of the file is replaced.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The extension is passed without its dot and with its case unchanged, because the byte form does
// not lower it: "QH4" and "qh4" take different routes.
OpenResult OpenStEdBytes(const Bytes& b, const std::string& ext, const OpenParams& params = {})
{
    return OpenZudizoRuzodeDesignFromBytes(b.data(), b.size(), ext, params);
}

// ---- opening ------------------------------------------------------------------

TEST(OpenZudizoRuzodeDesign, ContainerBytesOpenAsDeepCopies)
{
    const Bytes bytes = OpenContainerOf({OpenSquare(1), OpenSquare(2, 300)});
    const auto r = OpenStEdBytes(bytes, "qh4");
    ASSERT_FALSE(r.failed);
    EXPECT_EQ(r.errorCode, 0);
    ASSERT_EQ(r.designs.size(), 2u);
    EXPECT_EQ(r.designs[1].design->GetStitchCount(), 5u);
    // The offset of 300 shows that the second square came back second, since the first one starts
    // at x = 0.
    EXPECT_EQ(r.designs[1].design->GetStitchAt(0).pt, PointI(300, 0));
}

TEST(OpenZudizoRuzodeDesign, ExtensionsAreLoweredInTheFileFormOnly)
{
    QorTest::TempFolder folder("qor-sted-open");
    const Bytes bytes = OpenContainerOf({OpenSquare(1)});
    for (const char* name : {"design.QH4", "design.qh4", "design.Qh4"}) {
        OpenWriteAll(folder.file(name), bytes);
        // The same bytes are written under three spellings, so a difference in the result could
        // only come from how the name is handled.
        const auto r = OpenZudizoRuzodeDesignFromFile(folder.file(name).wstring(), {});
        EXPECT_FALSE(r.failed) << name;
        EXPECT_EQ(r.designs.size(), 1u) << name;
    }
    // As bytes "QH4" goes to the machine-file loader, which reads it by its content too.
    const auto upper = OpenStEdBytes(bytes, "QH4");
    EXPECT_FALSE(upper.failed);
    // Without a "." or with "." last the loader is asked with no extension: a container still reads.
    for (const char* name : {"design", "design."}) {
        OpenWriteAll(folder.file(name), bytes);
        const auto r = OpenZudizoRuzodeDesignFromFile(folder.file(name).wstring(), {});
        EXPECT_FALSE(r.failed) << name;
    }
    // A "." in a folder name is no extension.
    std::filesystem::create_directories(folder.file("a.qh4"));
    // The only dot stands before the last separator. A search for the last dot in the whole path
    // would take "qh4/plain" as the extension.
    OpenWriteAll(folder.file("a.qh4") / "plain", bytes);
    EXPECT_FALSE(OpenZudizoRuzodeDesignFromFile((folder.file("a.qh4") / "plain").wstring(), {}).failed);
}

TEST(OpenZudizoRuzodeDesign, TheFixingQuestionIsAskedOnce)
{
    // Two designs that both need fixing, so a question asked per design would raise the counter by
    // two for one opening.
    auto first = OpenSquare(1), second = OpenSquare(2);
    first->SetRecreationParams(OpenLettering());
    second->SetRecreationParams(OpenLettering());
    const Bytes bytes = OpenContainerOf({first, second});
    int asked = 0;
    OpenParams params;
    // The comma operator counts the call and then answers no. Declining fails the whole opening
    // with code 2 and returns no designs, not even a partial list.
    params.askToOpenDesignsNeedingFixing = [&] { return ++asked, false; };
    const auto declined = OpenStEdBytes(bytes, "qh4", params);
    EXPECT_TRUE(declined.failed);
    EXPECT_EQ(declined.errorCode, 2);
    EXPECT_TRUE(declined.designs.empty());
    EXPECT_EQ(asked, 1);

    params.askToOpenDesignsNeedingFixing = [&] { return ++asked, true; };
    const auto accepted = OpenStEdBytes(bytes, "qh4", params);
    EXPECT_FALSE(accepted.failed);
    EXPECT_EQ(accepted.designs.size(), 2u);
    // The counter runs on from the declined opening: 1 before, 2 now, so this opening asked once
    // too.
    EXPECT_EQ(asked, 2);

    // Only embroidery carrying a record other than a transformation needs fixing.
    auto transformed = OpenSquare(1);
    transformed->SetRecreationParams(std::make_shared<RP::CEmbTransformationParam>());
    EXPECT_FALSE(DesignNeedsFixing(*transformed));
    EXPECT_FALSE(DesignNeedsFixing(*OpenSquare(1)));
    EXPECT_TRUE(DesignNeedsFixing(*first));
    // One design that needs fixing is enough for the list, wherever it stands; the null entry in
    // the next check does not count as one.
    EXPECT_TRUE(DesignsNeedFixing({transformed, first}));
    EXPECT_FALSE(DesignsNeedFixing({transformed, nullptr}));
}

TEST(OpenZudizoRuzodeDesign, AutomaticTrimsReplaceOnlyTrimmedSubDesigns)
{
    auto jumps = SubPtr(DesignBuilder().Colour(1).Run(3, 0, 0).Stitch(300, 0, false).Run(2, 300, 0).Take());
    const Bytes bytes = OpenContainerOf({OpenSquare(1), jumps});
    // The container keeps no jump flags: the loader's long-stitch pass sets them.
    StitchAlgorithms::SetIrrelevantLongStitchFinder([](const Qh4::IEmbSubDesign& d, int) {
        // Flags start at 1, and the loop begins at the second stitch because the first has no
        // predecessor. A step of more than 200 in x gets 0. The square moves by at most 100 per
        // stitch, so all of its flags stay 1 and it gains no trim.
        std::vector<uint8_t> flags(d.GetStitchCount(), 1);
        for (unsigned i = 1; i < flags.size(); ++i)
            flags[i] = std::abs(d.GetStitchAt(i).pt.x - d.GetStitchAt(i - 1).pt.x) <= 200;
        return flags;
    });
    OpenParams params;
    params.addTrimsAutomatically = true;
    // Opened with the same finder installed, so the automatic trims are the only difference
    // between this result and the next.
    const auto plain = OpenStEdBytes(bytes, "qh4");
    const auto trimmed = OpenStEdBytes(bytes, "qh4", params);
    const auto trimmedByLoader = OpenStEdBytes(bytes, "QH4", params);
    // The finder outlives this test unless it is reset. This comes before the first ASSERT, which
    // would leave the function early and let the finder affect later tests.
    StitchAlgorithms::SetIrrelevantLongStitchFinder(nullptr);
    ASSERT_EQ(trimmed.designs.size(), 2u);
    EXPECT_EQ(trimmed.designs[0].design->GetStitchCount(), plain.designs[0].design->GetStitchCount());
    // One trim is added for the single long step. The first block holds indices 0 to 3, one stitch
    // from Colour and three from Run, so the trim lands at index 4, ahead of the stitch at x =
    // 300.
    EXPECT_EQ(trimmed.designs[1].design->GetStitchCount(), plain.designs[1].design->GetStitchCount() + 1);
    EXPECT_EQ(trimmed.designs[1].design->GetStitchAt(4).stitchType, EmbStitchType::Trim);
    ASSERT_EQ(trimmedByLoader.designs.size(), 2u);
    EXPECT_EQ(trimmedByLoader.designs[1].design->GetStitchAt(4).stitchType, EmbStitchType::Trim);
}

TEST(OpenZudizoRuzodeDesign, DamagedAndMissingInputFails)
{
    const Bytes bytes = OpenContainerOf({OpenSquare(1), OpenSquare(2)});
    EXPECT_EQ(OpenStEdBytes({}, "qh4").errorCode, 4);
    EXPECT_TRUE(OpenStEdBytes({}, "qh4").failed);
    // A null pointer counts as empty input even when the length given with it is not zero.
    EXPECT_EQ(OpenZudizoRuzodeDesignFromBytes(nullptr, 10, "qh4", {}).errorCode, 4);
    // Every cut of the container is a failure, never an empty success.
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        const Bytes part(bytes.begin(), bytes.begin() + ptrdiff_t(cut));
        const auto r = OpenStEdBytes(part, "qh4");
        ASSERT_TRUE(r.failed) << cut;
        EXPECT_EQ(r.errorCode, 2);
        EXPECT_TRUE(r.designs.empty());
    }
    // A corrupt byte anywhere (counts and lengths included) reads or fails, under the sanitizers.
    for (size_t at = 0; at < bytes.size(); ++at) {
        Bytes bad = bytes;
        // Flipping all eight bits guarantees a changed value, whatever the byte was; 0x00 becomes
        // 0xFF, for example. Each round starts from a fresh copy, so one byte is wrong at a time.
        bad[at] ^= 0xFF;
        const auto r = OpenStEdBytes(bad, "qh4");
        EXPECT_TRUE(!r.failed || r.errorCode == 2) << at;
    }
    const Bytes junk(64, 0x5A);
    // Formats may accept or reject the filler. The rule is that a result which did not fail must
    // carry at least one design.
    for (const char* ext : {"dst", "pes", "exp", "", "qh4"})
        EXPECT_TRUE(OpenStEdBytes(junk, ext).failed || !OpenStEdBytes(junk, ext).designs.empty()) << ext;
}

TEST(OpenZudizoRuzodeDesign, OnlyRegularFilesWithinTheLimitAreRead)
{
    QorTest::TempFolder folder("qor-sted-open");
    // Returns -1 for success, so that an opening that works cannot be confused with a failure that
    // reports code 0.
    const auto code = [](const std::filesystem::path& p) {
        const auto r = OpenZudizoRuzodeDesignFromFile(p.wstring(), {});
        return r.failed ? r.errorCode : -1;
    };
    EXPECT_EQ(code(folder.file("missing.qh4")), 2);
    std::filesystem::create_directories(folder.file("folder.qh4"));
    EXPECT_EQ(code(folder.file("folder.qh4")), 2);
    // Opening a pipe for reading normally blocks until a writer appears, and there is none here.
    // An open that did not rule out pipes first would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(folder.file("pipe.qh4").c_str(), 0600), 0);
    EXPECT_EQ(code(folder.file("pipe.qh4")), 2);
    {
        // Sparse: over the limit by size, without writing the bytes.
        std::ofstream(folder.file("huge.qh4"));
        // The file has to exist before it can be resized, hence the empty stream above. One byte
        // over the limit is the smallest size that must be refused.
        std::filesystem::resize_file(folder.file("huge.qh4"), kMaxStitchEditDesignBytes + 1);
    }
    EXPECT_EQ(code(folder.file("huge.qh4")), 2);
    OpenWriteAll(folder.file("empty.qh4"), {});
    EXPECT_EQ(code(folder.file("empty.qh4")), 4);
    OpenWriteAll(folder.file("one.qh4"), {0x51});
    // One byte is not empty, so the code is 2 here, against 4 for the file of length zero.
    EXPECT_EQ(code(folder.file("one.qh4")), 2);
    // A name that is not UTF-8 reaches the file system as its own bytes.
    const std::string latin1 = (folder.path() / "d\xE9sign.qh4").string();
    OpenWriteAll(latin1, OpenContainerOf({OpenSquare(1)}));
    // 0xE9 would have to be followed by continuation bytes in UTF-8, but an "s" follows. The
    // conversion to a wide path must therefore carry the lone byte in a form that turns back into
    // the same byte, or the file would not be found.
    EXPECT_FALSE(OpenZudizoRuzodeDesignFromFile(Utf8PathToWide(latin1), {}).failed);
}

// ---- saving -------------------------------------------------------------------

TEST(SaveToQh4FileBytes, StructureFailures)
{
    EXPECT_EQ(SaveToQh4FileBytes({}, {}).errorCode, SaveResult::kNothingToSave);
    EXPECT_TRUE(SaveToQh4FileBytes({}, {}).failed);
    CZudizoRuzodeDesign good(OpenSquare(1)->Clone());
    CZudizoRuzodeDesign hollow;
    // Both lists begin with a usable design, so they show that one bad entry, a null pointer or a
    // design without a sub-design, rejects the whole save and no bytes come out.
    for (const std::vector<SaveDesign>& list :
         {std::vector<SaveDesign>{{&good}, {nullptr}}, std::vector<SaveDesign>{{&good}, {&hollow}}}) {
        const auto r = SaveToQh4FileBytes(list, {});
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.errorCode, SaveResult::kInconsistent);
        EXPECT_TRUE(r.bytes.empty());
    }
}

TEST(SaveToQh4FileBytes, OnlyDecorationRecordsSurviveAndTheEditorKeepsItsOwn)
{
    Qh4::EmbIO::RegisterExtraChunks();
    CZudizoRuzodeDesign lettered(OpenSquare(1)->Clone());
    lettered.subDesign->SetRecreationParams(OpenLettering());
    RP::YarnOrPearlObject line;
    line.points = {{0, 0, 1}, {100, 0, 1}};
    auto yarn = std::make_shared<RP::CEmbYarnParam>();
    yarn->yarnPearl.SetObjects({line});
    CZudizoRuzodeDesign yarned(OpenSquare(2, 200)->Clone());
    yarned.subDesign->SetRecreationParams(yarn);
    CZudizoRuzodeDesign plain(OpenSquare(3, 400)->Clone());
    plain.subDesign->SetDesignText(Qh4::EmbTextType::Notes, std::string("Plain notes"));

    const std::vector<SaveDesign> list{{&lettered}, {&yarned}, {&plain}};
    const auto r = SaveToQh4FileBytes(list, {});
    ASSERT_FALSE(r.failed);
    // Saving must not strip the record from the editor's own sub-design, even though the file is
    // written without it.
    EXPECT_TRUE(lettered.subDesign->GetRecreationParams() != nullptr);

    Qh4::Qh4DesignData back;
    ASSERT_TRUE(Qh4::EmbIO::Load(r.bytes, back));
    ASSERT_EQ(back.subDesigns.size(), 3u);
    EXPECT_EQ(back.subDesigns[0]->GetRecreationParams(), nullptr);
    ASSERT_NE(back.subDesigns[1]->GetRecreationParams(), nullptr);
    EXPECT_EQ(Qh4::DecorationTypeOfRecord(*back.subDesigns[1]->GetRecreationParams()), Qh4::EmbSubDesignType::Yarn);
    EXPECT_EQ(back.subDesigns[2]->GetStitchAt(0).pt, PointI(400, 0));

    // Counts and box as computed from the editor's sub-designs in list order; the notation from their texts.
    libQh4::Info expected;
    // Computed from the sub-designs still held by the editor, not from the loaded ones, so an
    // error in the saved header cannot hide in the expected values.
    Qh4::SetupQh4DesignDataInfoCountsAndBounds({lettered.subDesign, yarned.subDesign, plain.subDesign}, expected);
    EXPECT_EQ(back.info.StitchCount, expected.StitchCount);
    EXPECT_EQ(back.info.ColourCount, expected.ColourCount);
    EXPECT_EQ(back.info.SubDesignCount, expected.SubDesignCount);
    EXPECT_EQ(back.info.BoundingBox, expected.BoundingBox);
    bool notes = false;
    // Searches the text of the blocks for a match, so the check does not depend on which block
    // holds the notes.
    for (const auto& block : back.info.notation.blocks)
        notes = notes || block.text.find("Plain notes") != std::string::npos;
    EXPECT_TRUE(notes);
}

// Stands in for the file calls and fails as a POSIX write does, with -1 and errno set. The other
// calls are inherited, so a save gets as far as writing before it breaks off.
class FailingWrite : public QorPlatform::Foundation::SaveFileCalls {
public:
    ssize_t Write(int, const void*, std::size_t) override { return errno = EIO, -1; }
};

TEST(SaveResultSaveToFile, WritesThroughTheSaveTransaction)
{
    QorTest::TempFolder folder("qor-sted-save");
    CZudizoRuzodeDesign design(OpenSquare(1)->Clone());
    const auto r = SaveToQh4FileBytes({{&design}}, {});
    ASSERT_FALSE(r.failed);
    const auto target = folder.file("out.qh4");
    const auto written = r.SaveToFile(target.wstring());
    EXPECT_FALSE(written.failed);
    // The result of writing carries no bytes; they stay in r, which is compared here and used
    // again for the later writes.
    EXPECT_TRUE(written.bytes.empty());
    EXPECT_EQ(OpenReadAll(target), r.bytes);

    // A write that fails keeps the old file and leaves no temporary file.
    const Bytes old{'o', 'l', 'd'};
    OpenWriteAll(target, old);
    FailingWrite failing;
    const auto failed = r.SaveToFile(target.wstring(), &failing);
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.errorCode, SaveResult::kWriteFailed);
    EXPECT_EQ(OpenReadAll(target), old);
    // Counts the entries in the folder: just the target, so a temporary file left behind would
    // make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    // The parent folders do not exist and are not created on the way; the write fails instead.
    EXPECT_EQ(r.SaveToFile((folder.path() / "no" / "such" / "x.qh4").wstring()).errorCode, SaveResult::kWriteFailed);
    // A failed result touches no file.
    const auto nothing = SaveToQh4FileBytes({}, {}).SaveToFile(folder.file("never.qh4").wstring());
    // The code of the failed save is passed on unchanged instead of becoming kWriteFailed, so the
    // caller still learns the first cause.
    EXPECT_EQ(nothing.errorCode, SaveResult::kNothingToSave);
    EXPECT_FALSE(std::filesystem::exists(folder.file("never.qh4")));
}

TEST(OpenSaveDesign, AMachineFileUnderAnotherNameOpensByItsContentOrFails)
{
    QorTest::TempFolder folder("qor-sted-pes");
    const auto pes = folder.file("d.pes");
    // The file comes from the format library itself, so its content is a real machine file and
    // only the extension given later is wrong.
    ASSERT_TRUE(StitchFormats::Save(pes.wstring(), *OpenSquare(1, 0), nullptr).Succeeded());
    const Bytes bytes = OpenReadAll(pes);
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(OpenStEdBytes(bytes, "pes").failed);
    const auto renamed = OpenStEdBytes(bytes, "dst");
    // Never an empty success.
    EXPECT_TRUE(renamed.failed || !renamed.designs.empty());
}

} // namespace
} // namespace QorSoftware::StEdTests
