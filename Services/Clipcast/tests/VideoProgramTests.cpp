// The built qor-video run as a user runs it.
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/tests/LoopbackHttpServer.h"
#include "Platform/Video/tests/VideoReadBack.h"
#include "Services/Clipcast/SharedVideoData.h"
#include "SharedCode/tests/ProgramRunner.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

// Runs the built program as a separate process and checks its exit status, its output, the files
// it leaves and the choices it remembers. The fixture gives each test a temporary folder for home,
// configuration and runtime data, with one design in it. Video runs the program there and waits
// for it, while Spawn starts it in the background for tests that stop it with a signal. Runs
// within a test share the folder, so one run's choices reach the next and the order of runs
// matters. Finished videos are judged by decoding them.
extern char** environ;

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Services::Testing;

const std::string kVideo = QOR_VIDEO_PROGRAM;

// What the program said, without the sanitizers' own notes around it.
std::string Said(const std::string& err)
{
    std::string out;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        // Moves past the newline, so each kept line brings its own along. Text after the last
        // newline counts as a line too.
        end = end == std::string::npos ? err.size() : end + 1;
        const std::string line = err.substr(start, end - start);
        // Searching backwards from position 0 can match only at the very start, so a line that
        // merely mentions the program further in is dropped.
        if (line.rfind("qor-video", 0) == 0)
            out += line;
        start = end;
    }
    return out;
}

class VideoProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::mkdir((t / "run").c_str(), 0700);
        // HOME decides where videos with a default name go, XDG_CONFIG_HOME where choices are
        // remembered, and XDG_RUNTIME_DIR where the hand-over folder lies. Pointing them here
        // keeps a run away from the user's own files.
        env = {"HOME=" + t.path(), "XDG_CONFIG_HOME=" + t / "config", "XDG_RUNTIME_DIR=" + t / "run"};
        ASSERT_TRUE(WriteQh4(t / "flower.qh4", {Blocks(2)}));
        design = ReadBytes(t / "flower.qh4");
    }
    // A preference of the video maker in the test's own configuration folder.
    bool SetVideoDefault(const std::string& key, const std::string& value)
    {
        // The preferences are written by the test process itself, which looks at its own
        // environment and not at env. The variable is therefore changed for the length of the
        // write and then put back; if it was unset or empty before, it ends up unset.
        const std::string saved = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        ::setenv("XDG_CONFIG_HOME", (t / "config").c_str(), 1);
        QorPlatform::Foundation::UserDefaults d("com.skeinhub.dirozarida1.qorclipcast");
        d.SetObject(key, QorPlatform::Foundation::Value(value));
        // The program is another process and sees only what has reached the disk, so this has to
        // happen before it starts.
        const bool written = d.Synchronize();
        if (saved.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        return written;
    }
    RunResult Video(std::vector<std::string> args, int timeout = 300)
    {
        args.insert(args.begin(), kVideo);
        return RunProgram(args, env, timeout);
    }
    // The frame count --estimate promises.
    long PromisedFrames(std::vector<std::string> args)
    {
        args.push_back("--estimate");
        const RunResult r = Video(args);
        EXPECT_EQ(r.status, 0) << r.err;
        // The count follows the first comma and blank: in a text ending in ", 90 frames" the
        // number starts at the 9 and stops at the next blank. Without a comma the result is -1,
        // which cannot be a real count.
        const auto comma = r.out.find(", ");
        return comma == std::string::npos ? -1 : std::strtol(r.out.c_str() + comma + 2, nullptr, 10);
    }
    // Started in the background with the test's environment and standard output to a file.
    pid_t Spawn(std::vector<std::string> args, const std::string& outputFile)
    {
        // Holds pointers into the strings of args, so args must not change until the process has
        // started. Both this list and the environment must end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The test's settings go in front of the inherited ones, so a lookup that stops at the
        // first match finds them where a name occurs twice. The list is complete before pointers
        // into it are taken, because growing it can move the strings.
        std::vector<std::string> envText(env);
        for (char** e = environ; *e; ++e)
            envText.push_back(*e);
        std::vector<char*> envp;
        for (auto& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Only standard output is redirected, to a file created or emptied for it; standard error
        // stays that of the test.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        // The result is an error number, 0 when the process has started. The path is used as it
        // stands, without a search through PATH, and a caller that gets a process id has to wait
        // for that process.
        const int r = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return r == 0 ? pid : -1;
    }

    TempFolder t;
    std::vector<std::string> env;
    // The design file's bytes as first written, to show that a run leaves its input alone.
    std::vector<uint8_t> design;
};

} // namespace

