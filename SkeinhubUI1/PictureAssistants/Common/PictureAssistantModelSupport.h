#pragma once
// What the picture assistants' models share: the sides of the design-size box, the
// pictures folder and thread chart they remember, and the picture helper's properties
// they announce again as their own.
#include "Platform/Foundation/Object.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QorPictureModel;
class ImageToDesignHelper;

namespace PictureAssistantModel {

inline constexpr double kMinimumSide = 10, kMaximumSide = 1000;

// Millimetres brought into the box; NaN is the smallest side.
double ClampSide(double millimetres);

// The remembered folder becomes the picture model's, else "~/Skeinhub/" (made when
// missing); a remembered chart name is chosen on the helper, an unknown one changes nothing.
void LoadDefaults(QorPictureModel& pictures, ImageToDesignHelper& helper, const char* folderKey,
                  const char* manufacturerKey);
void SaveDefaults(const QorPictureModel& pictures, const ImageToDesignHelper& helper, const char* folderKey,
                  const char* manufacturerKey);

// Each (helper key, model key): a change of the helper's key is announced as a change of
// the model's. The model keeps the tokens and must outlive neither the helper nor them.
std::vector<QorPlatform::Foundation::ObservationToken>
MirrorProperties(QorPlatform::Foundation::Object& model, const std::shared_ptr<QorPlatform::Foundation::Object>& helper,
                 const std::vector<std::pair<std::string, std::string>>& keys);

} // namespace PictureAssistantModel
