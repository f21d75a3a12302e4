#pragma once
// The hidden batch mode: one job in every size, quality and speed, each file named
// after its settings and its estimated size, then a report of estimated against real
// file sizes run by the Python interpreter. Reachable only when the video maker's own
// preference "QorClipcastAllowBatchEncoding" is the text "1".
#include <string>
#include <vector>

namespace QorSoftware::Clipcast {

struct BatchOperation {
    int size = 0;
    int quality = 0;
    int speed = 1;
};

// Sizes 360p, 480p, 720p, 1080p outside, qualities low to high inside, speeds 1 to 32
// innermost: 72 operations.
std::vector<BatchOperation> BatchOperations();

// "<base>_<size>_<estimate with a decimal comma>_<quality>_<speed>x.<extension>".
std::string BatchFileName(const std::string& baseWithoutExtension, const BatchOperation& operation,
                          const std::string& estimatedFileSize, const std::string& extension);

bool BatchEncodingAllowed();

// The report script's text.
extern const char kSizeReportScript[];

// Writes the script to dumpFileSizes.py in the user's own temporary folder and runs
// python3 from the search path on the files "<base>*.<extension>" (as arguments, no
// shell); its output goes to standard output. The interpreter's exit status, or -1
// when the script could not be written or run.
int RunSizeReport(const std::string& baseWithoutExtension, const std::string& extension);

} // namespace QorSoftware::Clipcast
