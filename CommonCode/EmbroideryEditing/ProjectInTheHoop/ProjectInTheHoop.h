#pragma once
// The project-in-the-hoop catalogue: ready-made sewing projects installed as
// "projectInTheHoop" resource items, grouped into categories and styles; a style's
// design can be scaled to the product dimensions the user enters.
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing::ProjectInTheHoop {

struct Dimensions {
    // Millimetres.
    float width = 0.0f;
    float height = 0.0f;
    float thickness = 0.0f;
};

struct Category {
    std::string categoryId;
    std::string categoryName;
    uint32_t order = 0;
    std::wstring categoryImage;
};

struct Style {
    struct SubStyle {
        std::string variationId;
        std::string variation1;
        std::string variation2;
        std::shared_ptr<Style> style;
    };

    std::string styleId;
    std::string styleName;
    std::string uuid;
    std::string categoryId;
    // 1 phone case, 2 book cover, 0 other.
    int32_t kind = 0;
    std::wstring styleImage;
    std::wstring designPath;
    std::wstring instructionsPdf;
    QorSoftware::optional<Dimensions> dimensions;
    std::string variationId;
    std::string variation1;
    std::string variation2;
    std::vector<SubStyle> subStyles;
};

using LanguageCode = QorSoftware::optional<std::string>;

class IProjectInTheHoopController {
public:
    virtual ~IProjectInTheHoopController() = default;
    // One category per distinct id and localized name; an absent language means "en".
    virtual std::vector<Category> GetCategories(const LanguageCode& language) const = 0;
    // The complete styles of the category, by name.
    virtual std::vector<Style> GetStylesForCategory(const std::string& categoryId,
                                                    const LanguageCode& language) const = 0;
    // The same with the variations of one style folded into its sub-styles.
    virtual std::vector<Style> GetStylesWithSubStyleFilteringForCategory(const std::string& categoryId,
                                                                         const LanguageCode& language) const = 0;
    // The style's design as Qh4 bytes, scaled to the dimensions for phone cases and
    // book covers; empty when it cannot be opened or saved.
    virtual QorSoftware::optional<std::vector<uint8_t>> GetQh4ResultBytes(
        const Style& style, const QorSoftware::optional<Dimensions>& dimensions) const = 0;
};

// Reads the catalogue folder of the settings provider once. Documents come from the
// factory given, else from the installed windowless-document factory.
std::unique_ptr<IProjectInTheHoopController> MakeProjectInTheHoopController(WindowlessDocumentFactory documents = {});

} // namespace QorSoftware::EmbroideryEditing::ProjectInTheHoop
