// A date value: seconds since 1970-01-01T00:00:00Z.
#ifndef COMMONJ_SDO_SDODATE_H
#define COMMONJ_SDO_SDODATE_H

#include <ctime>

namespace commonj {
namespace sdo {

/// Holds a point in time as a time_t (UTC), to the second.
///
/// As text (setCString, getCString and the other text conversions) it writes the XML Schema
/// dateTime form "YYYY-MM-DDThh:mm:ssZ", always in UTC, for properties typed xs:date as well.
/// It reads the XML Schema date and dateTime forms:
/// - a zone offset ("+02:00", "-05:30") gives the instant in UTC; "Z" or no zone is UTC;
/// - a date alone is the midnight that starts that day in its zone ("1999-10-20+02:00" is
///   1999-10-19T22:00:00Z);
/// - fractional seconds round to the nearest second, a half up (".250" drops, ".5" adds one);
/// - 24:00:00 is the next day's midnight; years may have more than four digits and a minus
///   sign (year 0 is the year before 1); a day the month does not have is refused.
///
/// Saving an XML document writes a property typed xs:date (or a type derived from it) in the
/// date form, "YYYY-MM-DD", or with the zone at whose midnight the instant falls when it is
/// not a UTC midnight, so that loading it again gives the same instant (see XMLHelper).
class SDODate {
public:
    SDODate() noexcept = default;
    explicit SDODate(time_t value) noexcept : value_(value) {}

    time_t getTime() const noexcept { return value_; }

    bool operator==(const SDODate& other) const noexcept { return value_ == other.value_; }
    bool operator!=(const SDODate& other) const noexcept { return value_ != other.value_; }

private:
    time_t value_ = 0;
};

} // namespace sdo
} // namespace commonj

#endif
