// Utils: the string splitters used to take names, keys and paths apart, data-object comparison
// and printing for diagnostics, and breakpoint.
#ifndef ORVANE_SCA_UTIL_UTILS_H
#define ORVANE_SCA_UTIL_UTILS_H

#include "commonj/sdo/RefCountingPointer.h"

#include <string>

namespace commonj {
namespace sdo {
class Property;
class Type;
} // namespace sdo
} // namespace commonj

namespace orvane {
namespace sca {

class Utils {
public:
    // Splits at the first occurrence of the whole separator: first gets what precedes it,
    // second what follows the character after its start (whatever the separator's length).
    // Not found: first = input, second = empty. The first output is assigned before the second
    // is taken from the input, so passing the input as first leaves second empty.
    static void tokeniseString(const std::string& separator, const std::string& input,
                               std::string& first, std::string& second);

    // As tokeniseString at the last occurrence; not found: first = empty, second = input.
    static void rTokeniseString(const std::string& separator, const std::string& input,
                                std::string& first, std::string& second);

    // tokeniseString at "/": "A/b/c" gives "A" and "b/c".
    static void tokeniseUri(const std::string& input, std::string& first, std::string& second);

    // tokeniseString at "#"; an empty name takes the first token and the URI becomes empty:
    // "u#n" gives "u" and "n", "n" and "u#" give "" and "n" or "u".
    static void tokeniseQName(const std::string& input, std::string& uri, std::string& name);

    // Deep comparison of two data objects: true when equal, with diff unchanged; otherwise
    // false with an explanation of the first difference appended to diff. Null objects
    // cannot be compared (false). Values reached again while they are being compared (a
    // cycle of references) count as equal there, so a cyclic graph compares in finite time.
    static bool compareDataObjects(commonj::sdo::DataObjectPtr dataObject1,
                                   commonj::sdo::DataObjectPtr dataObject2, std::string& diff);

    // Compares the value of property1 on dataObject1 with that of property2 on dataObject2,
    // as compareDataObjects does for each property.
    static bool compareProperties(commonj::sdo::DataObjectPtr dataObject1,
                                  const commonj::sdo::Property& property1,
                                  commonj::sdo::DataObjectPtr dataObject2,
                                  const commonj::sdo::Property& property2, std::string& diff);

    // Write to standard output, indented by two spaces per level: a data object with its
    // properties and values (nothing for null), a type with its properties and their types,
    // and every type of a factory with its properties (one level, no indentation). An object
    // or type met again while it is being printed gets its heading and a "Cycle" line.
    static void printDO(commonj::sdo::DataObjectPtr dataObject, int indent = 0);
    static void printType(const commonj::sdo::Type& type, int indent = 0);
    static void printTypes(commonj::sdo::DataFactoryPtr factory);

    // Does nothing: a fixed place for a debugger to stop.
    static void breakpoint();

private:
    // The state of one comparison or one printout: the objects and types on the current path.
    class Comparison;
    class Printer;

    // Writes two spaces per level to standard output.
    static void tabs(int indent);
};

} // namespace sca
} // namespace orvane

#endif
