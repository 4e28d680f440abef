#pragma once
// The Exchange menus of the route plan window: the route as GPX or CSV, a route read from
// GPX, the library as GPX and waypoints added to it from GPX. Each command asks for its
// file and reports its own failures ("Can't save file: ..."; an import's "Can't import
// file: ..." is thrown); the tab that runs it shows the tables afterwards.

#include "marovin/core/Gpx.h"

#include <optional>
#include <string>

namespace marovin {

class TRoutePlan;

// The file dialogs open in `folder`, proposing the document's name (or "Untitled").
void ExportRouteGpx(const TRoutePlan& plan, const std::string& folder, const std::string& documentFile);
void ExportRouteCsv(const TRoutePlan& plan, const std::string& folder, const std::string& documentFile);
// The route's waypoints replaced by the file's points (after a confirmation when the route
// has waypoints); the header the user wrote and the library stay as they are. None when
// cancelled.
std::optional<TGpxImport> ImportRouteGpx(TRoutePlan& plan, const std::string& folder);

// In the Waypoints folder, proposing the library's name.
void ExportLibraryGpx(const TRoutePlan& plan);
// The file's waypoints added to the library; none when cancelled.
std::optional<TGpxImport> ImportLibraryGpx(TRoutePlan& plan);
// "3 waypoints added to the library." and the texts that were cut.
std::string LibraryImportMessage(const TGpxImport& import);

} // namespace marovin
