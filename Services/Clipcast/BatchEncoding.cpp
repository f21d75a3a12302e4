/*
 * Builds the list of size, quality and speed combinations for a batch encode, names each output
 * file, and compares estimated with real file sizes afterwards. The file name is the only link
 * between the two halves: BatchFileName writes the estimate into it, and the Python script that
 * RunSizeReport writes out and starts reads it back with a regular expression. A change to the
 * name's layout therefore needs the same change in the script's pattern.
 */
#include "Services/Clipcast/BatchEncoding.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Services/Clipcast/PersistentSettings.h"
#include "Services/Clipcast/SharedVideoData.h"
#include "Services/Clipcast/VideoProperties.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace QorSoftware::Clipcast {

// The estimate sits between underscores in the name, with a decimal comma.
const char kSizeReportScript[] = R"(import glob
import os
import re
import sys

base, extension = sys.argv[1], sys.argv[2]
estimate = re.compile(r"_([0-9]+,[0-9]+)MB_.*x\." + re.escape(extension) + "$")
for name in sorted(glob.glob(glob.escape(base) + "*." + glob.escape(extension))):
    match = estimate.search(name)
    if not match:
        continue
    estimated = float(match.group(1).replace(",", "."))
    real = os.path.getsize(name) / 1000000
    difference = (real - estimated) * 100 / estimated if estimated else 0.0
    print(name)
    print("\t{:.1f} -> {:.1f} = {:.1f}%".format(estimated, real, difference))
)";

namespace {

constexpr const char kAllowBatchKey[] = "QorClipcastAllowBatchEncoding";
constexpr const char kScriptName[] = "dumpFileSizes.py";
constexpr int kBatchSizes[] = {Size360p, Size480p, Size720p, Size1080p};

std::string UserTemporaryFolder()
{
    const std::string own = HandOverFolder();
    if (!own.empty())
        return own;
    // The error_code form doesn't throw; on failure the path is empty, which RunSizeReport turns
    // into -1.
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec).string();
}

} // namespace

std::vector<BatchOperation> BatchOperations()
{
    std::vector<BatchOperation> ops;
    // Speed varies fastest, then quality, then size. The quality loop needs the values from
    // QualityLow to QualityHigh to be consecutive.
    for (int size : kBatchSizes)
        for (int quality = QualityLow; quality <= QualityHigh; ++quality)
            for (int speed : kOfferedSpeeds)
                ops.push_back({size, quality, speed});
    return ops;
}

std::string BatchFileName(const std::string& base, const BatchOperation& op, const std::string& estimatedFileSize,
                          const std::string& extension)
{
    std::string estimate = estimatedFileSize;
    // "12.5MB" becomes "12,5MB", which the script matches and turns back into 12.5. An estimate
    // without a decimal part, such as "12MB", doesn't match, so the report skips that file.
    std::replace(estimate.begin(), estimate.end(), '.', ',');
    return base + "_" + SizeName(op.size) + "_" + estimate + "_" + QualityName(op.quality) + "_" +
           std::to_string(op.speed) + "x." + extension;
}

bool BatchEncodingAllowed()
{
    const QorPlatform::Foundation::UserDefaults defaults(kClipcastDomain);
    const auto v = defaults.ObjectForKey(kAllowBatchKey);
    // Only a stored string "1" turns this on; a missing value or one of another type counts as
    // off.
    return v.String() && *v.String() == "1";
}

// Blocks until the script ends and returns its status, or -1 if a step before that fails.
int RunSizeReport(const std::string& base, const std::string& extension)
{
    const std::string folder = UserTemporaryFolder();
    if (folder.empty())
        return -1;
    const std::string script = folder + "/" + kScriptName;
    if (!QorPlatform::Foundation::WriteFileAtomically(script, std::string_view(kSizeReportScript)))
        return -1;
    const std::string python = QorPlatform::Foundation::FindExecutableOnPath("python3");
    if (python.empty())
        return -1;
    QorPlatform::Foundation::Log("dumpFileSizes: %s %s %s %s\n", python.c_str(), script.c_str(), base.c_str(),
                                 extension.c_str());
    std::fflush(stdout);
    // The order matters: the script takes base as argv[1] and extension as argv[2].
    const auto pid = QorPlatform::Foundation::LaunchProcess(python, {script, base, extension});
    if (!pid)
        return -1;
    const auto status = QorPlatform::Foundation::WaitForChild(*pid);
    return status ? *status : -1;
}

} // namespace QorSoftware::Clipcast
