#pragma once
// The envelope a lettering's text is fitted into, as the user chose it: a kind, and a
// block-tracker preset that, when used, makes it a block envelope whatever the kind.
#include <cstdint>

namespace LetterLib {

struct EnvelopeValue {
    // 0 to 22.
    uint32_t kind = 22;
    bool blockStyleFlag = true;
    // An EBlockTrackerStyle preset, 0 to 28.
    int32_t blockStyle = 0;

    friend bool operator==(const EnvelopeValue&, const EnvelopeValue&) = default;
};

} // namespace LetterLib
