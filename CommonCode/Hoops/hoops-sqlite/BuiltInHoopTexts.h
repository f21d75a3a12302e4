#pragma once
// Hoop data compiled into the library (written by tools/make-hoop-data): the store's
// fallback documents and square outline, and the documents of the test catalogue.
namespace QorSoftware::Hoops::BuiltIn {

extern const char* const kFallback_hoops;
extern const char* const kFallback_manufacturers;
extern const char* const kFallback_machines;
extern const char* const kFallback_graphics;
extern const char* const kFallback_version;
extern const char* const kFallbackOutlineName;
extern const char* const kFallbackOutline;

extern const char* const kTest_hoops;
extern const char* const kTest_manufacturers;
extern const char* const kTest_machines;
extern const char* const kTest_graphics;

} // namespace QorSoftware::Hoops::BuiltIn
