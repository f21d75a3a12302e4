#pragma once
// The display object of one thread colour in the assistant's thread table: a swatch of
// the picture colour, a satin image of the thread and a title. Observers register
// change callbacks, told before ("will") and after ("did") a key's value changes.
#include "Graphics/PlatformImageBridge.h"
#include "QuickDesign/UILogic/ThreadCollection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::QuickDesign {

class QorQCAThreadColour {
public:
    enum class EChange { Will, Did };
    using ChangeCallback = std::function<void(EChange, const std::string& key)>;
    using ImagePtr = std::shared_ptr<Graphics::NSImage>;
    static constexpr double kDefaultThreadImageWidth = 100.0;
    static constexpr double kDefaultThreadImageHeight = 20.0;
    static constexpr uint32_t kSwatchSide = 20;

    void AddChangeCallback(ChangeCallback callback) { m_callbacks.push_back(std::move(callback)); }

    void setThreadColour(std::shared_ptr<const ThreadColour> colour);
    std::shared_ptr<const ThreadColour> threadColour() const { return _threadColour; }
    void setThreadImageSize(QorPlatform::Graphics::SizeF size);
    QorPlatform::Graphics::SizeF threadImageSize() const { return _threadImageSize; }

    Graphics::NSColor originalColor() const;
    ImagePtr originalColorImage();
    ImagePtr threadImage();
    std::string title() const;

private:
    void Notify(EChange change, const std::vector<std::string>& keys) const;

    std::optional<std::pair<ThreadColour::Color, ImagePtr>> m_originalColorCache;
    ImagePtr m_threadImageCache;
    std::shared_ptr<const ThreadColour> _threadColour;
    QorPlatform::Graphics::SizeF _threadImageSize{kDefaultThreadImageWidth, kDefaultThreadImageHeight};
    std::vector<ChangeCallback> m_callbacks;
};

} // namespace QorSoftware::QuickDesign
