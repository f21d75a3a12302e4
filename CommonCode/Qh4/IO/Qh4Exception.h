#pragma once
// The container library's one exception: a signed 32-bit code. -1 bad magic, -2
// data ended early or held a forbidden value, -3 a mandatory chunk of another kind
// where an expected chunk should be, -4 a record's writer refused its record, -5
// development version differs, -6 file not opened.
#include <cstdint>

namespace QorSoftware::libQh4 {

struct Qh4Exception {
    int32_t code = 0;
};

} // namespace QorSoftware::libQh4
