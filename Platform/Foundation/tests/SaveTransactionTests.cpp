#include "Platform/Foundation/SaveTransaction.h"

#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace QorPlatform::Foundation;

namespace {

// Fails the n-th call of one kind (counted from 1); optionally a volume without hard
// links, so that old files are renamed aside instead.
class FailingCalls : public SaveFileCalls {
public:
    FailingCalls(std::string kind, int n, bool links) : m_kind(std::move(kind)), m_n(n), m_links(links) {}
    int MakeTemporary(std::vector<char>& t) override { return Fail("mkstemp") ? -1 : SaveFileCalls::MakeTemporary(t); }
    ssize_t Write(int fd, const void* d, std::size_t n) override { return Fail("write") ? -1 : SaveFileCalls::Write(fd, d, n); }
    int Fsync(int fd) override { return Fail("fsync") ? -1 : SaveFileCalls::Fsync(fd); }
    int Close(int fd) override
    {
        const int r = SaveFileCalls::Close(fd);
        return Fail("close") ? -1 : r;
    }
    int Link(const char* a, const char* b) override
    {
        if (!m_links) {
            errno = EPERM;
            return -1;
        }
        return Fail("link") ? -1 : SaveFileCalls::Link(a, b);
    }
    int Rename(const char* a, const char* b) override { return Fail("rename") ? -1 : SaveFileCalls::Rename(a, b); }

private:
    bool Fail(const char* kind)
    {
        if (m_kind != kind || ++m_count != m_n)
            return false;
        errno = EIO;
        return true;
    }
    std::string m_kind;
    int m_n;
    bool m_links;
    int m_count = 0;
};

class SaveTransactionFiles : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (dir / name).string(); }
    void Put(const char* name, const std::string& text) const { std::ofstream(dir / name, std::ios::binary) << text; }
    std::map<std::string, std::string> Contents() const
    {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
        return out;
    }
    // A split save: two files replace old ones, the middle one is new.
    bool SaveThree(SaveFileCalls* calls) const
    {
        SaveTransaction save(calls);
        const std::vector<std::uint8_t> first{'n', 'e', 'w', ' ', 'a'};
        save.Stage(Path("a.sew"), first);
        save.Stage(Path("a_1.sew"), std::string_view("new b"));
        save.Stage(Path("a_2.sew"), std::string_view("new c"));
        return save.Commit();
    }
    QorTest::TempFolder folder{"qor-save"};
    fs::path dir = folder.path();
};

} // namespace

TEST_F(SaveTransactionFiles, EveryFileIsReplacedAndNoTemporaryIsLeft)
{
    for (bool links : {true, false}) {
        SCOPED_TRACE(links ? "hard links" : "no hard links");
        Put("a.sew", "old a");
        Put("a_2.sew", "old c");
        std::filesystem::remove(dir / "a_1.sew");
        FailingCalls calls("", 0, links);
        ASSERT_TRUE(SaveThree(&calls));
        const std::map<std::string, std::string> expected{{"a.sew", "new a"}, {"a_1.sew", "new b"}, {"a_2.sew", "new c"}};
        EXPECT_EQ(Contents(), expected);
    }
}

TEST_F(SaveTransactionFiles, AnyFailingStepLeavesTheOldFilesAsTheyWere)
{
    struct Case {
        const char* kind;
        int n;
    };
    // Renames count both the swaps and (without hard links) the moves aside, so the
    // last cases fail after one or two files are already in place.
    const Case cases[] = {{"mkstemp", 2}, {"write", 1}, {"write", 3}, {"fsync", 2}, {"close", 3}, {"link", 1},
                          {"link", 2},    {"rename", 1}, {"rename", 2}, {"rename", 3}, {"rename", 4}, {"rename", 5}};
    const std::map<std::string, std::string> old{{"a.sew", "old a"}, {"a_2.sew", "old c"}};
    for (bool links : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.n) + (links ? " links" : " no links"));
            fs::remove_all(dir);
            fs::create_directories(dir);
            Put("a.sew", "old a");
            Put("a_2.sew", "old c");
            FailingCalls calls(c.kind, c.n, links);
            const bool saved = SaveThree(&calls);
            // Without links, a failed link is not a failure: it is how such volumes work.
            if (std::string(c.kind) == "link" || (std::string(c.kind) == "rename" && c.n > (links ? 3 : 5))) {
                EXPECT_TRUE(saved);
                continue;
            }
            EXPECT_FALSE(saved);
            EXPECT_EQ(Contents(), old);
            // The user learns which file and the system's reason.
            const std::string why = SaveTransaction::LastFailure();
            EXPECT_EQ(why.rfind(dir.string() + "/a", 0), 0u) << why;
            EXPECT_EQ(why.substr(why.find(": ")), ": input/output error") << why;
        }
    }
    // A file in place of a folder, and a save that writes nothing, say so too.
    fs::create_directories(dir / "folder");
    {
        SaveTransaction save;
        EXPECT_TRUE(save.Stage(Path("folder"), std::string_view("x")));
        EXPECT_FALSE(save.Commit());
        EXPECT_EQ(save.Failure(), Path("folder") + ": is a directory");
    }
    SaveTransaction missing;
    EXPECT_FALSE(missing.Stage(Path("none/a.sew"), std::string_view("x")));
    EXPECT_EQ(missing.Failure(), Path("none/a.sew") + ": no such file or directory");
    EXPECT_EQ(SaveTransaction::LastFailure(), missing.Failure());
}

