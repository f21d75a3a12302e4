/*
 * Checks how file names, type identifiers, leading bytes and command line arguments are matched to
 * the table of file kinds. Most tests look up single names or walk the whole table; others put
 * real files, folders, pipes and links into a TempFolder and pass them through FilesFromArguments,
 * which sorts them into accepted and rejected. Content outranks the name where a format has a
 * signature, and several tests confirm this by renaming files and loading them with QORDesignFile.
 */
#include "SharedCode/DesignFile.h"
#include "SharedCode/FileTypes.h"
#include "SharedCode/tests/TestDesigns.h"
#include "Platform/Foundation/RegularFile.h"
#include "Fundamentals/FileSystem.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"
#include "StitchFormats/ShvFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

using namespace QorSoftware::Services;
using namespace QorSoftware::Services::Testing;
namespace StitchFormats = QorSoftware::StitchFormats;

TEST(FileTypes, TypeIdentifierByLowercasedEnding)
{
    // The ending is what follows the last dot of the last path component. So "h.vp3.txt" counts as
    // txt, "vp3" has no ending at all, and the dot in "dir.pes/file" belongs to the folder.
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"a.hus", "net.qorsoftware.vorn.hus"},     {"/x/A.HUS", "net.qorsoftware.vorn.hus"},
        {"b.EXP", "exp"},                          {"c.qh4", "net.qorsoftware.files.qh4"},
        {"d.Qh4", "net.qorsoftware.files.qh4"},    {"e.10O", "net.qorsoftware.vorn.10o"},
        {"f.vod", "net.qorsoftware.files.vod"},    {"noextension", ""},
        {"g.txt", ""},                             {"vp3", ""},
        {"h.vp3.txt", ""},                         {"dir.pes/file", ""},
        {"j.Taj", "net.qorsoftware.vorn.taj"},    {"i.p\xC3\x89S", ""}, // a non-ASCII capital is not lowercased
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypeIdentifierForFileName(c.name), c.type) << c.name;
}

TEST(FileTypes, EveryEndingIsOneKindAndEveryMimeTypeOneFormat)
{
    std::set<std::string> endings;
    std::map<std::string, std::optional<QorSoftware::StitchFormats::Format>> formatOfType;
    for (const FileKind& k : FileKinds()) {
        EXPECT_TRUE(endings.insert(k.extension).second) << k.extension;
        // The pointers are compared, so a lookup has to return the table's own row and not a copy.
        EXPECT_EQ(FileKindForName(std::string("x.") + k.extension), &k);
        const auto [at, fresh] = formatOfType.emplace(k.mimeType, k.format);
        // Several endings may share a MIME type only if they share a format too. A kind without a
        // format must have a MIME type to itself, because the second one to arrive would fail
        // here.
        EXPECT_TRUE(fresh || (k.format && at->second == k.format)) << k.mimeType;
        EXPECT_NE(std::string(k.plainName), "") << k.extension;
    }
    // The older spelling of an ending is the same format and type.
    const FileKind* taj = FileKindForName("old.TAJ");
    ASSERT_NE(taj, nullptr);
    EXPECT_EQ(std::string(taj->mimeType), "application/x-qor-dst");
    EXPECT_EQ(std::string(taj->plainName), "Tajima DST");
    EXPECT_EQ(taj->format, QorSoftware::StitchFormats::Tajima);
    // A .vod file is a known kind but holds none of the stitch formats, so callers must expect the
    // format to be absent.
    EXPECT_EQ(FileKindForName("a.vod")->format, std::nullopt);
}

TEST(FileTypes, ImportTableMatchesExactly)
{
    EXPECT_EQ(ImportFormatForType("net.qorsoftware.vorn.pes"), QorSoftware::StitchFormats::Pes);
    EXPECT_EQ(ImportFormatForType("pes"), QorSoftware::StitchFormats::Pes);
    EXPECT_EQ(ImportFormatForType("exp"), QorSoftware::StitchFormats::Melco);
    EXPECT_EQ(ImportFormatForType("10o"), QorSoftware::StitchFormats::Toyota);
    // The lookup does not fold case. Identifiers from TypeIdentifierForFileName are lowercase
    // already.
    EXPECT_FALSE(ImportFormatForType("PES"));
    // Qh4 is the container of the programs themselves and no import format.
    EXPECT_FALSE(ImportFormatForType("net.qorsoftware.files.qh4"));
}

