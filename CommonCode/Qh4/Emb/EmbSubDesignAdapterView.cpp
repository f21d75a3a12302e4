/*
 * Raises the error with which a view refuses an operation; a null name becomes an empty string,
 * since std::string cannot append null.
 */
#include "Qh4/Emb/EmbSubDesignAdapterView.h"

#include <string>

namespace QorSoftware::Qh4 {

EmbSubDesignAdapterView::NotImplemented::NotImplemented(const char* operation)
    : std::runtime_error(std::string("Not implemented - ") + (operation ? operation : ""))
{
}

void EmbSubDesignAdapterView::NotImplementedFn(const char* operation) { throw NotImplemented(operation); }

} // namespace QorSoftware::Qh4
