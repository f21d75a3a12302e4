#pragma once
// The user's favourite hoops: hoop identifiers in list order, kept in the table MyHoops
// of the user database (or of the mock location's file while one is set). Every call
// opens the file, does its work and closes it.
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Data {

enum MyHoopsResult : int {
    kMyHoopsNoDatabase = 0,
    kMyHoopsStatementFailed = 1,
    kMyHoopsDone = 2,
    kMyHoopsNothingToDo = 3, // already listed (add) or not listed (remove)
};

// An empty path restores the user database. Set it before other threads use the list.
void MyHoops_SetMockLocation(const std::wstring& path);
int MyHoops_AddId(const std::string& hoopId);
int MyHoops_RemoveId(const std::string& hoopId);
std::vector<std::string> MyHoops_GetIds();
std::vector<std::pair<std::string, double>> MyHoops_GetIdsOrders();

} // namespace QorSoftware::Data
