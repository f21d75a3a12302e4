#pragma once
// The sheet in which a motif and its size are chosen: a group, a category of it and a
// motif from a grid of thumbnails; width and height within the motif's limits, coupled
// by the proportion lock; the two flips; and the deletion of the user's own motifs.
// OK ends with 1, Cancel with 0; the caller then reads motifId, the size, the flips and
// selectedMotifDefaultRunLength.
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifGroups.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifItems.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifSizeLock.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class CollectionView;
class PopUpButton;
class ScrollView;
class Stepper;
class TextField;
class View;
} // namespace QorPlatform::AppKit

class MotifPickerWC : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(MotifPickerWC, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "MotifPicker";
    static constexpr int kDefaultMotifId = 575;
    static constexpr int kDefaultRunLength = 60; // 0.1 mm
    // The subview of the grid item whose size is the thumbnails' size.
    static constexpr int kThumbnailTag = 1000;
    static constexpr double kMinThumbnailWidth = 45, kMinThumbnailHeight = 24, kItemEdge = 75;
    // fillMotifsForCategory's answers.
    enum FillResult : int { kFilled = 0, kNoCategory = 1, kEmptyCategory = 2 };

    static void Describe(QorPlatform::Foundation::ClassBuilder<MotifPickerWC>& c);
    MotifPickerWC();
    ~MotifPickerWC() override;

    // The motif's CategoryID; -1 when it is unknown or there is no motif database.
    static int categoryForMotifId(int motifId);
    static std::string myMotifsGroupName() { return kMyMotifsGroupName; }
    static bool pointsForMotifID(int motifId, std::vector<QorSoftware::CommonTypes::PointI>& points,
                                 std::vector<int>& corners)
    {
        return MotifItem::pointsForMotifID(motifId, points, corners);
    }

    int motifId() const { return m_motifId; }
    void setMotifId(int motifId);
    // Millimetres; -1 for none.
    float motifWidth() const;
    void setMotifWidth(float mm);
    float motifHeight() const;
    void setMotifHeight(float mm);
    float motifWidthMin() const { return m_size.widthMin; }
    void setMotifWidthMin(float mm);
    float motifWidthMax() const { return m_size.widthMax; }
    void setMotifWidthMax(float mm);
    float motifHeightMin() const { return m_size.heightMin; }
    void setMotifHeightMin(float mm);
    float motifHeightMax() const { return m_size.heightMax; }
    void setMotifHeightMax(float mm);
    // ratio := height ÷ width (-1 for a width of 0.01 or less).
    void setWidthHeightPortionWithWidth(float width, float height);
    bool isProportionLocked() const { return m_size.locked; }
    void setIsProportionLocked(bool on);
    std::shared_ptr<QorPlatform::Graphics::Image> proportionLockImage() const;
    bool canChangeWidth() const { return m_size.widthMin < m_size.widthMax; }
    bool canChangeHeight() const { return m_size.heightMin < m_size.heightMax; }
    bool canDeleteMotif() const;

    bool isMetric() const { return m_isMetric; }
    void setIsMetric(bool on) { m_isMetric = on; }
    bool userCanEditWidthHeight() const { return m_userCanEdit; }
    void setUserCanEditWidthHeight(bool on);
    bool mirror() const { return m_mirror; }
    void setMirror(bool on) { QorPlatform::Foundation::SetObserved(*this, "mirror", m_mirror, on); }
    bool reverse() const { return m_reverse; }
    void setReverse(bool on) { QorPlatform::Foundation::SetObserved(*this, "reverse", m_reverse, on); }
    int selectedMotifDefaultRunLength() const { return m_defaultRunLength; }
    bool launchSheetForManageMyMotifs() const { return m_manage; }
    void setLaunchSheetForManageMyMotifs(bool on) { m_manage = on; }
    bool launchSheetForInsertMotif() const { return m_insert; }
    void setLaunchSheetForInsertMotif(bool on) { m_insert = on; }
    const std::string& sheetLabel() const { return m_sheetLabel; }
    void setSheetLabel(std::string label)
    {
        QorPlatform::Foundation::SetObserved(*this, "sheetLabel", m_sheetLabel, std::move(label));
    }
    // The selected group's range of category ids; nil before one is chosen.
    QorPlatform::Foundation::Value group() const;
    // Refills the categories.
    void setGroup(const QorPlatform::Foundation::Value& range);
    const std::string& category() const { return m_category; }
    // Refills the grid.
    void setCategory(const std::string& name);
    const std::vector<std::shared_ptr<MotifItem>>& collection() const { return m_collection; }
    const std::vector<std::shared_ptr<CategoryItem>>& categoryInfo() const { return m_categoryInfo; }

    int fillMotifsForCategory();

    void clickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickDeleteMotif(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void groupChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void categoryChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }

    std::shared_ptr<QorPlatform::AppKit::ArrayController> acMotifs, acCategoryInfo;
    std::weak_ptr<QorPlatform::AppKit::CollectionView> collectionView;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> puGroup, puCategory;
    std::weak_ptr<QorPlatform::AppKit::ScrollView> cvScrollView;
    std::weak_ptr<QorPlatform::AppKit::TextField> motifWidthTF, motifHeightTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> motifWidthST, motifHeightST;
    std::weak_ptr<QorPlatform::AppKit::Button> deleteButton, proportionLockButton;
    // Held: nothing in the window holds the prototype.
    std::shared_ptr<QorPlatform::AppKit::View> collectionViewProto;

private:
    void fillGroupControl();
    void readMotifCategoryData();
    void fillCategoryControlForGroup();
    void selectBestGroup();
    void selectBestGroupByIndex(long index);
    void selectionChanged();
    void initMmControls();
    void readDefaultRunLength();
    void setSizeCoupled(float mm, bool isWidth);
    void EndWith(long code);

    int m_motifId = kDefaultMotifId;
    int m_defaultRunLength = kDefaultRunLength;
    mutable std::recursive_mutex m_sizeLock;
    MotifSizeLock m_size;
    bool m_isMetric = false, m_userCanEdit = false, m_mirror = false, m_reverse = false;
    bool m_manage = false, m_insert = false;
    std::string m_sheetLabel, m_category;
    std::optional<MotifGroup> m_group;
    std::vector<MotifGroup> m_groups;
    std::vector<std::shared_ptr<MotifItem>> m_collection;
    std::vector<std::shared_ptr<CategoryItem>> m_categoryInfo;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    QorPlatform::Foundation::ObservationToken m_selectionObserver;
    bool m_inSelectionChange = false;
};

// The layout of the motif picker, registered with the library once.
void RegisterMotifPickerLayouts();
