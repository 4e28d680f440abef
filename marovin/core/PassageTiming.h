#pragma once
// Passage timing of a route: from a planned speed and a departure date and time with its
// offset from UTC, the steaming time of every leg, the ETA at every waypoint and the
// total passage time.
//
// Each leg's time is its distance as the grid shows it divided by the speed. ETAs and the
// total come from the exact sums of those times and are rounded to the minute only as
// they are shown, as is each leg's own time: a route of many short legs takes its true
// time, even where every leg alone shows "0:00". ETAs are shown in the zone of the
// departure (its UTC offset), whatever zones the route crosses.

#include "RoutePlan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {
class TXmlNode;
}

namespace marovin {

// Planned speeds the timing accepts, knots. 0 in the document means "not set".
constexpr double kMinPlannedSpeed = 0.1;
constexpr double kMaxPlannedSpeed = 100;

// A moment with the UTC offset it was given in.
struct TZonedTime {
    int64_t UtcSeconds = 0; // seconds since 1970-01-01T00:00:00Z
    int OffsetMinutes = 0;  // local time minus UTC, -14:00..+14:00
};

// Reads "YYYY-MM-DDThh:mm[:ss]" followed by "Z", "+hh:mm" or "-hh:mm" (a blank may
// stand for the "T", "+hhmm" for "+hh:mm"). None for anything else, an impossible date
// or time, a year outside 1..9999 or an offset beyond 14 hours.
std::optional<TZonedTime> ParseZonedTime(std::string_view text);
// "2026-12-12T08:00:00+01:00": the stored form (local time, then its offset; "+00:00"
// for UTC).
std::string FormatZonedTime(const TZonedTime& time);
// "2026-12-12 08:00": local date and time to the minute, in the time's own offset.
std::string FormatLocalTime(const TZonedTime& time);
// "UTC+01:00", "UTC-03:30", "UTC+00:00".
std::string FormatUtcOffset(int offsetMinutes);
// "2026-12-12T07:00:00Z": the same moment in UTC, as exchange formats want it.
std::string FormatUtcTime(int64_t utcSeconds);
// Steaming time "h:mm" ("0:45", "52:30"); hours are not folded into days.
std::string FormatDuration(int64_t minutes);

// The stored departure as a moment; none when not set or unreadable.
std::optional<TZonedTime> DepartureOf(const TRouteHeader& route);
// Whether the header carries both a planned speed and a departure time.
bool HasPassageTiming(const TRouteHeader& route);

struct TPassageTiming {
    bool Valid = false;           // false: no timing set, or it cannot be worked out
    std::string Message;          // why not, when timing is set but cannot be worked out
    TZonedTime Departure;
    double PlannedSpeed = 0;      // knots
    // Per route waypoint, in route order:
    std::vector<int64_t> LegMinutes; // steaming time of the leg to the next waypoint, rounded to the
                                     // minute; 0 on the last
    std::vector<TZonedTime> Eta;     // arrival (the exact time since departure rounded to the minute),
                                     // in the departure's offset; the first is the departure
    int64_t TotalMinutes = 0;        // the exact sum of the leg times, rounded to the minute
};

// Timing of the route as last calculated (the waypoints' CalcDistance). Not valid when
// the speed or the departure is not set, and (with a message) when the speed is outside
// kMinPlannedSpeed..kMaxPlannedSpeed or an ETA would fall after the year 9999.
TPassageTiming CalcPassageTiming(const TRouteHeader& route, const std::vector<TRouteWaypoint>& waypoints);

// Sets or clears the timing of a header: speed 0 and an empty text clear; anything else
// is checked. Throws shell::Error naming the value that is refused. The departure is
// stored in its normal form (FormatZonedTime).
void SetPassageTiming(TRouteHeader& route, double plannedSpeed, std::string_view departureTime);

// The optional "PlannedSpeed" and "DepartureTime" elements of a route plan file: written
// after the route's other values, and only when set, so a route without timing is the
// same file as before timing existed; read back from the first elements of those names
// below the root, when present. A bad value stops the load with shell::Error.
void WritePassageTiming(shell::TXmlNode& route, const TRouteHeader& header);
void ReadPassageTiming(const shell::TXmlNode& root, TRouteHeader& header);

} // namespace marovin
