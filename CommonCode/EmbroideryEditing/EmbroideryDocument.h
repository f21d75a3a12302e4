#pragma once
// The embroidery document without a window, as engine code that opens, changes and
// saves a design uses it. The document core of the embroidery editor implements it
// and installs a factory for windowless documents.
#include "EmbroideryEditing/DesignElements.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CEmbroideryDocument {
public:
    // Both indicators clear: the design was loaded.
    struct LoadResult {
        bool loadFailed = false;
        bool formatProblem = false;
        bool ok() const { return !loadFailed && !formatProblem; }
    };

    virtual ~CEmbroideryDocument() = default;
    virtual LoadResult Open(const std::wstring& path, bool& flag) = 0;
    // May be empty.
    virtual std::shared_ptr<CDesignElementList> GetDesignList() = 0;
    // 0 when the document was written into the bytes as a Qh4 container.
    virtual int32_t Save(std::vector<uint8_t>& bytes) = 0;
};

// Makes a document with no selection and no view.
using WindowlessDocumentFactory = std::function<std::unique_ptr<CEmbroideryDocument>()>;

// The document core installs its factory here; empty until then.
void SetWindowlessDocumentFactory(WindowlessDocumentFactory factory);
WindowlessDocumentFactory GetWindowlessDocumentFactory();

} // namespace QorSoftware::EmbroideryEditing
