#pragma once
// Recognises design files of the PC software by where their designs and first
// colour blocks lie, and in such a file folds each block's first stitch into the
// block's offset and moves each design to where its first stitch was.
#include <memory>

#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/Qor3/SDF_IfcQOR3PCSoftwareFileFixer.h"

class SDF_QOR3PCSoftwareFileFixerActive : public SDF_IfcQOR3PCSoftwareFileFixer {
public:
    SDF_QOR3PCSoftwareFileFixerActive() = default;
    ~SDF_QOR3PCSoftwareFileFixerActive() override = default;

    void GetColourBlockTranslation(Coordinate_T<int>& translation) override;
    void GetDesignTranslation(Coordinate_T<int>& translation) override;
    bool IsActivated() const override;
    void ReportColourBlockOffset(const Coordinate_T<int> offset) override;
    void ReportColourBlockStitchData(SD_STITCH_DATA& data) override;
    void ReportDesignOffset(const Coordinate_T<int> offset) override;
    void ReportRootChildren(ifcVFile* file, std::uint16_t count) override;
    void Reset() override;
    // The next record as a normal design: its position plus its first block's offset.
    virtual bool peekAtOneSingleDesign(ifcVFile* file, Coordinate_T<int>& point);

private:
    enum State { Idle = 0, TwoDesigns = 1, LoneDesign = 2, FirstBlock = 3, Fixing = 4, LaterBlock = 5, NotFixed = 6 };
    Coordinate_T<int> firstVector(SD_STITCH_DATA& data);

    int m_tolerance = 50;
    Coordinate_T<int> m_blockOffset;
    Coordinate_T<int> m_blockTarget;
    const Coordinate_T<int>* m_reference = nullptr;
    Coordinate_T<int> m_designOffset;
    Coordinate_T<int> m_designTarget;
    int m_state = Idle;
    Coordinate_T<int> m_first;
    Coordinate_T<int> m_second;
    SDC_ChunkConverter m_converter;
};
