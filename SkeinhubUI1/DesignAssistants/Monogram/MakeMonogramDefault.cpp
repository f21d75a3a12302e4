// Writes the system's monogram settings file (Default.emng): the assistant's built-in
// settings as a description, saved by the description's own writer. tools/make-monogram-default
// runs it.
#include "SkeinhubUI1/DesignAssistants/Monogram/MAModel.h"

#include "Fundamentals/TextConversions.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Default.emng>\n", argv[0]);
        return 2;
    }
    const auto envelopes = QorSoftware::Lettering::Monogramming::MakeEnvelopeData();
    auto description = MAModel::defaultDescription(*envelopes);
    const int result = description.Save(QorSoftware::ExpandUtf8(argv[1]));
    if (result != 0)
        std::fprintf(stderr, "%s: not written (error %d)\n", argv[1], result);
    return result == 0 ? 0 : 1;
}