// The estimate, the summary and the decoded file must all name the same number of frames. Later
// runs in the same folder then show which choices carried over.
TEST_F(VideoProgram, MakesTheVideoItsEstimatePromisesAndLeavesTheDesignAlone)
{
    const std::vector<std::string> args{t / "flower.qh4", "-o", t / "flower.mp4", "--speed", "8", "--size", "360p"};
    const long frames = PromisedFrames(args);
    // This also catches the -1 that PromisedFrames gives when the output has no count.
    ASSERT_GT(frames, 10);
    const RunResult r = Video(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Said(r.err).empty()) << r.err;
    EXPECT_EQ(r.out.rfind(t / "flower.mp4: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(std::to_string(frames) + " frames"), std::string::npos) << r.out;
    const auto facts = ReadBackVideo(t / "flower.mp4");
    EXPECT_EQ(facts.codec, "h264");
    EXPECT_EQ(facts.width, 640);
    EXPECT_EQ(facts.height, 360);
    EXPECT_EQ(facts.frames, frames);
    // At 30 frames a second the last frame starts one frame before the end: the last of 61 starts
    // at 2.0 seconds.
    EXPECT_NEAR(facts.lastFrameSeconds, double(frames - 1) / 30.0, 1e-6);
    EXPECT_EQ(ReadBytes(t / "flower.qh4"), design);

    // The choices are remembered: without --speed the next video runs at 8x again.
    EXPECT_EQ(PromisedFrames({t / "flower.qh4", "-o", t / "again.mp4", "--size", "360p"}), frames);
    // An existing file is replaced only when asked; the default name is the title's.
    EXPECT_NE(Video(args).status, 0);
    // Without -o the video goes to the default folder below HOME, named after the design, and
    // takes its ending from --format.
    const RunResult mov = Video({t / "flower.qh4", "--format", "mov", "--speed", "32"});
    ASSERT_EQ(mov.status, 0) << mov.err;
    EXPECT_EQ(ReadBackVideo(t / "Skeinhub/My Videos/flower.mov").codec, "h264");
}

TEST_F(VideoProgram, TheSampleDesignBecomesTheVideoItsPropertiesPromise)
{
    const std::vector<std::string> args{QOR_SAMPLE_DESIGN, "-o", t / "flower.mp4", "--speed", "32", "--size", "360p"};
    const long frames = PromisedFrames(args);
    const RunResult r = Video(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto facts = ReadBackVideo(t / "flower.mp4");
    EXPECT_EQ(facts.codec, "h264");
    EXPECT_EQ(facts.frames, frames);
    EXPECT_NEAR(facts.lastFrameSeconds, double(frames - 1) / 30.0, 1e-6);
}

TEST_F(VideoProgram, ReadsTheDesignFromStandardInputAndWritesTheVideoToStandardOutput)
{
    // Goes to RunProgram directly because Video has no argument for a file that serves as standard
    // input.
    const RunResult r = RunProgram({kVideo, "-", "-o", "-", "--speed", "32", "--size", "360p"}, env, 300,
                                   t / "flower.qh4");
    ASSERT_EQ(r.status, 0) << r.err;
    // The output is the video itself here and is stored so it can be decoded. Other text on
    // standard output would end up inside it, which is why the summary must be on standard error.
    WriteBytes(t / "piped.mp4", std::vector<uint8_t>(r.out.begin(), r.out.end()));
    const auto facts = ReadBackVideo(t / "piped.mp4");
    EXPECT_EQ(facts.codec, "h264");
    EXPECT_GT(facts.frames, 0);
    EXPECT_NE(r.err.find("standard output: "), std::string::npos) << r.err; // the summary, on stderr
    EXPECT_FALSE(FileExists(t / "Skeinhub/My Videos"));
}

TEST_F(VideoProgram, AHandOverArchiveInItsRuntimeFolderIsReadAndRemoved)
{
    Clipcast::SharedVideoData job;
    job.videoTitle = "Handed over";
    job.design = Blocks(1);
    job.designPlayerSliderPosition = 0.5f;
    const auto archive = Clipcast::ArchiveDesignPlayerJob(job);
    ASSERT_TRUE(archive);
    ::mkdir((t / "run/qorclipcast").c_str(), 0700);
    // The same bytes go inside and outside the hand-over folder. As only the place differs, it
    // must be the place that makes one go and the other stay.
    WriteBytes(t / "run/qorclipcast/job.qorclipcast", *archive);
    WriteBytes(t / "outside.qorclipcast", *archive);
    RunResult r = Video({t / "run/qorclipcast/job.qorclipcast", "--speed", "16", "--size", "360p"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(FileExists(t / "run/qorclipcast/job.qorclipcast"));
    // The name of the video comes from the title in the archive, as no -o is given.
    EXPECT_GT(ReadBackVideo(t / "Skeinhub/My Videos/Handed over.mp4").frames, 0);
    r = Video({t / "outside.qorclipcast", "-o", t / "outside.mp4", "--speed", "16", "--size", "360p"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(t / "outside.qorclipcast"), *archive); // never removed outside the folder
}

// Removal needs both a finished video and a path that is itself the user's own entry in the
// folder. Each run here lacks one of the two, so the archives must keep their bytes throughout.
TEST_F(VideoProgram, AHandOverArchiveGoesOnlyOnceItsVideoIsMadeAndOnlyAsTheFoldersOwnEntry)
{
    ::mkdir((t / "run/qorclipcast").c_str(), 0700);
    ::mkdir((t / "v").c_str(), 0700);
    Clipcast::SharedVideoData job;
    job.videoTitle = "Empty";
    // A design without stitches can be archived, so the run gets as far as the job and fails on
    // what the job shows.
    job.design = std::make_shared<Qh4::CEmbSubDesign>();
    const auto empty = Clipcast::ArchiveDesignPlayerJob(job);
    ASSERT_TRUE(empty);
    // The record can be used again because the first archive is already a set of bytes of its own.
    job.videoTitle = "Linked";
    job.design = Blocks(1);
    const auto good = Clipcast::ArchiveDesignPlayerJob(job);
    ASSERT_TRUE(good);
    WriteBytes(t / "run/qorclipcast/empty.qorclipcast", *empty);
    WriteBytes(t / "run/qorclipcast/job.qorclipcast", *good);
    std::filesystem::create_symlink(t / "run/qorclipcast/job.qorclipcast", t / "v/link.qorclipcast");
    // An archive whose design shows nothing made no video: it stays.
    RunResult r = Video({t / "run/qorclipcast/empty.qorclipcast", "--speed", "16", "--size", "360p"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(ReadBytes(t / "run/qorclipcast/empty.qorclipcast"), *empty);
    // A link named outside the folder is never removed, nor what it leads to.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{t / "v/link.qorclipcast", "--estimate"},
          std::vector<std::string>{t / "v/link.qorclipcast", "-o", t / "linked.mp4", "--speed", "16", "--size", "360p"}}) {
        // The second round does make a video and still leaves both the link and its target. The
        // target's own path, used for such a run, would have led to its removal.
        r = Video(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(std::filesystem::is_symlink(t / "v/link.qorclipcast"));
        EXPECT_EQ(ReadBytes(t / "run/qorclipcast/job.qorclipcast"), *good);
    }
    // An estimate makes no video either.
    r = Video({t / "run/qorclipcast/job.qorclipcast", "--estimate"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(t / "run/qorclipcast/job.qorclipcast"), *good);
    // Only root can hand the file to another user. Such a file is refused although it lies in the
    // folder: there is no video, and the file stays as it was.
    if (::geteuid() == 0) {
        WriteBytes(t / "run/qorclipcast/theirs.qorclipcast", *good);
        ASSERT_EQ(::chown((t / "run/qorclipcast/theirs.qorclipcast").c_str(), 65534, 65534), 0);
        r = Video({t / "run/qorclipcast/theirs.qorclipcast", "-o", t / "theirs.mp4", "--speed", "16", "--size", "360p"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(ReadBytes(t / "run/qorclipcast/theirs.qorclipcast"), *good);
        EXPECT_FALSE(FileExists(t / "theirs.mp4"));
    }
}

TEST_F(VideoProgram, BadInputGivesOneLineAndNoFileAndTouchesNothing)
{
    const auto damaged = [] {
        Clipcast::SharedVideoData job;
        job.videoTitle = "x";
        auto a = *Clipcast::ArchiveDesignPlayerJob(job);
        // Half of a valid archive opens properly and ends too early, unlike the foreign file
        // below, which is wrong from its first byte.
        a.resize(a.size() / 2);
        return a;
    }();
    ::mkdir((t / "run/qorclipcast").c_str(), 0700);
    WriteBytes(t / "run/qorclipcast/damaged.qorclipcast", damaged);
    // The ending of the name is right and the contents are not, so the contents must decide.
    WriteBytes(t / "foreign.qh4", std::vector<uint8_t>(100, 0x5a));
    ASSERT_TRUE(WriteQh4(t / "empty.qh4", {std::make_shared<Qh4::CEmbSubDesign>()}));
    // The field input names the file that must come through unchanged and is empty when there is
    // none. Status 1 stands for a job that could not be done, status 2 for a command line that is
    // not accepted.
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        int status;
    } cases[] = {
        {"damaged hand-over", {t / "run/qorclipcast/damaged.qorclipcast"}, t / "run/qorclipcast/damaged.qorclipcast", 1},
        {"foreign file", {t / "foreign.qh4"}, t / "foreign.qh4", 1},
        {"no stitches", {t / "empty.qh4"}, t / "empty.qh4", 1},
        {"missing file", {t / "missing.qh4"}, "", 1},
        {"unwritable folder", {t / "flower.qh4", "-o", "/proc/qor-video/x.mp4"}, t / "flower.qh4", 1},
        {"speed zero", {t / "flower.qh4", "--speed", "0"}, t / "flower.qh4", 2},
        {"batch without the switch", {t / "flower.qh4", "--batch"}, t / "flower.qh4", 2},
    };
    for (const auto& c : cases) {
        const auto before = c.input.empty() ? std::vector<uint8_t>() : ReadBytes(c.input);
        const RunResult r = Video(c.args);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
        const std::string said = Said(r.err);
        EXPECT_EQ(said.rfind("qor-video: ", 0), 0u) << c.what << ": " << r.err;
        // Only a failed job is held to exactly one line. A refused command line has to begin with
        // the program's name but may say more.
        if (c.status == 1) {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << r.err;
        }
        if (!c.input.empty()) {
            EXPECT_EQ(ReadBytes(c.input), before) << c.what;
        }
        // Several cases give no -o and would use the default folder, so this shows that a failing
        // run does not create it.
        EXPECT_FALSE(FileExists(t / "Skeinhub/My Videos")) << c.what;
    }
}

// The help page named by its ID opens through the desktop's opener; with none to start,
// the program says so and fails. The batch mode is offered only where it is switched on.
TEST_F(VideoProgram, HelpPageOpensThePageOfItsIdOrFailsAndBatchIsOfferedOnlyWhenSwitchedOn)
{
    QorTest::LoopbackHttpServer site;
    if (!site.running())
        GTEST_SKIP() << "no local web server";
    // The program finds the ID in this table below helpURL: Clipcast_Start gives 55, and 55 ends
    // the address of the page expected further down.
    site.SetRoutes(R"({"GET /help/lookups.csv": {"status": 200, "body": "Clipcast_Start,55\n"}})");
    ASSERT_TRUE(SetVideoDefault("helpURL", site.base("http") + "/help/"));
    ::mkdir((t / "bin").c_str(), 0755);
    ::mkdir((t / "nothing").c_str(), 0755);
    {
        // The stream lives only in this inner block, so the script is completely written before a
        // run can start it.
        std::ofstream opener(t / "bin/xdg-open");
        // The script takes the place of the desktop's opener and adds its first argument as a line
        // to a file beside itself. It has to append, since the two runs below are expected to
        // leave two lines.
        opener << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened\"\n";
    }
    ASSERT_EQ(::chmod((t / "bin/xdg-open").c_str(), 0755), 0);
    const std::string page = site.base("http") + "/help/index.html#rhmapid=55";
    // The test's folder comes first so that its opener is found before an installed one. The
    // system folders have to follow because the script itself calls dirname.
    env.push_back("PATH=" + t / "bin" + ":/usr/bin:/bin");
    // The ID is accepted both after an equals sign and as an argument of its own.
    for (const auto& args : {std::vector<std::string>{"--help-page=Clipcast_Start"},
                             std::vector<std::string>{"--help-page", "Clipcast_Start"}}) {
        const RunResult r = Video(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, page + "\n") << args.back();
    }
    // The opener runs detached: its record comes once it has run.
    std::string opened;
    // Looks up to 200 times with 50 ms between, so ten seconds of waiting at most, and stops as
    // soon as both lines are there. If the time runs out, the comparison below fails and shows
    // what had arrived.
    for (int i = 0; i < 200 && std::count(opened.begin(), opened.end(), '\n') < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto bytes = ReadBytes(t / "bin/opened");
        opened.assign(bytes.begin(), bytes.end());
    }
    EXPECT_EQ(opened, page + "\n" + page + "\n");
    EXPECT_EQ(Video({"--help-page="}).status, 2);
    // The last entry of env is the PATH added above. It now names an empty folder, so no opener
    // can be found, but the address is still worked out and appears in the message.
    env.back() = "PATH=" + t / "nothing";
    const RunResult none = Video({"--help-page=Clipcast_Start"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(Said(none.err), "qor-video: no web browser could be started for " + page + "\n") << none.err;

    EXPECT_EQ(Video({"--help"}).out.find("--batch"), std::string::npos);
    // The preference is stored as the text "1", not as a boolean, and must count as switched on.
    // The help before it and the help after it differ only through this.
    ASSERT_TRUE(SetVideoDefault("QorClipcastAllowBatchEncoding", "1"));
    EXPECT_NE(Video({"--help"}).out.find("--batch"), std::string::npos);
}

TEST_F(VideoProgram, ATerminateStopsTheEncodingAndLeavesNoFile)
{
    // A large design at normal speed and full size keeps the encoder busy for longer than the wait
    // below, so the signal arrives while it works. A run that had already ended would leave its
    // file and fail the test.
    ASSERT_TRUE(WriteQh4(t / "big.qh4", {Blocks(30)}));
    const pid_t pid =
        Spawn({kVideo, t / "big.qh4", "-o", t / "big.mp4", "--speed", "1", "--size", "1080p"}, "/dev/null");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Two endings are accepted: the program handles the signal and exits with 128 + 15 = 143, or
    // the signal ends it directly.
    EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) ||
                (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM));
    EXPECT_FALSE(FileExists(t / "big.mp4"));
    // Searches for the name anywhere in each file name, so a temporary such as big.mp4.part would
    // be noticed as well.
    for (const auto& name : FilesIn(t.path()))
        EXPECT_EQ(name.find("big.mp4"), std::string::npos) << name; // no temporary left either
}

TEST_F(VideoProgram, OnATerminalShowsTheProgressLine)
{
    ASSERT_TRUE(HaveTool("script")) << "script (bsdutils) gives the program a terminal";
    // The settings become part of the command text because RunProgram gets no environment here.
    // Each one is put in single quotes so that blanks do not split it, which means a value must
    // not contain a single quote.
    std::string command = "env";
    for (const auto& e : env)
        command += " '" + e + "'";
    command += " " + kVideo + " '" + t / "flower.qh4" + "' -o '" + t / "tty.mp4" + "' --speed 8 --size 360p";
    // The switch -e makes script return the status of the command and not its own. What the
    // program writes to the terminal, errors included, arrives in r.out.
    const RunResult r = RunProgram({"script", "-qec", command, "/dev/null"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Rendering Video: 0%"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Rendering Video: 100%"), std::string::npos) << r.out;
}

TEST_F(VideoProgram, OnATerminalCtrlCStopsTheProgressLineWhereItWas)
{
    ASSERT_TRUE(HaveTool("script")) << "script (bsdutils) gives the program a terminal";
    ASSERT_TRUE(WriteQh4(t / "big.qh4", {Blocks(30)}));
    std::string command = "env";
    for (const auto& e : env)
        command += " '" + e + "'";
    // After three seconds timeout sends the signal that Ctrl-C would send. With --preserve-status
    // it returns the program's own status, 128 + 2 = 130, where it would otherwise return 124.
    command += " timeout --preserve-status -s INT 3 " + kVideo + " '" + t / "big.qh4" + "' -o '" + t / "big.mp4" +
               "' --speed 1 --size 1080p";
    const RunResult r = RunProgram({"script", "-qec", command, "/dev/null"});
    EXPECT_EQ(r.status, 128 + SIGINT) << r.out << r.err;
    EXPECT_NE(r.out.find("Rendering Video: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("qor-video: stopped; no video written"), std::string::npos) << r.out;
    // The encoder's tests show that a cancelled run still closes with a report of 100. The
    // progress line must not show that to the user.
    EXPECT_EQ(r.out.find("Rendering Video: 100%"), std::string::npos) << r.out;
    EXPECT_FALSE(FileExists(t / "big.mp4"));
}

TEST_F(VideoProgram, AStoppedBatchReportsTheSizesOfTheFilesWrittenSoFar)
{
    ASSERT_TRUE(SetVideoDefault("QorClipcastAllowBatchEncoding", "1"));
    auto tiny = std::make_shared<Qh4::CEmbSubDesign>();
    // Six points in a zigzag, such as {30, 30} and then {60, 0}, keep each video of the batch
    // short.
    tiny->AddColourStitch(Thread(0x0000C0, "Red"), {0, 0});
    for (int i = 1; i < 6; ++i)
        tiny->AddStitch(Qh4::CEmbStitch({i * 30, (i % 2) * 30}, Qh4::EmbStitchType::Stitch, false, true));
    ASSERT_TRUE(WriteQh4(t / "tiny.qh4", {tiny}));
    ::mkdir((t / "out").c_str(), 0755);
    // The whole batch is 72 videos; three are enough to see it name and report them.
    const pid_t pid = Spawn({kVideo, t / "tiny.qh4", "-o", t / "out/tiny.mp4", "--batch", "--title", "",
                             "--created-by", ""},
                            t / "batch.txt");
    ASSERT_GT(pid, 0);
    const auto videos = [&] {
        const auto files = FilesIn(t / "out");
        // The names end with the speed, as in "4x.mp4", so these five characters pick out the
        // finished videos. The length is tested first because a shorter name would give the
        // comparison a position outside the text.
        return std::count_if(files.begin(), files.end(), [](const std::string& f) {
            return f.size() > 5 && f.compare(f.size() - 5, 5, "x.mp4") == 0;
        });
    };
    // Waits at most 1200 times 100 ms, two minutes, and goes on as soon as three videos are there.
    for (int i = 0; i < 1200 && videos() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Unlike the single encoding above, only a normal exit will do here: the program has to live
    // on after the signal to print its report.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const auto bytes = ReadBytes(t / "batch.txt");
    const std::string out(bytes.begin(), bytes.end());
    // Counted again after the exit, as another video may have been finished between the last look
    // and the signal.
    const long written = long(videos());
    EXPECT_GE(written, 3);
    // Speeds 1, 2 and 4 of 360p low come first, each named with its estimate.
    for (const char* speed : {"1x", "2x", "4x"}) {
        // The estimate is so small that it rounds to zero. It is written with a comma in the file
        // name and with a point in the report.
        const std::string name = t / "out/tiny_360p_0,0MB_low_" + speed + ".mp4";
        EXPECT_TRUE(FileExists(name)) << out;
        EXPECT_NE(out.find(name + "\n\t0.0 -> 0.0"), std::string::npos) << out; // in the report
    }
}

TEST(VideoDesktopEntry, Validates)
{
    ASSERT_TRUE(HaveTool("desktop-file-validate")) << "desktop-file-utils is in tools/deps.txt";
    const RunResult r = RunProgram({"desktop-file-validate", QOR_VIDEO_DESKTOP});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The validator can print warnings and still return 0, so its output has to be empty as well.
    EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST_F(VideoProgram, AnEmptyCreditLeavesTheBannersSecondLineOut)
{
    // The banner's first frame: an empty credit draws as a credit of blanks, never as
    // the default text.
    const auto banner = [&](std::optional<std::string> credit, const std::string& name) {
        std::vector<std::string> args{t / "flower.qh4", "-o", t / name, "--speed", "32", "--size", "360p", "--title",
                                      "Flower"};
        // Leaving the switch out is not the same as giving an empty credit: without it the
        // remembered credit is used, with it a new one is set.
        if (credit) {
            args.push_back("--created-by");
            args.push_back(*credit);
        }
        const RunResult r = Video(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return ReadBackVideo(t / name, {0}).pictures[0];
    };
    // This run has to come directly before the one without a credit, which takes over what was
    // remembered here.
    const auto empty = banner("", "empty.mp4");
    // If the frame could not be decoded the picture would be empty, and two empty pictures would
    // compare as equal below.
    ASSERT_FALSE(empty.empty());
    // Remembered as it was given: the next video without --created-by has none either.
    EXPECT_EQ(banner(std::nullopt, "again.mp4"), empty);
    EXPECT_EQ(banner(" ", "blank.mp4"), empty);
    EXPECT_NE(banner("Created By", "default.mp4"), empty);
}

TEST_F(VideoProgram, OnlyAVideoMadeUnderItsDefaultNameRemembersTheFormatAndMakesTheFolder)
{
    const std::string folder = t / "Skeinhub/My Videos";
    // An estimate writes nothing, not even the default folder.
    RunResult r = Video({t / "flower.qh4", "--estimate", "--format", "mov"});
    ASSERT_EQ(r.status, 0) << r.err;
    // An estimate names the file a real run would make, so the default folder and the chosen
    // ending can be checked without a video.
    EXPECT_EQ(r.out.rfind(folder + "/flower.mov: ", 0), 0u) << r.out;
    EXPECT_FALSE(FileExists(folder));
    // Standard output has no name: the format is not remembered for later names.
    r = Video({t / "flower.qh4", "-o", "-", "--format", "mov", "--speed", "32", "--size", "360p"});
    ASSERT_EQ(r.status, 0) << Said(r.err);
    r = Video({t / "flower.qh4", "--estimate"});
    // Back at .mp4: neither the estimate nor the video sent to standard output has left its mov
    // behind as the remembered format.
    EXPECT_EQ(r.out.rfind(folder + "/flower.mp4: ", 0), 0u) << r.out;
    EXPECT_FALSE(FileExists(folder));
    // A folder the user names must be there: the converter's words for it.
    r = Video({t / "flower.qh4", "-o", t / "none/flower.mp4", "--speed", "32", "--size", "360p"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Said(r.err), "qor-video: the folder " + t / "none" + " does not exist\n") << r.err;
    EXPECT_FALSE(FileExists(t / "none"));
    // The default name makes its folder and remembers the format.
    r = Video({t / "flower.qh4", "--format", "mov", "--speed", "32", "--size", "360p"});
    ASSERT_EQ(r.status, 0) << Said(r.err);
    EXPECT_TRUE(FileExists(folder + "/flower.mov"));
    // No --format is given, so the ending .mov can come only from what the run before remembered.
    r = Video({t / "flower.qh4", "--estimate"});
    EXPECT_EQ(r.out.rfind(folder + "/flower.mov: ", 0), 0u) << r.out;
}
