#pragma once
// What a program hands the property views and gets back: the option flags, the box that
// holds a view for its caller, the delegate that converts objects, and the library's
// plain entry points (make, write back, finish and free a view; name object types; the
// object menu of a shape list).
#include "SkeinhubUI1/ObjectViews/Base/CanObjViewsTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
class MyObject;
} // namespace ShapeListObjects

namespace QorPlatform::AppKit {
class Menu;
class ViewController;
} // namespace QorPlatform::AppKit

// Made by MakeFromCanObject for its caller, who frees it with FreeCanObjViewsData.
struct CanObjViewsData;

#define QOR_CANOBJVIEWS_EXPORT __attribute__((visibility("default")))

// The view of the object's effective type, filled from it, or null. *outData always
// gets a new box (also for a null object), which holds the view.
QOR_CANOBJVIEWS_EXPORT std::shared_ptr<QorPlatform::AppKit::ViewController>
MakeFromCanObject(const ShapeListObjects::MyObject* object, bool isMetric, int realsize,
                  const std::shared_ptr<CanObjViewsDelegate>& delegate, const CanObjViewsFlags& flags,
                  CanObjViewsData** outData);
// Writes the box's view into the object; the object, or null (nothing written) for a
// skip other than 0, a null object, a box that is not a live one of MakeFromCanObject,
// or a view made for another type.
QOR_CANOBJVIEWS_EXPORT ShapeListObjects::MyObject* ChangeCanObject(ShapeListObjects::MyObject* object,
                                                                   CanObjViewsData* data, int skip);
// The caller is done with the view: its field bindings go.
QOR_CANOBJVIEWS_EXPORT void SetViewIsDoneWith(const std::shared_ptr<QorPlatform::AppKit::ViewController>& view);
// Releases the box and its view; null and unknown pointers are left alone.
QOR_CANOBJVIEWS_EXPORT void FreeCanObjViewsData(CanObjViewsData* data);

QOR_CANOBJVIEWS_EXPORT std::optional<std::string>
NameOfCanObject(const ShapeListObjects::MyObject* object, bool nilIfUnknown, bool useEffectiveType);
QOR_CANOBJVIEWS_EXPORT std::optional<std::string> NameOfCanObjectByType(uint32_t type, bool nilIfUnknown);
QOR_CANOBJVIEWS_EXPORT std::string NameOfCanObjectForFilmstrip(const ShapeListObjects::MyObject* object);
// A title item (tag -1), then one item per object in list order, tagged by index.
QOR_CANOBJVIEWS_EXPORT std::shared_ptr<QorPlatform::AppKit::Menu>
MenuOfCanObjects(const ShapeListObjects::CShapeList& shapeList);

// The controller a box holds (null for none or an unknown box); for tests and the sheet.
std::shared_ptr<QorPlatform::AppKit::ViewController> ViewControllerOfCanObjViewsData(const CanObjViewsData* data);
// The boxes not yet freed.
std::size_t LiveCanObjViewsDataCount();
