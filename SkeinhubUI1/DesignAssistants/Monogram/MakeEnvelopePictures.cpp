// Writes the envelope gallery's pictures, one per envelope of the built-in catalogue, into
// a folder. tools/make-envelope-pictures runs it.
#include "SkeinhubUI1/DesignAssistants/Monogram/MAEnvelopePictures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const auto catalogue = QorSoftware::Lettering::Monogramming::MakeEnvelopeData();
    const int written = MAEnvelopePictures::WriteAll(*catalogue, argv[1]);
    if (written < 0) {
        std::fprintf(stderr, "%s: the pictures were not written\n", argv[1]);
        return 1;
    }
    std::printf("%d envelope pictures in %s\n", written, argv[1]);
    return 0;
}
