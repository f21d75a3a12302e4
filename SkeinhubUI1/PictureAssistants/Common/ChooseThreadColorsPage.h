#pragma once
// What the photo-stitch and quick-create thread colour pages share: the screen (the
// prepared picture, the picture in thread colours, the manufacturer pop-up, the number
// of colours with Apply and Reset, the thread table and its buttons), colour picking in
// the picture, the thread selector sheet of the edit button and the forward button
// that needs at least one colour.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include "Fundamentals/Optional.h"
#include "Platform/Foundation/IndexSet.h"
#include "Qh4Values/EmbThread.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Manufacturer;
class ThreadCollections;
namespace QorPlatform::AppKit {
class ArrayController;
class PopUpButton;
class TableView;
class Window;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) ChooseThreadColorsPage : public QorAssistantPage,
                                                                       public QorViewPhotoProtocol {
    QOR_OBJECT(ChooseThreadColorsPage, QorAssistantPage)
public:
    using Image = QorPlatform::Graphics::Image;
    using Color = QorPlatform::Graphics::Color;
    using IndexSet = QorPlatform::Foundation::IndexSet;
    using CEmbThread = QorSoftware::Qh4::CEmbThread;
    using ManufacturerList = std::vector<std::shared_ptr<Manufacturer>>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<ChooseThreadColorsPage>& c);
    ChooseThreadColorsPage();
    ~ChooseThreadColorsPage() override;

    // Each page's layout has the page's key as its name.
    std::string nibName() const override { return key(); }
    std::string title() const override;
    // The manufacturers, then both previews linked for zooming.
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void deactivatePage() override;

    const ManufacturerList& manufacturers() const { return m_manufacturers; }
    int64_t colorCount() const { return m_colorCount; }
    void setColorCount(int64_t count);
    // The thread table's selection.
    IndexSet selectedThreadIndex() const;
    void setSelectedThreadIndex(const IndexSet& indexes);
    const std::shared_ptr<QorPlatform::AppKit::ArrayController>& threadsAC() const { return m_threadsAC; }

    // Toggles colour picking in the prepared picture.
    void onPickColorPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    bool isPickingColor() const;

    std::shared_ptr<QorViewPhoto> sourcePreview() const { return ctrlSourcePreview.lock(); }
    std::shared_ptr<QorViewPhoto> outputPreview() const { return ctrlOutputPreview.lock(); }
    // The thread selector while its sheet is shown.
    std::shared_ptr<ThreadSelectorViewController> threadSelector() const { return m_threadSheet.selector(); }

    std::weak_ptr<QorViewPhoto> ctrlSourcePreview;
    std::weak_ptr<QorViewPhoto> ctrlOutputPreview;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> ctrlManufacturer;
    std::weak_ptr<QorPlatform::AppKit::TableView> threadTableView;

protected:
    virtual const char* zoomBuddyIdentifier() const = 0;
    // The name of the manufacturer the pop-up shows.
    virtual std::string currentManufacturerName() const = 0;
    // The pop-up's choice, handed to the model before the page's action runs.
    virtual void takeManufacturer(const std::shared_ptr<Manufacturer>& manufacturer) = 0;
    virtual bool isMetric() const { return true; }

    // The pop-up's selected manufacturer to the model; call first in the pop-up's action.
    void TakeManufacturerFromPopUp();
    // Shows the model's manufacturer in the pop-up.
    void SelectCurrentManufacturer();
    // The table's rows, the selection kept where it still fits.
    void SetRows(QorPlatform::Foundation::ValueArray rows, const IndexSet& selection);
    void EnableForward(bool enable);
    // The picture fitted (or at real size), or at the zoom the preview shows.
    static void ShowPicture(const std::shared_ptr<QorViewPhoto>& view, const std::shared_ptr<Image>& picture,
                            bool keepZoom);
    // Ends the editing of the page's fields; false when a field refuses.
    bool EndEditing();
    // The selector as a sheet on the page's window, starting from the thread; OK with a
    // chosen thread hands it over. False when no sheet could be shown.
    bool RunThreadSelector(const QorSoftware::optional<CEmbThread>& initial,
                           std::function<void(const CEmbThread&)> chosen);
    // The page's window, for its sheets; null when the page is not shown.
    std::shared_ptr<QorPlatform::AppKit::Window> pageWindow() const;
    // Picking stops.
    void StopPicking();

    std::shared_ptr<ThreadCollections> m_threadCollections;

private:
    ManufacturerList m_manufacturers;
    int64_t m_colorCount = 1;
    std::shared_ptr<QorPlatform::AppKit::ArrayController> m_threadsAC;
    ThreadSelectorSheet m_threadSheet;
};

// The screen of both pages; the quick-create one has the extra controls.
void RegisterChooseThreadColorsLayout(const char* name, bool quickCreate);