TEST_F(SaveTransactionFiles, NothingStagedOrAnEmptyPathIsAFailure)
{
    SaveTransaction none;
    EXPECT_FALSE(none.Commit());
    SaveTransaction empty;
    EXPECT_FALSE(empty.Stage("", std::string_view("x")));
    EXPECT_FALSE(empty.Commit());
    SaveTransaction missing;
    EXPECT_FALSE(missing.Stage(Path("no-folder/a.sew"), std::string_view("x")));
    EXPECT_FALSE(missing.Commit());
    EXPECT_TRUE(Contents().empty());
}

TEST_F(SaveTransactionFiles, AbandonedTransactionRemovesItsTemporaries)
{
    Put("a.sew", "old a");
    {
        SaveTransaction save;
        ASSERT_TRUE(save.Stage(Path("a.sew"), std::string_view("new a")));
        ASSERT_TRUE(save.Stage(Path("b.sew"), std::string_view("new b")));
    }
    const std::map<std::string, std::string> old{{"a.sew", "old a"}};
    EXPECT_EQ(Contents(), old);
}

TEST_F(SaveTransactionFiles, AFileWrittenInPiecesReplacesTheOldOneOnlyWhenWhole)
{
    Put("clip.mp4", "old");
    {
        SaveTransaction save;
        ASSERT_TRUE(save.BeginStage(Path("clip.mp4")));
        EXPECT_FALSE(save.BeginStage(Path("other.mp4"))); // one piece at a time
    }
    {
        SaveTransaction save;
        ASSERT_TRUE(save.BeginStage(Path("clip.mp4")));
        ASSERT_TRUE(save.AppendToStage(std::vector<std::uint8_t>{'n', 'e'}));
        EXPECT_FALSE(save.Commit()); // still open
    }
    {
        FailingCalls full("write", 2, true); // the disk fills up at the second piece
        SaveTransaction save(&full);
        ASSERT_TRUE(save.BeginStage(Path("clip.mp4")));
        ASSERT_TRUE(save.AppendToStage(std::vector<std::uint8_t>{'n', 'e'}));
        EXPECT_FALSE(save.AppendToStage(std::vector<std::uint8_t>{'w'}));
        EXPECT_FALSE(save.EndStage());
        EXPECT_FALSE(save.Commit());
    }
    EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"clip.mp4", "old"}}));
    SaveTransaction save;
    ASSERT_TRUE(save.BeginStage(Path("clip.mp4")));
    ASSERT_TRUE(save.AppendToStage(std::vector<std::uint8_t>{'n', 'e'}));
    ASSERT_TRUE(save.AppendToStage(std::vector<std::uint8_t>{'w'}));
    ASSERT_TRUE(save.EndStage());
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"clip.mp4", "new"}}));
}

TEST_F(SaveTransactionFiles, FilesMarkedForRemovalGoOnlyWithASuccessfulSave)
{
    Put("a.sew", "old a");
    Put("a_1.sew", "old b");
    Put("a_2.sew", "old c");
    {
        FailingCalls failing("rename", 1, true);
        SaveTransaction save(&failing);
        save.Stage(Path("a.sew"), std::string_view("new a"));
        save.StageRemoval(Path("a_1.sew"));
        EXPECT_FALSE(save.Commit());
    }
    EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"a.sew", "old a"}, {"a_1.sew", "old b"}, {"a_2.sew", "old c"}}));
    SaveTransaction save;
    save.Stage(Path("a.sew"), std::string_view("new a"));
    save.StageRemoval(Path("a.sew")); // written again: stays
    save.StageRemoval(Path("a_1.sew"));
    save.StageRemoval(Path("missing.sew"));
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"a.sew", "new a"}, {"a_2.sew", "old c"}}));
}

