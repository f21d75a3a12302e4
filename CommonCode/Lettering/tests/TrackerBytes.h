#pragma once
// Writing and reading a tracker through the memory archivers.
#include "Fundamentals/BaseArchiver.h"
#include "Lettering/Trackers/LLBaseTracker.h"

#include <cstdint>
#include <vector>

namespace TrackerTest {

using Bytes = std::vector<uint8_t>;

inline Bytes Store(LetterLib::LLBaseTracker& tracker)
{
    QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> w;
    tracker.Serialize(w);
    return w.GetBytes();
}

inline bool Load(LetterLib::LLBaseTracker& tracker, const Bytes& bytes)
{
    QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver> r(bytes);
    return tracker.Serialize(r);
}

// The 36-byte head of a tracker of scale (1, 1) and bounds (0, 0, 100, 50).
inline const Bytes kBasePart = {
    '%', 'L', 'L', 'T', '%', '%', 'V', 'E', 'R', '%', // tag, version tag
    0x00, 0x00,                                       // version 0
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,   // scaleX, scaleY 1.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,   // left 0, top 0
    0x64, 0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00,   // right 100, bottom 50
};

} // namespace TrackerTest
