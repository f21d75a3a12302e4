#pragma once
// The page on which the background of the picture is made transparent: a flood fill of
// the area of similar colour round a click and three erasers dragged over the picture,
// every click or stroke one undo step, a reset to the unedited picture. The edited copy
// goes back to the model when the page is left.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include "Fundamentals/CommonTypes.h"

#include <memory>
#include <vector>

class QORZoomViewPercentageHelper;
namespace QorPlatform::Foundation {
class UndoManager;
}

// What the page needs of its model.
class QorRemoveBackgroundModelProtocol {
public:
    using Image = QorPlatform::Graphics::Image;
    using PointI = QorSoftware::CommonTypes::PointI;
    virtual ~QorRemoveBackgroundModelProtocol() = default;
    virtual std::shared_ptr<Image> removeBackgroundInput() = 0;
    // Nil before the page has been left once.
    virtual std::shared_ptr<Image> removeBackgroundOutput() = 0;
    virtual void setRemoveBackgroundOutput(std::shared_ptr<Image> image) = 0;
    // Squares of the size centred on the points (picture points, origin lower left)
    // made transparent.
    virtual void eraseBackground(Image& image, const std::vector<PointI>& points, QorPlatform::Foundation::Size size) = 0;
    // The picture replaces the whole content of the target.
    virtual void setRemoveBackgroundImage(Image& target, const std::shared_ptr<Image>& image) = 0;
};

// The erasing the models do: squares of the size (points) centred on the points (picture
// points, origin lower left), clipped to the picture, made transparent in its bitmap.
__attribute__((visibility("default"))) void QorClearSquaresInPicture(QorPlatform::Graphics::Image& image,
                                                                     const std::vector<QorSoftware::CommonTypes::PointI>& points,
                                                                     QorPlatform::Foundation::Size size);

class __attribute__((visibility("default"))) QorPageRemoveBackground : public QorAssistantPage, public QorViewPhotoProtocol {
    QOR_OBJECT(QorPageRemoveBackground, QorAssistantPage)
public:
    using Image = QorPlatform::Graphics::Image;
    enum Tool : int64_t { kNoTool = 0, kFloodFill = 1, kLargeEraser = 2, kMediumEraser = 3, kSmallEraser = 4 };
    // Each channel of the filled area lies within this percentage of 255 of the clicked pixel.
    static constexpr int kFloodFillTolerance = 5;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorPageRemoveBackground>& c);
    explicit QorPageRemoveBackground(std::shared_ptr<QorRemoveBackgroundModelProtocol> model);
    ~QorPageRemoveBackground() override;

    std::string title() const override;
    std::optional<std::string> helpID() const override { return "AssistantCommon_RemoveBackground"; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void activatePage() override;
    void deactivatePage() override;
    // Done on this page: the model has the edited picture before the caller reads it.
    bool finishAssistantPressed() override;

    void onUndoPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onResetPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The sender's tag names the tool.
    void onFunctionPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void selectTool(int64_t tag);

    bool qorResetCursorRects(QorViewPhoto& view) override;
    void qorMouseDown(QorViewPhoto& view, Point point) override;
    void qorMouseDragged(QorViewPhoto& view, Point point) override;
    void photoInputChanged() override;
    void setImage(const std::shared_ptr<Image>& image);

    // Points in the preview's document coordinates (origin lower left).
    void eraseOutputImageFromPoint(Point from, Point to);
    // The picture with the area round the point made transparent, at the picture's own
    // resolution; nil when it cannot be converted.
    std::shared_ptr<Image> floodFillFromPoint(Point point);

    bool isFloodFillSelected() const { return m_tools[0]; }
    bool isLargeEraserSelected() const { return m_tools[1]; }
    bool isMediumEraserSelected() const { return m_tools[2]; }
    bool isSamllEraserSelected() const { return m_tools[3]; }
    void setIsFloodFillSelected(bool on) { SetTool(0, on); }
    void setIsLargeEraserSelected(bool on) { SetTool(1, on); }
    void setIsMediumEraserSelected(bool on) { SetTool(2, on); }
    void setIsSamllEraserSelected(bool on) { SetTool(3, on); }
    bool canUndo() const { return m_canUndo; }
    int32_t eraserSize() const { return m_eraserSize; }
    const std::shared_ptr<Image>& outputImage() const { return m_outputImage; }
    std::shared_ptr<QorPlatform::Foundation::UndoManager> undoManager() const;

    std::weak_ptr<QorViewPhoto> ctrlPreview;
    std::weak_ptr<QORZoomViewPercentageHelper> ctrlZoomPercentage;

private:
    void SetTool(int index, bool on);
    int64_t SelectedTool() const;
    void UpdateCanUndo();
    void RegisterRestoreStep();
    void ShowFitted();
    QorPlatform::Foundation::Size DocumentSize() const;

    std::shared_ptr<QorRemoveBackgroundModelProtocol> m_model;
    std::shared_ptr<Image> m_outputImage;
    Point m_lastPoint{};
    int32_t m_eraserSize = 0;
    bool m_tools[4] = {false, false, false, false};
    bool m_canUndo = false;
    // Used when the page's view has none of its own.
    std::shared_ptr<QorPlatform::Foundation::UndoManager> m_ownUndoManager;
};
