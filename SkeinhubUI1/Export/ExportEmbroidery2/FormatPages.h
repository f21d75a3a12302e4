#pragma once
// The format pages of the formats without a hoop choice of their own: the simple
// formats (a note on what the format cannot keep) and the Qh4/VP3 containers, which
// record the hoop.
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"

class QorExpEmb2_OtherExt : public ExportEmbViewsBase {
    QOR_OBJECT(QorExpEmb2_OtherExt, ExportEmbViewsBase)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorExpEmb2_OtherExt>& c);
    QorExpEmb2_OtherExt() : ExportEmbViewsBase(kQorExpEmb2OtherExtLayout) {}
    void ViewDidLoad() override;
    void activateView() override;
    void rotateToFitNaturalHoopPosition(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void flipDesignForFeltingDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) override;
    // Always written combined: remove overlap does not wait for the combine option.
    void bumpRemoveOverlapAvailability();
};

class QorExpEmb2_VP3_4 : public ExportEmbViewsBase {
    QOR_OBJECT(QorExpEmb2_VP3_4, ExportEmbViewsBase)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorExpEmb2_VP3_4>& c);
    QorExpEmb2_VP3_4() : ExportEmbViewsBase(kQorExpEmb2VP3_4Layout) {}
    bool IsSimpleFormatPage() const override { return false; }
    void ViewDidLoad() override;
    void activateView() override;
    void rotateToFitNaturalHoopPosition(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void flipDesignForFeltingDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) override;
    void combineStateChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void bumpRemoveOverlapAvailability();
    // Mode 0: only a catalogue hoop of one of the splitting types enables the sheet.
    void updateSplittingAvailability();
};

// The hoop types of the maker's hoops whose designs may be split.
inline constexpr const char* kQorSplittingHoopTypes[2] = {"Multipart", "Turnable"};

namespace QorSoftware::ExportEmbroideryOSX {
void PrepareSettingsForFormat_VP3_4(const ExportEmbroidery2Settings& options, Export::Settings& settings);
// The pages of this file and their hoop preparation into the dialog's tables; later
// calls do nothing.
void RegisterOtherHoopFormatPages();
} // namespace QorSoftware::ExportEmbroideryOSX