TEST_F(SaveTransactionFiles, LeftoversOfAKilledSaveAreClearedByTheNextRunButNothingElse)
{
    // A writer killed in the middle leaves a temporary; one killed between moving the
    // old file aside and the swap (a volume without hard links) leaves only the old file.
    const pid_t gone = [] {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }();
    const std::string old = ".old-" + std::to_string(gone) + "-0";
    const std::string running = ".old-" + std::to_string(::getpid()) + "-7";
    Put("big.pes.tmp-a1B2c3", "half");
    // The temporaries of today's writers name them: a gone writer's is stale, a running
    // one's (another program saving into this folder since before this run) is not.
    const std::string goneTemporary = "small.pes.tmp-" + std::to_string(gone) + "-Qw3Er5";
    const std::string liveTemporary = "wide.pes.tmp-" + std::to_string(::getppid()) + "-Qw3Er5";
    Put(goneTemporary.c_str(), "half");
    Put(liveTemporary.c_str(), "being written");
    Put("big.pes", "mine");
    Put(("big.pes" + old).c_str(), "second name");
    Put(("aside.pes" + old).c_str(), "old aside");
    Put(("live.pes" + running).c_str(), "in use");
    Put("notes.tmp-abc", "not ours: too short");
    Put("other.tmp-a1b2c3.txt", "not ours: not at the end");
    Put("photo.tmp-a.b.c.", "not ours: not letters");
    SaveTransaction::RemoveStaleTemporaries(dir.string(), std::chrono::system_clock::now() - std::chrono::hours(1));
    EXPECT_TRUE(fs::exists(dir / "big.pes.tmp-a1B2c3")) << "newer than the run";
    SaveTransaction::RemoveStaleTemporaries(dir.string(), std::chrono::system_clock::now() + std::chrono::seconds(1));
    auto expected = std::map<std::string, std::string>{{"big.pes", "mine"},
                                                       {"aside.pes", "old aside"},
                                                       {"live.pes" + running, "in use"},
                                                       {liveTemporary, "being written"},
                                                       {"notes.tmp-abc", "not ours: too short"},
                                                       {"other.tmp-a1b2c3.txt", "not ours: not at the end"},
                                                       {"photo.tmp-a.b.c.", "not ours: not letters"}};
    EXPECT_EQ(Contents(), expected);
    EXPECT_TRUE(SaveTransaction::IsTemporaryName("x.tmp-Zz09aA"));
    EXPECT_FALSE(SaveTransaction::IsTemporaryName(".tmp-Zz09aA"));
    EXPECT_TRUE(SaveTransaction::IsTemporaryName("x.tmp-4711-Zz09aA"));
    EXPECT_TRUE(SaveTransaction::IsTemporaryName("x.tmp-4711-98765-Zz09aA"));
    EXPECT_FALSE(SaveTransaction::IsTemporaryName("x.tmp-4711-9x-Zz09aA"));
    EXPECT_FALSE(SaveTransaction::IsTemporaryName("x.tmp-47a1-Zz09aA"));
    EXPECT_TRUE(SaveTransaction::IsBackupName("x.old-12-3"));
    EXPECT_FALSE(SaveTransaction::IsBackupName("x.old-12"));
}

// A save started the moment an earlier writer was killed: the start ticks the writer's
// temporary name records tell that it is gone, however close the two starts are, and a
// process id now used by a process started at another tick is not the writer.
TEST_F(SaveTransactionFiles, ATemporaryOfAWriterKilledJustNowIsClearedByTheNextSave)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        SaveTransaction save;
        const bool staged = save.BeginStage(Path("design.pes")) && save.AppendToStage(std::vector<std::uint8_t>{'h', 'a'});
        const char sign = staged ? 'y' : 'n';
        (void)!::write(ready[1], &sign, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char sign = 0;
    ASSERT_EQ(::read(ready[0], &sign, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(sign, 'y');
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_EQ(Contents().size(), 1u);
    const std::string left = Contents().begin()->first;
    EXPECT_TRUE(SaveTransaction::IsTemporaryName(left)) << left;

    // Our own id with a tick no process of this id started at: an earlier holder's.
    const std::string reused = "old.pes.tmp-" + std::to_string(::getpid()) + "-1-Ab12Cd";
    Put(reused.c_str(), "half");
    const pid_t next = ::fork();
    ASSERT_GE(next, 0);
    if (next == 0) {
        SaveTransaction save;
        ::_exit(save.Stage(Path("other.pes"), std::string_view("new")) && save.Commit() ? 0 : 1);
    }
    ASSERT_EQ(::waitpid(next, &status, 0), next);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"other.pes", "new"}}));

    // This process's own temporary, named with its true start, stays.
    SaveTransaction mine;
    ASSERT_TRUE(mine.BeginStage(Path("mine.pes")));
    SaveTransaction::RemoveStaleTemporaries(dir.string(), std::chrono::system_clock::now() + std::chrono::hours(1));
    EXPECT_EQ(Contents().size(), 2u);
    EXPECT_TRUE(mine.EndStage() && mine.Commit());
}
