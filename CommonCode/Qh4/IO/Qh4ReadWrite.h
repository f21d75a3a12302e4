#pragma once
// The container file: a header, the info chunk, optional hoop and background, the
// sub-designs chunk and optional splitting data. Works on records only; the design
// model is converted elsewhere. Results: 1 success, -1 bad magic, -2 short or
// forbidden data, -3 a mandatory chunk of another kind, -4 a writer refused its
// record, -5 development version differs.
#include "Qh4/IO/Qh4Stream.h"
#include "Qh4/IO/StreamArchiver.h"
#include "Qh4/IO/chunks/InfoRecords.h"
#include "Qh4/IO/chunks/SplittingRecords.h"
#include "Qh4/IO/chunks/SubDesignRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::libQh4 {

class Qh4ReadWrite {
public:
    static constexpr uint32_t kDevelopmentVersion = 174158669; // 0x0A61734D
    static const uint8_t kMagic[5];
    static const uint8_t kOriginator[16];

    Qh4ReadWrite();

    // The pointers that are null are skipped instead of read; records read are handed
    // over through them and stay with the caller whatever the result.
    int32_t Read(IStreamArchiver& ar, Info& info, SubDesigns& subDesigns, std::unique_ptr<Hoop>* hoop,
                 std::unique_ptr<Background>* background, std::unique_ptr<Splitting>* splitting);
    int32_t Read(IStream& stream, Info& info, SubDesigns& subDesigns, std::unique_ptr<Hoop>* hoop,
                 std::unique_ptr<Background>* background, std::unique_ptr<Splitting>* splitting);
    // Header and info chunk only; the development version is not checked.
    int32_t Read(IStream& stream, Info& info);

    int32_t Write(IStream& stream, const Info& info, const SubDesigns& subDesigns, const Hoop* hoop,
                  const Background* background, const Splitting* splitting);
    int32_t Write(IStream& stream, const Info& info, const SubDesigns& subDesigns)
    {
        return Write(stream, info, subDesigns, nullptr, nullptr, nullptr);
    }

    uint16_t Version = 1;
    uint16_t Subversion = 0;
    uint32_t DevelopmentVersion = kDevelopmentVersion;
    std::vector<uint8_t> Originator;
};

} // namespace QorSoftware::libQh4