TEST(FileTypes, ArgumentsArePathsOrLocalFileUris)
{
    EXPECT_EQ(PathFromArgument("/a/b c.pes"), "/a/b c.pes");
    EXPECT_EQ(PathFromArgument("rel/x.pes"), "rel/x.pes");
    EXPECT_EQ(PathFromArgument("file:///a/b%20c.pes"), "/a/b c.pes");
    // An empty host and localhost both mean this machine; another host is refused below.
    EXPECT_EQ(PathFromArgument("file://localhost/a/%C3%A9.pes"), "/a/\xC3\xA9.pes");
    EXPECT_EQ(PathFromArgument("file:/a.pes"), "/a.pes");
    EXPECT_FALSE(PathFromArgument("file://server/a.pes"));
    EXPECT_FALSE(PathFromArgument("sftp://host/a.pes"));
    // The escape lacks its second hex digit, so there is no byte to decode.
    EXPECT_FALSE(PathFromArgument("file:///a%2"));
    // A decoded zero byte would end the path early in system calls, so the argument is refused.
    EXPECT_FALSE(PathFromArgument("file:///a%00b"));
}

TEST(FileTypes, FileListKeepsExistingReadableDesignFiles)
{
    TempFolder t;
    std::filesystem::create_directory(t / "folder.pes");
    // One byte is enough to be accepted here, since the ending names the kind and the design
    // itself is not loaded.
    WriteBytes(t / "ok.pes", {1});
    WriteBytes(t / "notes.txt", {1});
    WriteBytes(t / "object.vod", {1});
    const FileList list = FilesFromArguments(
        {t / "folder.pes", t / "ok.pes", t / "notes.txt", t / "missing.dst", t / "object.vod", "http://x/y.pes"});
    // Accepted and rejected files each keep the order of the arguments.
    EXPECT_EQ(list.accepted, std::vector<std::string>{t / "ok.pes"});
    // Each refusal keeps the argument's name and what was wrong with it apart, for the
    // program to word.
    EXPECT_EQ(list.rejected, (std::vector<RejectedArgument>{{t / "folder.pes", "not a regular file"},
                                                            {t / "notes.txt", "unknown kind of file"},
                                                            {t / "missing.dst", "no such file"},
                                                            {t / "object.vod", "not a design file this program reads"},
                                                            {"http://x/y.pes", "not a local file"}}));
    // Line joins the name and the reason with a colon and a space.
    EXPECT_EQ(list.rejected[2].Line(), t / "missing.dst: no such file");
}

TEST(FileTypes, AFilesOwnLeadingBytesNameItsKindBeforeItsName)
{
    // A PES and a PEC named as other formats or not at all, and an EXP (which has no
    // signature) known by its name alone.
    TempFolder t;
    ASSERT_TRUE(WriteMachineFile(t / "a.pes", Blocks(2)));
    ASSERT_TRUE(WriteMachineFile(t / "b.pec", Blocks(2)));
    ASSERT_TRUE(WriteMachineFile(t / "c.exp", Blocks(2)));
    // After the renames the endings say dst or nothing, so pes and pec can only come from the
    // content.
    std::filesystem::rename(t / "a.pes", t / "a.dst");
    std::filesystem::rename(t / "b.pec", t / "b");
    WriteBytes(t / "d.bin", {1, 2, 3});
    EXPECT_STREQ(FileKindOfFile(t / "a.dst")->extension, "pes");
    EXPECT_STREQ(FileKindOfFile(t / "b")->extension, "pec");
    EXPECT_STREQ(FileKindOfFile(t / "c.exp")->extension, "exp");
    // Neither the three bytes nor the ending .bin match a kind, and the result is null.
    EXPECT_EQ(FileKindOfFile(t / "d.bin"), nullptr);
    const FileList list = FilesFromArguments({t / "a.dst", t / "b", t / "c.exp", t / "d.bin"});
    EXPECT_EQ(list.accepted, (std::vector<std::string>{t / "a.dst", t / "b", t / "c.exp"}));
    ASSERT_EQ(list.rejected.size(), 1u);
    EXPECT_EQ(list.rejected[0].Line(), t / "d.bin" + ": unknown kind of file");
    // The loader has to reach the same answer as the list, or a file accepted there would fail to
    // open.
    for (const char* name : {"a.dst", "b"}) {
        QORDesignFile file(t / name);
        EXPECT_TRUE(file.isValid()) << name << ": " << file.error();
    }
    EXPECT_EQ(QORDesignFile(t / "d.bin").error(), "unknown kind of file");
}

