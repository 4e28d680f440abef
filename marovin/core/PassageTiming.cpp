/*
 * Parses and formats dates with a UTC offset, works out a route's passage timing, and keeps that
 * timing in a route header and its file. A header's timing is set only through SetPassageTiming,
 * which checks the speed and stores the departure in the form FormatZonedTime writes.
 * ReadPassageTiming also goes through it, so a file can never load a bad value. CalcPassageTiming
 * reads that stored departure back with ParseZonedTime, turns the waypoints' CalcDistance into leg
 * minutes and ETAs, and refuses any ETA whose local time reaches kEndSecond.
 */
#include "PassageTiming.h"

#include "UtilsMarovin.h"

#include "shell/core/Error.h"
#include "shell/core/Rounding.h"
#include "shell/core/Utils.h"
#include "shell/core/Xml.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace marovin {

namespace {

// 840 minutes; ParseZonedTime refuses an offset beyond this in either direction.
constexpr int kMaxOffsetMinutes = 14 * 60;
constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a civil date; the date must be valid.
int64_t DaysFromCivil(int year, unsigned month, unsigned day)
{
    using namespace std::chrono;
    // Callers pass only valid dates: ParseZonedTime checks ymd.ok() before calling this, and
    // kEndSecond uses 10000-01-01.
    const sys_days d{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return d.time_since_epoch().count();
}

struct TCivil {
    int Year = 0;
    unsigned Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0;
};

// Splits the seconds into whole days and a remainder. The remainder is kept in 0..86399 so that
// times before 1970 come out right: -1 gives days 0 and rest -1, which becomes rest 86399 and days
// -1, that is 1969-12-31 23:59:59.
TCivil CivilFromSeconds(int64_t seconds)
{
    using namespace std::chrono;
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    TCivil c;
    c.Year = static_cast<int>(ymd.year());
    c.Month = static_cast<unsigned>(ymd.month());
    c.Day = static_cast<unsigned>(ymd.day());
    c.Hour = static_cast<int>(rest / 3600);
    c.Minute = static_cast<int>(rest / 60 % 60);
    c.Second = static_cast<int>(rest % 60);
    return c;
}

// Seconds of 10000-01-01T00:00:00Z: a four-digit date ends before it.
const int64_t kEndSecond = DaysFromCivil(10000, 1, 1) * kSecondsPerDay;

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view text, size_t& pos, size_t count, int& value)
{
    // Checked before any digit is read, so a short text fails instead of indexing past its end.
    if (pos + count > text.size())
        return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// Minutes rounded to the nearest whole minute, an exact half to the even one.
int64_t WholeMinutes(double minutes)
{
    // With HalfEven, 0.5 minutes gives 0 and 1.5 minutes gives 2.
    return static_cast<int64_t>(shell::RoundDecimals(minutes, 0, shell::TRounding::HalfEven));
}

} // namespace

std::optional<TZonedTime> ParseZonedTime(std::string_view text)
{
    // Blanks around the text are dropped before parsing; blanks inside it are not.
    const std::string trimmed = shell::Trim(text);
    const std::string_view t = trimmed;
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(t, pos, 4, year) || !Expect(t, pos, '-') || !Digits(t, pos, 2, month) || !Expect(t, pos, '-') ||
        !Digits(t, pos, 2, day))
        return std::nullopt;
    if (pos >= t.size() || (t[pos] != 'T' && t[pos] != 't' && t[pos] != ' '))
        return std::nullopt;
    ++pos;
    if (!Digits(t, pos, 2, hour) || !Expect(t, pos, ':') || !Digits(t, pos, 2, minute))
        return std::nullopt;
    // Seconds are optional and stay 0 when left out.
    if (pos < t.size() && t[pos] == ':') {
        ++pos;
        if (!Digits(t, pos, 2, second))
            return std::nullopt;
    }
    int offset = 0;
    if (pos < t.size() && (t[pos] == 'Z' || t[pos] == 'z')) {
        ++pos;
    } else if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) {
        const int sign = t[pos] == '-' ? -1 : 1;
        ++pos;
        int offsetHours = 0, offsetMinutes = 0;
        if (!Digits(t, pos, 2, offsetHours))
            return std::nullopt;
        // The colon between the offset's hours and minutes is optional, so "+0130" and "+01:30"
        // read the same.
        if (pos < t.size() && t[pos] == ':')
            ++pos;
        if (!Digits(t, pos, 2, offsetMinutes) || offsetMinutes > 59)
            return std::nullopt;
        // For example, "-03:30" gives -(3 * 60 + 30) = -210 minutes.
        offset = sign * (offsetHours * 60 + offsetMinutes);
        if (std::abs(offset) > kMaxOffsetMinutes)
            return std::nullopt;
    } else {
        return std::nullopt; // a time without its zone cannot be placed
    }
    if (pos != t.size())
        return std::nullopt;
    // Four digits already cap the year at 9999. Month and day ranges are left to ymd.ok() below,
    // which refuses month 13 and April 31.
    if (year < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    if (!ymd.ok())
        return std::nullopt;
    TZonedTime z;
    z.OffsetMinutes = offset;
    // The offset is subtracted to get UTC: 2026-12-12T08:00:00+01:00 gives the seconds of 08:00,
    // minus 3600, which is 07:00Z.
    z.UtcSeconds = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kSecondsPerDay +
                   hour * 3600 + minute * 60 + second - int64_t{offset} * 60;
    return z;
}

