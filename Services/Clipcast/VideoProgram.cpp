// The command line of qor-video: a design file or a hand-over archive to a video.
#include "Services/Clipcast/VideoProgram.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/DesktopNotifications.h"
#include "Platform/Foundation/RegularFile.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Services/Clipcast/BatchEncoding.h"
#include "Services/Clipcast/Encoding.h"
#include "Services/Clipcast/PersistentSettings.h"
#include "Services/Clipcast/ProgressEstimator.h"
#include "Services/Clipcast/SharedVideoData.h"
#include "Services/Clipcast/VideoProperties.h"
#include "SharedCode/DesignFile.h"
#include "SkeinhubUI1/Core/HelpLookup.h"
#include "SharedCode/ProgramSetup.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Clipcast;

namespace {

const char kUsage[] =
    "Usage: qor-video [options] FILE\n"
    "Makes a stitch-out video of a design file (- reads standard input) or of a hand-over archive.\n"
    "  -o, --output PATH       the video file (default ~/Skeinhub/My Videos/TITLE.mp4; - standard output)\n"
    "  -s, --speed N           1 2 4 8 16 32: times the machine's pace (default: the last used, 16)\n"
    "      --size S            1080p 720p 480p 360p (default: the last used, 480p)\n"
    "  -q, --quality Q         low medium high (default: the last used, medium)\n"
    "      --start FRACTION    start part-way through the design, 0 to 1\n"
    "  -f, --format F          mp4 or mov, for the default file name (default: the last chosen)\n"
    "      --title TEXT        the banner's title (default: the job's or the file's name)\n"
    "      --created-by TEXT   the banner's second line (default: the last used, \"Created By\")\n"
    "      --force             replace an existing video file\n"
    "      --estimate          print the length and the estimated size only\n"
    "      --notify            also report the outcome as a desktop notification\n"
    "      --help-page[=ID]    open the online help (the page of ID)\n"
    "  -h, --help              this text\n"
    "      --version           the suite's version\n"
    "Options with a value also take it as --option=VALUE. Ctrl-C stops; no file is left.\n";
// Offered only where the batch mode is switched on, as the video window offers its button.
const char kBatchUsage[] =
    "      --batch             every size, quality and speed, then a report of the file sizes\n";

constexpr const char kProgram[] = "qor-video";
constexpr int kFailure = 1;
constexpr int kSignalExitBase = 128;
constexpr auto kProgressInterval = std::chrono::milliseconds(200);
constexpr const char kStandardInputTitle[] = "Design";

std::atomic<bool> g_cancel{false};
std::atomic<int> g_signal{0};

extern "C" void OnStopSignal(int signal)
{
    g_signal.store(signal);
    g_cancel.store(true);
}

void InstallStopSignals()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Usage(const std::string& error)
{
    return Services::UsageError(kProgram, error);
}

struct Run {
    bool notify = false;
    std::vector<std::string> problems;