TEST(FileTypes, EveryWrittenFormatWithASignatureIsKnownWithoutItsEnding)
{
    // The SHV signature is the longest: a shorter look at the leading bytes misses it.
    TempFolder t;
    for (const StitchFormats::FormatRow& row : StitchFormats::FormatRows()) {
        // A row can be tested here only if it has a signature to find and a writer that makes the
        // file.
        if (row.signature.empty() || !row.writable || row.machine == nullptr)
            continue;
        SCOPED_TRACE(row.plainName);
        // The file is saved under its usual ending so that the right format is written, and loses
        // the ending afterwards.
        const std::string named = t / (std::string("design.") + row.UsualEnding());
        // An SHV design takes its name from the save.
        const auto options = StitchFormats::MakeSaveInformation(false);
        options->SetS("Filename", "design");
        ASSERT_TRUE(StitchFormats::Save(QorSoftware::Utf8PathToWide(named), {Blocks(2)}, options.get()).Succeeded());
        // The rename replaces the file of the previous row, so each round examines its own format.
        std::filesystem::rename(named, t / "design");
        const FileKind* kind = FileKindOfFile(t / "design");
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->format, row.id);
        QORDesignFile file(t / "design");
        EXPECT_TRUE(file.isValid()) << file.error();
    }
    // KindBytes must cover the longest signature. With fewer bytes the SHV text could not be
    // compared in full.
    EXPECT_GE(KindBytes(), std::string_view(QorSoftware::Shv::kShvSignatureText).size());
}

TEST(FileTypes, TheMimePackageClaimsOnlyWhatAProgramReads)
{
    // Every glob is of a kind the loader reads or a preview route of its own takes; ZK3
    // is read by no program.
    const std::string xml = MimePackageXml();
    std::size_t globs = 0;
    for (auto at = xml.find("<glob pattern=\"*."); at != std::string::npos; at = xml.find("<glob pattern=\"*.", at + 1)) {
        // The ending runs from behind the dot to the closing quote, so a pattern of *.pes yields
        // pes.
        const auto from = at + std::string_view("<glob pattern=\"*.").size();
        const std::string ending = xml.substr(from, xml.find('"', from) - from);
        const FileKind* kind = FileKindForName("a." + ending);
        ASSERT_NE(kind, nullptr) << ending;
        EXPECT_TRUE(kind->readable || kind->route != PreviewRoute::Stitches) << ending;
        ++globs;
    }
    // Without this count, a change in the XML's wording would leave the loop empty and the test
    // passing.
    EXPECT_GT(globs, 0u);
    EXPECT_EQ(xml.find("zk3"), std::string::npos);
    EXPECT_EQ(FileKindForName("font.zk3"), nullptr);
}

TEST(FileTypes, InputCheckNamesFifosAndSymlinkLoops)
{
    TempFolder t;
    ASSERT_EQ(::mkfifo((t / "pipe.pes").c_str(), 0600), 0);
    // Each link names the other as its target, so following either one never arrives at a file.
    std::filesystem::create_symlink(t / "b.pes", t / "a.pes");
    std::filesystem::create_symlink(t / "a.pes", t / "b.pes");
    WriteBytes(t / "ok.pes", {1});
    std::filesystem::create_symlink(t / "ok.pes", t / "link.pes");
    EXPECT_EQ(InputFileProblem(t / "pipe.pes"), "not a regular file");
    EXPECT_EQ(InputFileProblem(t / "a.pes"), "symbolic link loop");
    // A path that goes through a regular file as if it were a folder is reported as missing.
    EXPECT_EQ(InputFileProblem(t / "ok.pes/x"), "no such file");
    // A link to a regular file is followed and accepted.
    EXPECT_EQ(InputFileProblem(t / "link.pes"), std::nullopt);
    const FileList list = FilesFromArguments({t / "pipe.pes", t / "a.pes", t / "link.pes"});
    EXPECT_EQ(list.accepted, std::vector<std::string>{t / "link.pes"});
    EXPECT_EQ(list.rejected, (std::vector<RejectedArgument>{{t / "pipe.pes", "not a regular file"},
                                                            {t / "a.pes", "symbolic link loop"}}));
    // A reader never waits on a FIFO put where a file was checked.
    EXPECT_EQ(QorPlatform::Foundation::ReadRegularFile(t / "pipe.pes", 1000).status,
              QorPlatform::Foundation::FileReadStatus::Pipe);
    // Opening a FIFO that has no writer normally blocks. The loader must return with an error
    // instead of hanging.
    const QORDesignFile piped(t / "pipe.pes");
    EXPECT_FALSE(piped.isValid());
    EXPECT_EQ(piped.error(), "a pipe, not a regular file");
}

} // namespace