std::string FormatUtcOffset(int offsetMinutes)
{
    const int a = std::abs(offsetMinutes);
    // A zero offset takes '+', giving "UTC+00:00".
    return shell::FormatC("UTC%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', a / 60, a % 60);
}

std::string FormatZonedTime(const TZonedTime& time)
{
    // The offset is added back to get the local wall clock, which is printed along with its
    // offset.
    const TCivil c = CivilFromSeconds(time.UtcSeconds + int64_t{time.OffsetMinutes} * 60);
    const int a = std::abs(time.OffsetMinutes);
    return shell::FormatC("%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", c.Year, c.Month, c.Day, c.Hour, c.Minute,
                          c.Second, time.OffsetMinutes < 0 ? '-' : '+', a / 60, a % 60);
}

std::string FormatLocalTime(const TZonedTime& time)
{
    const TCivil c = CivilFromSeconds(time.UtcSeconds + int64_t{time.OffsetMinutes} * 60);
    return shell::FormatC("%04d-%02u-%02u %02d:%02d", c.Year, c.Month, c.Day, c.Hour, c.Minute);
}

std::string FormatUtcTime(int64_t utcSeconds)
{
    const TCivil c = CivilFromSeconds(utcSeconds);
    return shell::FormatC("%04d-%02u-%02uT%02d:%02d:%02dZ", c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second);
}

std::string FormatDuration(int64_t minutes)
{
    // The sign is written on its own, so -45 shows as "-0:45" and not with a negative minute
    // field.
    const char* sign = minutes < 0 ? "-" : "";
    const int64_t a = minutes < 0 ? -minutes : minutes;
    return shell::FormatC("%s%lld:%02lld", sign, static_cast<long long>(a / 60), static_cast<long long>(a % 60));
}

std::optional<TZonedTime> DepartureOf(const TRouteHeader& route)
{
    if (route.DepartureTime.empty())
        return std::nullopt;
    return ParseZonedTime(route.DepartureTime);
}

bool HasPassageTiming(const TRouteHeader& route)
{
    // Checks only that both values are present; CalcPassageTiming checks whether they can be used.
    return route.PlannedSpeed != 0 && !route.DepartureTime.empty();
}

TPassageTiming CalcPassageTiming(const TRouteHeader& route, const std::vector<TRouteWaypoint>& waypoints)
{
    TPassageTiming t;
    // Returns not valid and with no message, since no timing is set.
    if (!HasPassageTiming(route) || waypoints.empty())
        return t;
    const double speed = route.PlannedSpeed;
    if (!std::isfinite(speed) || speed < kMinPlannedSpeed || speed > kMaxPlannedSpeed) {
        t.Message = "The planned speed must lie between 0.1 and 100 knots.";
        return t;
    }
    const std::optional<TZonedTime> departure = DepartureOf(route);
    if (!departure) {
        t.Message = "The departure time is not a date and time with its UTC offset.";
        return t;
    }
    t.Departure = *departure;
    t.PlannedSpeed = speed;
    t.LegMinutes.reserve(waypoints.size());
    t.Eta.reserve(waypoints.size());
    // The legs' exact times are added up and only what is shown is rounded to the minute:
    // forty legs of 0.09 nm at 12 kn take 18 minutes, although each alone shows 0:00.
    double elapsed = 0; // exact minutes since departure
    for (size_t i = 0; i < waypoints.size(); ++i) {
        // Each ETA comes from the rounded sum of the exact leg times so far. The first waypoint
        // has elapsed 0, so its ETA is the departure.
        const int64_t at = departure->UtcSeconds + WholeMinutes(elapsed) * 60;
        // Compares the local time (UTC plus offset) with the boundary, so FormatZonedTime never
        // needs a five-digit year. The partly filled result is thrown away.
        if (at + int64_t{departure->OffsetMinutes} * 60 >= kEndSecond) {
            t = TPassageTiming{};
            t.Message = "The passage would end after the year 9999.";
            return t;
        }
        t.Eta.push_back({at, departure->OffsetMinutes});
        // Waypoint i's CalcDistance is used as the leg to waypoint i+1; the last waypoint has no
        // leg and gets 0.
        const double distance = i + 1 < waypoints.size() ? waypoints[i].CalcDistance : 0;
        // A leg is at most half the globe, so even the sum over a long route at the lowest
        // speed stays far inside the range of a double's integers.
        const double minutes = std::isfinite(distance) && distance > 0 ? distance / speed * 60 : 0;
        // For example, 0.09 nm at 12 kn is 0.45 minutes, which shows as 0, while the exact 0.45
        // still goes into elapsed.
        t.LegMinutes.push_back(WholeMinutes(minutes));
        elapsed += minutes;
    }
    t.TotalMinutes = WholeMinutes(elapsed);
    t.Valid = true;
    return t;
}

void SetPassageTiming(TRouteHeader& route, double plannedSpeed, std::string_view departureTime)
{
    // A speed of 0 passes and means no timing.
    if (plannedSpeed != 0 &&
        (!std::isfinite(plannedSpeed) || plannedSpeed < kMinPlannedSpeed || plannedSpeed > kMaxPlannedSpeed))
        throw shell::Error("Invalid planned speed: " + shell::FormatNumber15(plannedSpeed) +
                           " (0.1 to 100 knots, or 0 for none).");
    std::string departure;
    if (!shell::Trim(departureTime).empty()) {
        const std::optional<TZonedTime> z = ParseZonedTime(departureTime);
        if (!z)
            throw shell::Error("Invalid departure time: \"" + std::string(departureTime) +
                               "\" (a date and time with its UTC offset, e.g. 2026-12-12T08:00:00+01:00).");
        // The departure is stored in its normal form, so "2026-12-12 08:00+0100" is kept as
        // "2026-12-12T08:00:00+01:00".
        departure = FormatZonedTime(*z);
    }
    // Both fields are assigned only after both checks pass, so a throw leaves the header as it
    // was.
    route.PlannedSpeed = plannedSpeed;
    route.DepartureTime = std::move(departure);
}

void WritePassageTiming(shell::TXmlNode& route, const TRouteHeader& header)
{
    // Unset values write no element.
    if (header.PlannedSpeed != 0)
        route.WriteFloat("PlannedSpeed", header.PlannedSpeed);
    if (!header.DepartureTime.empty())
        route.WriteString("DepartureTime", header.DepartureTime);
}

void ReadPassageTiming(const shell::TXmlNode& root, TRouteHeader& header)
{
    double speed = 0;
    std::string departure;
    if (shell::TXmlNode n = root.FindNode("PlannedSpeed"))
        speed = n.ValueAsFloat();
    if (shell::TXmlNode n = root.FindNode("DepartureTime"))
        departure = n.ValueAsString();
    // A missing element reads as 0 or an empty text, so it clears that part of the timing. An
    // unreadable value throws here and stops the load.
    SetPassageTiming(header, speed, departure);
}

} // namespace marovin
