#include "Qh4/Emb/EmbSubDesignAdapterView.h"

#include <string>

namespace QorSoftware::Qh4 {

void EmbSubDesignAdapterView::NotImplemented(const char* operation)
{
    throw std::runtime_error(std::string("Not implemented - ") + operation);
}

} // namespace QorSoftware::Qh4