    int Fail(const std::string& message)
    {
        std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
        if (notify)
            QorPlatform::Foundation::ShowDesktopNotification(kProgram, "Stitch-out video failed", message);
        return kFailure;
    }
};

std::optional<int> SizeFromName(const std::string& name)
{
    for (int s = 0; s < kSizeCount; ++s)
        if (name == SizeName(s))
            return s;
    return std::nullopt;
}

std::optional<int> QualityFromName(const std::string& name)
{
    for (int q = 0; q < kQualityCount; ++q)
        if (name == QualityName(q))
            return q;
    return std::nullopt;
}

// A title is a file name: no folder separators, no leading dots.
std::string FileNameOf(std::string title)
{
    for (char& c : title)
        if (c == '/' || c == '\0')
            c = '-';
    while (!title.empty() && title.front() == '.')
        title.erase(title.begin());
    return title.empty() ? "out" : title;
}

// Made only once a video is written into it.
std::string DefaultDirectory()
{
    const char* home = std::getenv("HOME");
    const std::string base = home && home[0] == '/' ? home : ".";
    return base + "/Skeinhub/My Videos/";
}

// The folder the video goes to: the default one is made, one the user named must be there.
std::optional<std::string> FolderProblem(const std::string& filename, bool named)
{
    const std::string folder = std::filesystem::path(filename).parent_path().string();
    if (!named)
        return Services::MakeFolders(folder) ? std::nullopt : std::optional<std::string>("cannot create " + folder);
    return Services::OutputFolderProblem(folder);
}

// The design's stitch sub-designs as one, and its bead record.
bool JobFromDesignFile(const std::vector<uint8_t>& bytes, const std::string& path, SharedVideoData& job,
                       std::string& error)
{
    const Services::QORDesignFile file(bytes, path);
    if (!file.isValid()) {
        error = path + ": " + Services::UnreadableDesignText(file.error());
        return false;
    }
    std::shared_ptr<Qh4::IEmbSubDesign> merged;
    for (const auto& sub : file.innerDesigns()) {
        if (!sub)
            continue;
        if (auto beads = std::dynamic_pointer_cast<const Qh4::RecreationParams::CEmbBeadParam>(sub->GetRecreationParams())) {
            if (!job.decorations)
                job.decorations = beads;
            continue;
        }
        if (!merged)
            merged = std::shared_ptr<Qh4::IEmbSubDesign>(sub->Clone());
        else
            Qh4::StitchAlgorithms::MergeDesign(*merged, *sub, false);
    }
    job.design = merged;
    job.videoTitle = std::filesystem::path(path).stem().string();
    return true;
}

// One progress line on the terminal, at most five times a second.
class ProgressLine {
public:
    explicit ProgressLine(bool shown) : m_shown(shown), m_estimator(MakeEncodingEstimator(Clock::now())) {}

    Encoding::ProgressCallback Callback(const std::string& prefix)
    {
        if (!m_shown)
            return {};
        return [this, prefix](float percent, Encoding::EEncodeStatus status, std::shared_ptr<const Encoding::VideoFrame>) {
            // A stopped encoding still reports its end; the line stays where it stopped.
            if (status == Encoding::EEncodeStatus::Finished && g_cancel.load())
                return;
            std::lock_guard lock(m_mutex);
            const auto now = Clock::now();
            const ProgressEstimate e = m_estimator.Report(std::min(percent, 100.0f), now);
            if (status == Encoding::EEncodeStatus::InProgress && now - m_last < kProgressInterval)
                return;
            m_last = now;
            std::fprintf(stderr, "\r\033[K%s%s", prefix.c_str(), ProgressText(e).c_str());
            std::fflush(stderr);
        };
    }
    void Clear()
    {
        if (m_shown) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
    }
    void Restart() { m_estimator = MakeEncodingEstimator(Clock::now()); }

private:
    using Clock = ProgressEstimator::Clock;
    bool m_shown;
    std::mutex m_mutex;
    ProgressEstimator m_estimator;
    Clock::time_point m_last{};
};

std::string MegabytesOfFile(const std::string& path)
{
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    char text[32];
    std::snprintf(text, sizeof text, "%.1fMB", ec ? 0.0 : double(bytes) / 1e6);
    return text;
}

} // namespace

