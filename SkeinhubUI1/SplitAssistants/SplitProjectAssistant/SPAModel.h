#pragma once
// The split project assistant's model: the design too large for one hooping, the hoop,
// the overlap and the split options; the hoopings across and down (the hoop turned when
// that needs fewer), the sections of the last split, the layout preview, and the overlap
// and hoop remembered between runs.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "StitchAlgorithms/Splitting/Cuts.h"
#include "StitchAlgorithms/Splitting/MultiHoops.h"
#include "StitchAlgorithms/Splitting/SplitWizard.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::SplitAssistants {

// The split options of a hand-made layout.
struct OtherParams {
    int m_alignment = 0;
    int m_compensation = 0;
    int m_connection = 0;
    int m_overlap = 200;
};

// The splitter's hand-over: its hoopings, its cuts and its options.
struct SplitProjectAdvancedSettings {
    StitchAlgorithms::Splitting::CMultiHoops m_multiHoops;
    StitchAlgorithms::Splitting::CCuts m_cuts;
    OtherParams m_otherParams;
    // The hoop the splitter laid out with, when it had one.
    std::shared_ptr<QORHoopIdentifier> m_hoopRef;
};

class SPAModel {
public:
    using SubDesign = std::shared_ptr<Qh4::IEmbSubDesign>;
    using SubDesigns = std::vector<SubDesign>;
    using Section = std::shared_ptr<StitchAlgorithms::SplitWizard::CDesignData>;
    using Sections = std::vector<Section>;
    using Image = QorPlatform::Graphics::Image;

    static constexpr const char* kOverlapKey = "SPAOvelap";
    static constexpr const char* kHoopDataKey = "SPAHoopData";
    static constexpr double kDefaultOverlap = 500;
    static constexpr uint32_t kAlignmentGrey = 0x808080;
    // Inset of the preview's bands at each side for the intelligent method.
    static constexpr int kIntelligentBandInset = 40;
    // The preview's longer side at most; larger layouts are drawn scaled down.
    static constexpr int kMaxPreviewSide = 4000;
    // The design's picture in the preview at most this on its longer side, drawn scaled up:
    // the preview is shown fitted to its view, and a full-size picture doubles its memory.
    static constexpr int kMaxPreviewDesignSide = 2000;
    // Layouts beyond this many hoopings are not split (a 40 x 40 layout is the largest).
    static constexpr uint64_t kMaxHoopings = 1600;
    enum SplitResult : unsigned { SplitDone = 0, SplitKept = 1, SplitFailed = 2 };

    // Either design may be empty; no hoop and overlap 0 take the remembered ones.
    SPAModel(SubDesign design, SubDesign decoration, std::shared_ptr<QORHoopIdentifier> hoop, double overlap);
    // Saves the overlap and the hoop.
    ~SPAModel();
    SPAModel(const SPAModel&) = delete;
    SPAModel& operator=(const SPAModel&) = delete;

    bool isMetric() const { return m_isMetric; }
    double realSize() const { return m_realSize; }
    double realSizeAsScale() const { return m_realSizeAsScale; }
    CommonTypes::RectI designRectangle() const { return m_designRectangle; }
    uint64_t hoopCountX() const { return m_hoopCountX; }
    uint64_t hoopCountY() const { return m_hoopCountY; }
    double minOverlapSize() const { return m_minOverlapSize; }
    double maxOverlapSize() const { return m_maxOverlapSize; }
    std::shared_ptr<QORHoopIdentifier> hoopId() const;
    double overlap() const { return m_overlap; }
    int method() const { return m_method; }
    int alignment() const { return m_alignment; }
    int compensation() const { return m_compensation; }
    int connection() const { return m_connection; }
    uint64_t splittedDesignCount() const { return m_splittedDesignCount; }
    const std::optional<SplitProjectAdvancedSettings>& advancedSettings() const { return m_advancedSettings; }
    const std::string& filename() const { return m_filename; }
    bool isTurnableHoop() const { return m_isTurnableHoop; }
    void setIsTurnableHoop(bool on) { m_isTurnableHoop = on; }
    const SubDesign& design() const { return m_design; }
    const SubDesign& decoration() const { return m_decoration; }

    // The last path component without its extension.
    void setFilename(const std::string& path);
    void setHoopId(const std::shared_ptr<QORHoopIdentifier>& hoop);
    void setOverlap(double overlap);
    void setMethod(int method);
    void setAlignment(int alignment);
    void setCompensation(int compensation);
    void setDivivirion(int connection);
    void setAdvancedSettings(const std::optional<SplitProjectAdvancedSettings>& settings);

    void calculateHoopsRequired();
    // SplitResult.
    unsigned splitDesign();
    unsigned splitDesignAdvanced();
    const std::vector<Section>& splittedDesigns() const { return m_splittedDesigns; }
    Section splittedDesignInfo(uint64_t index) const;
    // All sections for one file of a multi-position hoop.
    SubDesigns mergeTurnableDesigns() const;

    // The hoop size as integers (0 x 0 without a hoop).
    CommonTypes::SizeI hoopSizeI() const;
    StitchAlgorithms::Splitting::CMultiHoops multiHoops() const;
    CommonTypes::SizeI multiHoopSize() const;
    CommonTypes::RectI multiHoopRect() const;
    // The layout: overlap bands, blue frame and the design, one pixel per design unit
    // up to kMaxPreviewSide on the longer side, scaled down beyond. Null without a layout.
    std::shared_ptr<Image> designPreviewImage();
    // Pixels of the preview per design unit for the layout size.
    static double PreviewScale(CommonTypes::SizeI layout);
    const std::shared_ptr<Image>& designImage() const { return m_designImage; }
    bool hoopIsInNatural() const;

    std::shared_ptr<const Hoops::IDatabase> hoopDatabase();

    void registerUserDefaults(const std::shared_ptr<QORHoopIdentifier>& hoop, double overlap);
    void loadUserDefaults(const std::shared_ptr<QORHoopIdentifier>& hoop, double overlap);
    void saveUserDefaults();

private:
    void DiscardSections();
    Qh4::CEmbThread AlignmentThread() const;

    mutable std::recursive_mutex m_lock;
    SubDesign m_design;
    SubDesign m_decoration;
    std::vector<Section> m_splittedDesigns;
    std::shared_ptr<const Hoops::IDatabase> m_hoopDB;
    std::shared_ptr<Image> m_designImage;
    bool m_isMetric = true;
    bool m_isTurnableHoop = false;
    int m_method = 0;
    int m_alignment = 1;
    int m_compensation = 0;
    int m_connection = 0;
    double m_realSize = 260;
    double m_realSizeAsScale = 2.6;
    uint64_t m_hoopCountX = 0, m_hoopCountY = 0;
    double m_minOverlapSize = 90, m_maxOverlapSize = 100;
    std::shared_ptr<QORHoopIdentifier> m_hoopId;
    double m_overlap = 0;
    uint64_t m_splittedDesignCount = 0;
    std::string m_filename;
    CommonTypes::RectI m_designRectangle{};
    std::optional<SplitProjectAdvancedSettings> m_advancedSettings;
};

} // namespace QorSoftware::SplitAssistants
