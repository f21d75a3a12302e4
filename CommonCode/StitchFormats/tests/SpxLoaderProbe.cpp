// A program of its own for the loader tests: it asks for an embedded pattern twice and
// says, for each call, the answer, whether the outputs were left alone, and whether the
// stitch-pattern library is loaded. Given a path, it copies that library beside itself
// between the calls, so a second search would find it.
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/Vp3/SpxLibrary.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <link.h>
#include <string>
#include <unistd.h>

namespace {

bool SeamioLoaded()
{
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const char* name = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
            if (name && std::strcmp(name + 1, "libSeamio.so") == 0)
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

void Ask()
{
    const std::uint8_t nothing[1] = {0};
    QorSoftware::Archivers::BufferStreamRO stream(nothing, 0);
    const Seamio_Stream record = QorSoftware::MakeSeamioStream(stream);
    Seamio_PointI sentinel{};
    Seamio_PointI* points = &sentinel;
    int count = 12345;
    const int result = QorSoftware::SpxLibrary::LoadSpxInVp3(&record, &points, &count);
    QorSoftware::SpxLibrary::QorSpxDeletePoints(nullptr);
    std::printf("%d %s %s\n", result, points == &sentinel && count == 12345 ? "untouched" : "written",
                SeamioLoaded() ? "loaded" : "absent");
}

} // namespace

int main(int argc, char** argv)
{
    Ask();
    if (argc > 1) {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) {
            self[n] = 0;
            const auto beside = std::filesystem::path(self).parent_path() / "libSeamio.so";
            std::error_code ec;
            std::filesystem::copy_file(argv[1], beside, std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
    Ask();
    return 0;
}