namespace QorSoftware::Clipcast {

int VideoMain(int argc, char** argv)
{
    const Services::ProgramLifetime lifetime;
    Run run;
    std::optional<std::string> output, format, title, createdBy;
    std::optional<int> speed, size, quality;
    std::optional<float> start;
    bool force = false, estimateOnly = false, batch = false;
    std::optional<std::optional<std::string>> helpPage;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const Services::OptionArgument option = Services::SplitOption(argv[i]);
        const std::string& a = option.name;
        std::optional<std::string> given = option.value;
        const auto value = [&] { return Services::TakeOptionValue(option, argc, argv, i); };
        const bool takesValue = a == "-o" || a == "--output" || a == "-s" || a == "--speed" || a == "--size" ||
                                a == "-q" || a == "--quality" || a == "--start" || a == "-f" || a == "--format" ||
                                a == "--title" || a == "--created-by";
        if (given && !takesValue && a != "--help-page")
            return Usage("option " + a + " takes no value");
        std::optional<std::string> v;
        if (takesValue) {
            v = value();
            if (!v)
                return Usage(a + " needs a value");
        }
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            if (BatchEncodingAllowed())
                std::fputs(kBatchUsage, stdout);
            return 0;
        } else if (a == "--version") {
            return Services::PrintVersion(kProgram);
        } else if (a == "-o" || a == "--output") {
            output = *v;
        } else if (a == "-s" || a == "--speed") {
            char* end = nullptr;
            const long n = std::strtol(v->c_str(), &end, 10);
            if (end == v->c_str() || *end != '\0' || !IsOfferedSpeed(n))
                return Usage("the speed must be 1, 2, 4, 8, 16 or 32, not " + *v);
            speed = int(n);
        } else if (a == "--size") {
            size = SizeFromName(*v);
            if (!size)
                return Usage("the size must be 1080p, 720p, 480p or 360p, not " + *v);
        } else if (a == "-q" || a == "--quality") {
            quality = QualityFromName(*v);
            if (!quality)
                return Usage("the quality must be low, medium or high, not " + *v);
        } else if (a == "--start") {
            char* end = nullptr;
            const float f = std::strtof(v->c_str(), &end);
            if (end == v->c_str() || *end != '\0' || !(f >= 0.0f && f <= 1.0f))
                return Usage("the start must be a fraction from 0 to 1, not " + *v);
            start = f;
        } else if (a == "-f" || a == "--format") {
            if (*v != "mp4" && *v != "mov")
                return Usage("the format must be mp4 or mov, not " + *v);
            format = *v;
        } else if (a == "--title") {
            title = *v;
        } else if (a == "--created-by") {
            createdBy = *v;
        } else if (a == "--force") {
            force = true;
        } else if (a == "--estimate") {
            estimateOnly = true;
        } else if (a == "--batch") {
            batch = true;
        } else if (a == "--notify") {
            run.notify = true;
        } else if (a == "--help-page") {
            // The page's ID follows an "=" or comes as the next argument.
            if (!given && i + 1 < argc && argv[i + 1][0] != '-')
                given = std::string(argv[++i]);
            if (given && given->empty())
                return Usage("--help-page=ID needs the page's ID");
            helpPage = given;
        } else if (const auto status = Services::TakePositionalArgument(kProgram, a, argc, argv, i, files)) {
            return *status;
        }
    }
    if (helpPage) {
        const auto url = Services::LaunchSkeinhubHelpT<Services::ELaunchSkeinhubHelpApplication::Clipcast>(
            *helpPage ? (*helpPage)->c_str() : nullptr, kClipcastDomain);
        if (!url.opened)
            return run.Fail("no web browser could be started for " + url.address);
        std::printf("%s\n", url.address.c_str());
        return 0;
    }
    if (files.size() != 1)
        return Usage(files.empty() ? "no file given" : "one file at a time");
    if (batch && !BatchEncodingAllowed())
        return Usage(std::string("--batch needs the preference QorClipcastAllowBatchEncoding of ") + kClipcastDomain +
                     " set to 1");
    // Standard input is read as a file of its own, standard output written from one.
    const bool toStandardOutput = output && *output == Services::kStandardStream;
    if (toStandardOutput && batch)
        return Usage("--batch writes many files, not standard output");
    std::optional<Services::PrivateFolder> scratch;
    std::string spool;
    if (files[0] == Services::kStandardStream || toStandardOutput) {
        scratch.emplace();
        std::string error;
        const auto spooled = Services::SpoolStandardInputArgument(files, scratch->path(),
                                                                  Services::QORDesignFile::kDefaultMaxBytes, error);
        if (!spooled)
            return run.Fail(error);
        spool = *spooled;
    }
    const std::string path = files[0];
    const std::string shownPath = spool.empty() ? path : Services::ShowingStandardInput(path, spool);

    // Only a hand-over file of ours in our own runtime folder goes, once its video is
    // made; a design file the user opened is never touched.
    const HandOverEntry entry = ClassifyHandOverEntry(path);
    if (entry == HandOverEntry::Refused)
        return run.Fail(path + " is not a hand-over archive of this user; left alone");
    const bool handOver = entry == HandOverEntry::Own;
    const auto removeHandOver = [&] {
        std::error_code removeError;
        if (handOver)
            std::filesystem::remove(path, removeError);
    };
    std::string error;
    const QorPlatform::Foundation::FileReadResult read =
        QorPlatform::Foundation::ReadRegularFile(path, Services::QORDesignFile::kDefaultMaxBytes);
    if (!read.Succeeded())
        return run.Fail("cannot read " + shownPath + ": " + QorPlatform::Foundation::FileReadStatusText(read.status));
    SharedVideoData job;
    if (!ReadSharedVideoData(read.bytes, job)) {
        // A damaged hand-over file stays where it is, for whoever looks into it.
        if (handOver)
            return run.Fail(path + " is not a readable hand-over archive");
        if (!JobFromDesignFile(read.bytes, path, job, error))
            return run.Fail(spool.empty() ? error : Services::ShowingStandardInput(error, spool));
        if (!spool.empty())
            job.videoTitle = kStandardInputTitle;
    }
    if (job.isLifeviewNotDesignPlayer)
        return run.Fail("life-view videos need the 3D view, which this program does not have yet");
    if (!job.design || job.design->GetStitchCount() == 0)
        return run.Fail(shownPath + " has no stitches to show");
    if (job.design->GetStitchCount() > kMostDesignStitches)
        return run.Fail(shownPath + " has more than " + std::to_string(kMostDesignStitches) +
                        " stitches, more than a video can show");
    if (start)
        job.designPlayerSliderPosition = *start > 0 && *start < kSliderAtEnd ? optional<float>(*start) : optional<float>();
    if (title)
        job.videoTitle = *title;

    const auto settings = MakeSettingsOnSharedPlist(kQorUiFrameworkDomain);
    const StoredChoices stored = ReadStoredChoices(settings.get());
    VideoChoices choices;
    choices.speed = speed.value_or(stored.speed);
    choices.size = size.value_or(stored.size);
    choices.quality = quality.value_or(stored.quality);
    choices.createdBy = createdBy.value_or(stored.createdBy);
    choices.videoTitle = job.videoTitle;
    choices.isMyDemo = job.isLifeviewMyDemo;
    choices.encodingRates = StoredEncodingRates();
    const std::string extension = format.value_or(stored.lastChosenExtension);
    // The format chooses the default name, so only a video given that name remembers it.
    const auto rememberFormat = [&] {
        if (format && !output)
            settings->SetS(kLastChosenExtension, *format);
    };
    if (toStandardOutput)
        choices.filename = scratch->path() + "/video." + extension;
    else
        choices.filename = output ? *output : DefaultDirectory() + FileNameOf(job.videoTitle) + "." + extension;
    const bool terminal = ::isatty(STDERR_FILENO) == 1;

    if (batch) {
        if (const auto problem = FolderProblem(choices.filename, output.has_value()))
            return run.Fail(*problem);
        rememberFormat();
        InstallStopSignals();
        const std::filesystem::path target(choices.filename);
        std::string ext = target.extension().string();
        ext = ext.empty() ? extension : ext.substr(1);
        const std::string base = (target.parent_path() / target.stem()).string();
        const auto ops = BatchOperations();
        ProgressLine line(terminal);
        int done = 0;
        for (const BatchOperation& op : ops) {
            if (g_cancel.load())
                break;
            VideoChoices c = choices;
            c.speed = op.speed;
            c.size = op.size;
            c.quality = op.quality;
            c.filename = base + "." + ext;
            auto props = VideoWriterPropertiesWith(c);
            const float seconds = DetermineDuration(job, props, job.designPlayerSliderPosition);
            const std::string name = BatchFileName(base, op, EstimatedFileSizeText(seconds, props.bitrate), ext);
            line.Restart();
            const auto outcome = Encoding::EncodeDesignPlayer(
                job, props, name, float(props.speedFactor), g_cancel,
                line.Callback("[" + std::to_string(done + 1) + "/" + std::to_string(ops.size()) + "] "));
            line.Clear();
            if (outcome.completed) {
                ++done;
                std::printf("%s\n", name.c_str());
            } else if (!outcome.cancelled) {
                std::fprintf(stderr, "%s: %s: %s\n", kProgram, name.c_str(), outcome.error.c_str());
            }
        }
        std::fflush(stdout);
        RunSizeReport(base, ext);
        if (g_cancel.load())
            return kSignalExitBase + g_signal.load();
        if (done == static_cast<int>(ops.size()))
            removeHandOver();
        return 0;
    }

    VideoWriterPropertiesEx props;
    try {
        props = VideoWriterPropertiesWith(choices);
    } catch (const std::exception& e) {
        return run.Fail(e.what());
    }
    float seconds = 0;
    try {
        seconds = DetermineDuration(job, props, job.designPlayerSliderPosition);
    } catch (const std::exception& e) {
        return run.Fail(e.what());
    }
    const size_t frames = JobTimeline(job, props, job.designPlayerSliderPosition).frames.size();
    const std::string estimate = EstimatedFileSizeText(seconds, props.bitrate);
    if (estimateOnly) {
        std::printf("%s: %s, %zu frames, about %s\n",
                    toStandardOutput ? "standard output" : choices.filename.c_str(), TotalDurationText(seconds).c_str(),
                    frames, estimate.c_str());
        return 0;
    }
    std::error_code ec;
    if (!force && !toStandardOutput && std::filesystem::exists(choices.filename, ec))
        return run.Fail(choices.filename + " already exists; --force replaces it");
    if (!toStandardOutput)
        if (const auto problem = FolderProblem(choices.filename, output.has_value()))
            return run.Fail(*problem);
    rememberFormat();
    SaveChoices(settings.get(), choices.speed, choices.size, choices.quality, &choices.createdBy);

    InstallStopSignals();
    ProgressLine line(terminal);
    const auto outcome = Encoding::EncodeDesignPlayer(job, props, choices.filename, float(props.speedFactor),
                                                      g_cancel, line.Callback(""));
    line.Clear();
    if (outcome.cancelled || g_cancel.load()) {
        std::fprintf(stderr, "%s: stopped; no video written\n", kProgram);
        return kSignalExitBase + g_signal.load();
    }
    const std::string shownOutput = toStandardOutput ? "standard output" : choices.filename;
    if (!outcome.completed)
        return run.Fail(shownOutput + ": " + outcome.error);
    const std::string summary = shownOutput + ": " + TotalDurationText(seconds) + ", " +
                                std::to_string(outcome.frames) + " frames, " + MegabytesOfFile(choices.filename) +
                                " (estimated " + estimate + ")";
    if (toStandardOutput) {
        if (!Services::CopyFileToStandardOutput(choices.filename))
            return run.Fail("cannot write the video to standard output");
        std::fprintf(stderr, "%s\n", summary.c_str()); // standard output holds the video
    } else {
        std::printf("%s\n", summary.c_str());
    }
    removeHandOver();
    if (run.notify)
        QorPlatform::Foundation::ShowDesktopNotification(kProgram, "Stitch-out video made", summary);
    return 0;
}

} // namespace QorSoftware::Clipcast
