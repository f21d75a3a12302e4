/*
 * Keeps design sides within their limits, carries the pictures folder and thread chart between the
 * models and the user defaults, and passes on the helper's property changes as the model's own.
 * Loading and saving take the same two keys, so a caller must give both functions the same pair to
 * get its values back. Without a shared application nothing is saved, and loading falls back as if
 * nothing were remembered.
 */
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantModelSupport.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Assistants/ImageToDesign/ImageToDesignHelper.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace QorPlatform;

namespace PictureAssistantModel {

namespace {

// Null when there is no shared application, so both callers test the pointer before using it.
Foundation::UserDefaults* Defaults()
{
    auto app = AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

} // namespace

double ClampSide(double millimetres)
{
    // NaN and the infinities go to a limit rather than into the helpers' integer sizes.
    if (std::isnan(millimetres))
        return kMinimumSide;
    // Comparisons with NaN are false, so clamp alone would return NaN; the test above catches it
    // first. Here 5 becomes 10, 1500 becomes 1000 and 250 stays as it is.
    return std::clamp(millimetres, kMinimumSide, kMaximumSide);
}

void LoadDefaults(QorPictureModel& pictures, ImageToDesignHelper& helper, const char* folderKey,
                  const char* manufacturerKey)
{
    auto* defaults = Defaults();
    const std::string folder = defaults ? defaults->StringForKey(folderKey) : std::string();
    if (!folder.empty()) {
        pictures.setDefaultPath(folder);
    } else if (const char* home = std::getenv("HOME")) {
        // With HOME set to /home/user this gives /home/user/Skeinhub/. When HOME is unset too, the
        // picture model keeps the path it has.
        const std::string path = std::string(home) + "/Skeinhub/";
        CreateFolderIfNotExist(path, false);
        pictures.setDefaultPath(path);
    }
    // An unknown name leaves the helper's own chart.
    const std::string manufacturer = defaults ? defaults->StringForKey(manufacturerKey) : std::string();
    if (!manufacturer.empty())
        helper.setDefaultManufacturerByName(manufacturer);
}

void SaveDefaults(const QorPictureModel& pictures, const ImageToDesignHelper& helper, const char* folderKey,
                  const char* manufacturerKey)
{
    auto* defaults = Defaults();
    if (!defaults)
        return;
    // The folder is written even when it is empty, which loading treats as not remembered. The
    // chart is written only when the helper has one, so otherwise the name stored earlier stays.
    defaults->SetObject(folderKey, Foundation::Value(pictures.defaultPath()));
    if (const auto& manufacturer = helper.defaultManufacturer())
        defaults->SetObject(manufacturerKey, Foundation::Value(manufacturer->description()));
}

std::vector<Foundation::ObservationToken> MirrorProperties(Foundation::Object& model,
                                                           const std::shared_ptr<Foundation::Object>& helper,
                                                           const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::vector<Foundation::ObservationToken> tokens;
    // The callbacks hold the model as a plain pointer, so the observations must end before the
    // model is destroyed.
    Foundation::Object* self = &model;
    for (const auto& [helperKey, modelKey] : keys) {
        // The callback runs after this function has returned, so it needs its own copy of the key.
        // The named copy is there because lambdas cannot capture structured bindings before C++20.
        const std::string key = modelKey;
        // The prior option makes one change call back twice: the call before it becomes WillChange
        // and the call after it DidChange. Without it the model would announce a DidChange with no
        // WillChange to match.
        tokens.push_back(Foundation::Observe(helper, helperKey, Foundation::kObserveNew | Foundation::kObservePrior,
                                             [self, key](const Foundation::ObservedChange& change) {
                                                 if (change.isPrior)
                                                     self->WillChangeValueForKey(key);
                                                 else
                                                     self->DidChangeValueForKey(key);
                                             }));
    }
    return tokens;
}

} // namespace PictureAssistantModel
