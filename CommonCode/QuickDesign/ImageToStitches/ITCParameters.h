#pragma once
// The parameter record of one automatic digitizing run and its stored "ITCP" form.
// Lengths are in 0.1 mm unless said otherwise.
#include "CanFileManager/CopyableSArea.h"
#include "CanFileManager/LineObjects.h"
#include "Qh4/IO/BaseArchiver.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>

namespace QorSoftware {

class CITCParameters {
public:
    // The appliqué settings of the quick kinds; the record is owned, never shared.
    class Applique_t {
    public:
        struct Record {
            bool enabled = true;
            StitchParameters::CopyableSArea prototype;
        };

        Applique_t() : m_record(std::make_unique<Record>()) {}
        Applique_t(const Applique_t& other) : Applique_t() { *this = other; }
        Applique_t& operator=(const Applique_t& other)
        {
            m_record->enabled = other.m_record->enabled;
            m_record->prototype = other.m_record->prototype;
            return *this;
        }
        // A new record holding these settings replaces the old one.
        void Replace(bool enabled, const StitchParameters::CopyableSArea& prototype)
        {
            auto record = std::make_unique<Record>();
            record->enabled = enabled;
            record->prototype = prototype;
            m_record = std::move(record);
        }

        bool& enabled() { return m_record->enabled; }
        bool enabled() const { return m_record->enabled; }
        StitchParameters::CopyableSArea& prototype() { return m_record->prototype; }
        const StitchParameters::CopyableSArea& prototype() const { return m_record->prototype; }

    private:
        std::unique_ptr<Record> m_record;
    };

    // The stored record: 127 bytes, version 103.
    static constexpr uint32_t kVersion = 103;
    static constexpr uint64_t kRecordBytes = 127;

    CITCParameters() = default;

    // Every field but applique and underlayColour back to its default.
    static void SetITCDefaults(CITCParameters& p);

    // Writes when storing. Reading refuses (false, the record unchanged) a record that
    // does not start with the "ITCP" mark or ends early; the version is not checked.
    bool Serialize(CBaseArchiver& ar);

    optional<uint32_t> designWidth;
    optional<uint32_t> designHeight{1000u};
    bool sizeByWidth = false;
    bool resizeOutput = true;
    double mmPerPixel = 1.0;
    uint32_t fillUnderlay = 0;
    int32_t satinCompensation = 0;
    int32_t satinDensity = 5;
    int32_t satinWidth = 40;
    int32_t satinUnderlay = 0;
    bool zigZagUnderlay = true;
    bool edgeWalkUnderlay = true;
    int32_t fillCompensation = 0;
    int32_t fillPattern = 3;
    int32_t fillDensity = 2;
    int32_t underlayDensity = 40;
    int32_t underlayMode = 2;
    uint8_t curvePrecision = 2;
    int32_t runLength = 20;
    int32_t borderRunLength = 15;
    ShapeListObjects::MotifParameters::MotifLineParams motifLine;
    Applique_t applique;
    optional<uint32_t> underlayColour;
    int32_t satinFillBias = 80;
    uint32_t quickType = 0; // 0 automatic, 1 trace, 2 border, 3 quick run
};

} // namespace QorSoftware
