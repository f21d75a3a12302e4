/*
 * Packs a video job into a keyed archive and stores such an archive as a file for another program
 * to read. ArchiveDesignPlayerJob works in memory only, saving the design and the beads each as a
 * complete design container inside the job dictionary. StoreHandOverArchive knows nothing of the
 * contents: the caller gives it the finished bytes, and it writes them into the folder that
 * HandOverFolder creates and checks. Failure shows as an empty result in both.
 */
#include "SkeinhubUI1/Core/HandOverArchive.h"

#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Value.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4Values/EmbThread.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace QorSoftware::Clipcast {

using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueDictionary;

namespace {

constexpr const char kHandOverFolderName[] = "qorclipcast";
constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;
// Bounds the tries at finding an unused file name.
constexpr int kNameAttempts = 16;

} // namespace

std::optional<std::vector<uint8_t>> ArchiveDesignPlayerJob(const SharedVideoData& job)
{
    // These two keys are written for every job. The others depend on the kind of job and on what
    // it holds, so a reader must expect them to be absent.
    ValueDictionary d{{"isLifeviewNotDesignPlayer", Value(job.isLifeviewNotDesignPlayer)},
                      {"videoTitle", Value(job.videoTitle)}};
    if (job.isLifeviewNotDesignPlayer)
        d["isLifeviewMyDemo"] = Value(job.isLifeviewMyDemo);
    else if (job.designPlayerSliderPosition)
        d["designPlayerSliderPosition"] = Value(*job.designPlayerSliderPosition);
    // Wraps one sub-design in design data of its own and saves it to bytes; nothing when the save
    // fails, which makes the whole archive fail.
    const auto container = [](std::shared_ptr<Qh4::IEmbSubDesign> sub) -> std::optional<std::vector<uint8_t>> {
        Qh4::Qh4DesignData data;
        data.subDesigns.push_back(std::move(sub));
        std::vector<uint8_t> bytes;
        if (!Qh4::EmbIO::Save(bytes, data, Qh4::EmbIO::OverwriteCountsAndBounds))
            return std::nullopt;
        return bytes;
    };
    if (job.design) {
        // The job's design is const while the container takes a modifiable one, so a clone goes in
        // and the job stays unchanged.
        auto bytes = container(std::shared_ptr<Qh4::IEmbSubDesign>(job.design->Clone()));
        if (!bytes)
            return std::nullopt;
        d["mainDesign"] = Value(std::move(*bytes));
    }
    if (job.decorations) {
        // One colour-change stitch of a black thread carrying the bead record.
        auto beads = std::make_shared<Qh4::CEmbSubDesign>();
        beads->AddColourStitch(Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", ""), {0, 0});
        beads->SetType(Qh4::EmbSubDesignType::Beads);
        beads->SetRecreationParams(std::shared_ptr<const libQh4::RecreationParameters>(job.decorations->Clone()));
        auto bytes = container(std::move(beads));
        if (!bytes)
            return std::nullopt;
        d["decoDesign"] = Value(std::move(*bytes));
    }
    // The 3D view's backgrounds, as its window recorded them.
    if (job.isLifeviewNotDesignPlayer) {
        // A missing picture becomes empty bytes, so the key is still written and the placement
        // values beside it are kept.
        const auto picture = [](const Picture& p) {
            return p ? p->RepresentationUsingType(QorPlatform::Graphics::BitmapFileType::Tiff, {}) : std::vector<uint8_t>();
        };
        const auto point = [](const SharedVideoDataPoint& p) { return Value(QorPlatform::Foundation::Point{p.x, p.y}); };
        if (job.backgroundQuad) {
            QorPlatform::Foundation::ValueArray corners;
            // The corners keep the order they have in the job.
            for (const auto& c : job.backgroundQuad->quad)
                corners.push_back(point(c));
            d["backgroundQuad"] = Value(ValueDictionary{{"appliqueImageData", Value(picture(job.backgroundQuad->appliqueImage))},
                                                        {"quadPoints", Value(std::move(corners))}});
        }
        if (job.backgroundTiled) {
            const auto& t = *job.backgroundTiled;
            d["backgroundTiled"] = Value(ValueDictionary{{"appliqueImageData", Value(picture(t.appliqueImage))},
                                                         {"topLeft", point(t.topLeft)},
                                                         {"width", Value(t.width)},
                                                         {"height", Value(t.height)},
                                                         {"rotationDegrees", Value(t.rotationDegrees)}});
        }
    }
    return QorPlatform::Foundation::ArchivedDataWithRootObject(ValueDictionary{{kHandOverRootKey, Value(std::move(d))}});
}

std::string HandOverFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Unset, empty or relative means no folder; there is no fallback to a shared temporary folder.
    if (!runtime || runtime[0] != '/')
        return {};
    const std::string folder = std::string(runtime) + "/" + kHandOverFolderName;
    // An existing folder is normal after the first job, so EEXIST goes on to the checks below.
    if (::mkdir(folder.c_str(), kPrivateFolder) != 0 && errno != EEXIST)
        return {};
    // lstat describes a link itself and not its target, so the directory test fails for a link
    // even when it points to a folder.
    struct stat st;
    // Only a folder of our own, not a link someone put there.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    return folder;
}

std::string StoreHandOverArchive(std::span<const uint8_t> bytes)
{
    const std::string folder = HandOverFolder();
    if (folder.empty())
        return {};
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char name[40];
        // The name takes 33 characters and its terminator: 5 for "/job-", 16 hex digits and 12 for
        // the extension, which fits the 40 bytes.
        std::snprintf(name, sizeof name, "/job-%08x%08x.qorclipcast", random(), random());
        const std::string path = folder + name;
        // O_EXCL makes the open fail when the name is taken, so an earlier job is not overwritten.
        // Only that failure draws a new name; any other ends the attempt.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateFile);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        size_t done = 0;
        bool ok = true;
        // One write may take only part of the data: of 10000 bytes, 4096 may go first and the loop
        // then offers the other 5904. An interrupted call is repeated, and a result of 0 counts as
        // failure so the loop cannot spin. Empty input skips the loop and leaves an empty file.
        while (ok && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                done += size_t(n);
        }
        // close stands first so that it runs even after a failed write, and its own error counts,
        // since some file systems report write errors only then.
        ok = ::close(fd) == 0 && ok;
        // Removes the partial file, so a path is returned only for a completely written archive.
        if (!ok) {
            ::unlink(path.c_str());
            return {};
        }
        return path;
    }
    // Reached only when every name tried was already taken.
    return {};
}

} // namespace QorSoftware::Clipcast
