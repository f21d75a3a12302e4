#pragma once
// The state of a print job: the continue flag (something was printed on the current
// page), the current and last page (from 1) and the area being drawn into.
#include "PrintManager/PrintTypes.h"

namespace QorSoftware::PrintManager {

class CPrintInfo {
public:
    virtual ~CPrintInfo() = default;
    virtual bool GetContinuePrinting() const = 0;
    virtual void SetContinuePrinting(bool on) = 0;
    virtual int GetCurrentPage() const = 0;
    virtual void SetCurrentPage(int page) = 0;
    virtual int GetToPage() const = 0;
    virtual void SetToPage(int page) = 0;
    virtual int GetMaxPage() const = 0;
    virtual void SetMaxPage(int page) = 0;
    virtual RectI GetUseablePrintingArea() const = 0;
    virtual void SetUseablePrintingArea(RectI area) = 0;
};

} // namespace QorSoftware::PrintManager
