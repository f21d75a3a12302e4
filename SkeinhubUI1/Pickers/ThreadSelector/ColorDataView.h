#pragma once
// An image view of one thread: a small design sewn in the thread when there is room for
// it, else a flat thread picture with the icon of the thread's effect beside it.
#include "Platform/AppKit/Indicators.h"
#include "Platform/Foundation/Object.h"
#include "Qh4Values/EmbThread.h"

#include <memory>
#include <string>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

// The sample design is shown only in a cell wider and taller than this (points).
inline constexpr double kColorDataViewDesignMinSide = 50;
// Points between the thread picture and the icon of a flat picture.
inline constexpr double kColorDataViewIconGap = 5;
inline constexpr const char* kThreadPreviewDesignResource = "ThreadPreviewDesign";

// Where the parts of a flat W x H picture go (points, origin bottom left): the thread
// picture at the left, the icon fitted into W x H at the bottom edge to its right.
struct ColorDataFlatLayout {
    QorPlatform::Foundation::Rect thread, icon;
};
ColorDataFlatLayout ColorDataFlatLayoutFor(double width, double height, double iconWidth, double iconHeight);

// The sample design read from bytes of a VP3 file; null for bytes that hold none.
std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> ThreadPreviewDesignFromBytes(const uint8_t* bytes, std::size_t size);

class QorColorDataView : public QorPlatform::AppKit::ImageView {
    QOR_OBJECT(QorColorDataView, QorPlatform::AppKit::ImageView)
public:
    using CEmbThread = QorSoftware::Qh4::CEmbThread;
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorColorDataView>& c);
    explicit QorColorDataView(QorPlatform::Foundation::Rect frame = {});
    ~QorColorDataView() override;

    CEmbThread embThread() const { return m_thread; }
    // Stores the thread and composes the picture at once.
    void setEmbThread(CEmbThread thread);
    // "value" to a key path holding an NSQorEmbThread: shown now and whenever it changes;
    // any other value makes the binding do nothing. Other names bind as usual.
    void bind(const std::string& binding, const std::shared_ptr<QorPlatform::Foundation::Object>& object,
              const std::string& keyPath);
    void unbindValue();
    // The sample design, read from the library's folder on first need; null when it
    // cannot be read (tried again next time).
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> getPreviewDesign();
    // Whether the last picture was the sewn sample design.
    bool showsPreviewDesign() const { return m_showsDesign; }

private:
    void refreshColorImageForObject(const std::shared_ptr<QorPlatform::Foundation::Object>& object);

    CEmbThread m_thread;
    std::shared_ptr<QorPlatform::Foundation::Object> m_boundObject;
    std::string m_boundKeyPath;
    QorPlatform::Foundation::ObservationToken m_observation;
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> m_design;
    bool m_showsDesign = false;
};
