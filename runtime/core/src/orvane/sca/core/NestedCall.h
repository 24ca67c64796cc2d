// NestedCall: counts the calls of a language's components nested on one thread.
#ifndef ORVANE_SCA_CORE_NESTEDCALL_H
#define ORVANE_SCA_CORE_NESTEDCALL_H

#include "orvane/sca/model/Component.h"

#include <string>

namespace orvane {
namespace sca {

// A component calling through its references, itself included, nests calls on the thread
// that serves them. Beyond maximumDepth levels a call fails, long before the stack could run
// out: an endless recursion would otherwise take seconds and end in a message of every level.
class NestedCall {
public:
    static constexpr int maximumDepth = 64;

    // Counts the call in depth, the extension's counter for the thread, for as long as the
    // guard lives. Beyond maximumDepth, refuse is called first with the message "<language>
    // component <name> called through references more than 64 levels deep"; it throws the
    // extension's invocation exception.
    template <class Refuse>
    NestedCall(int& depth, const char* language, const model::Component& component,
               Refuse refuse)
        : depth(depth) {
        if (depth >= maximumDepth) {
            refuse(std::string(language) + " component " + component.getName() +
                   " called through references more than " + std::to_string(maximumDepth) +
                   " levels deep");
        }
        ++depth;
    }
    ~NestedCall() { --depth; }
    NestedCall(const NestedCall&) = delete;
    NestedCall& operator=(const NestedCall&) = delete;

private:
    int& depth;
};

} // namespace sca
} // namespace orvane

#endif
