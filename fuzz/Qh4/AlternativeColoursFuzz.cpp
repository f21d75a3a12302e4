// The alternative thread colour file: any bytes load into a table or an empty one.
#include "Qh4/Drawing/AlternativeColourLookup.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/qor-altcolours-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    const ssize_t written = write(fd, data, size);
    close(fd);
    if (written == ssize_t(size)) {
        const std::string p(path);
        const QorSoftware::Qh4::Drawing::CAlternativeColourLookup lookup(std::wstring(p.begin(), p.end()));
        uint32_t colour = 0;
        bool glows = false;
        lookup.LookupInternal("1001", "Glow", colour, glows);
    }
    unlink(path);
    return 0;
}
