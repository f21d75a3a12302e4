// Any path: every component parses, and the native drive's host path never leaves
// the drive's folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Seamio/Services/UrlParse.h"
#include "Seamio/Services/VFileBroker.h"
#include "Seamio/Services/VFile_MacOS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The native device prints two diagnostic lines to standard output per path; the
    // fuzzer reports on standard error, so nothing of its own is lost.
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    // Paths are C strings: the text ends at the first zero.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    for (int component = -1; component <= 8; ++component) {
        UrlParse parse(text.c_str());
        parse.Parse(component);
    }
    UrlParse parse(text.c_str());
    parse.getFilenameWithExtension();
    parse.getDirectory();
    VFileBroker::GetDriveLetter(text.c_str());

    static const std::string home = "/nonexistent/seamio-fuzz-home";
    VFile_MacOS_FileDevice::SetHomeFolder(home.c_str());
    UrlParse mount("MacOS:/x");
    VFile_MacOS_FileDevice device('X', mount);
    OMString devicePath = UrlParse(text.c_str()).getPath();
    for (int folderOnly = 0; folderOnly <= 1; ++folderOnly) {
        OMString host;
        if (!device.Generate_MacOS_Path(devicePath, host, folderOnly)) continue;
        const std::string& out = host.str();
        if (out.compare(0, home.size() + 1, home + "/") != 0) std::abort();
        // No element of the result climbs: ".." only ever appears inside a longer name.
        std::size_t at = 0;
        while ((at = out.find("/..", at)) != std::string::npos) {
            std::size_t end = at + 3;
            if (end == out.size() || out[end] == '/') std::abort();
            ++at;
        }
    }
    VFile_MacOS_FileDevice::TearDown();
    return 0;
}
