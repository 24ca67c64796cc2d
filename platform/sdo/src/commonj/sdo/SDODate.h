// A date value: seconds since 1970-01-01T00:00:00Z.
#ifndef COMMONJ_SDO_SDODATE_H
#define COMMONJ_SDO_SDODATE_H

#include <ctime>

namespace commonj {
namespace sdo {

/// Holds a point in time as a time_t (UTC). As text it reads and writes the XML Schema
/// dateTime form "YYYY-MM-DDThh:mm:ssZ".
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
