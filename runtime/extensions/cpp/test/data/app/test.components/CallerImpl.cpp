// CallerImpl: the implementation of Caller.
#include "CallerImpl.h"

#include "Kinds.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/model/Component.h"
#include "osoa/sca/sca.h"

namespace {

// Gives a printable "(none)" when no component is current, so that currentAroundFailure() can
// report that state as text too.
std::string currentName() {
    orvane::sca::model::Component* component =
        orvane::sca::SCARuntime::getInstance()->getCurrentComponent();
    return component != nullptr ? component->getName() : "(none)";
}

} // namespace

int CallerImpl::callNext() {
    osoa::sca::ComponentContext context = osoa::sca::ComponentContext::getCurrent();
    // The cast is unchecked, so the reference "kinds" must be wired to a service that implements
    // Kinds.
    return static_cast<Kinds*>(context.getService("kinds"))->next();
}

std::string CallerImpl::label() {
    return osoa::sca::ComponentContext::getCurrent().getProperties()->getCString("label");
}

// Only ServiceNotFoundException becomes text; any other exception reaches the caller.
std::string CallerImpl::tryService(const std::string& referenceName) {
    try {
        osoa::sca::ComponentContext::getCurrent().getService(referenceName);
        return "ok";
    } catch (const osoa::sca::ServiceNotFoundException& e) {
        return e.getMessageText();
    }
}

int CallerImpl::countServices(const std::string& referenceName) {
    try {
        // The size is narrowed to int so that -1 stays free for failure, while 0 means an empty
        // result.
        return static_cast<int>(
            osoa::sca::ComponentContext::getCurrent().getServices(referenceName).size());
    } catch (const osoa::sca::ServiceNotFoundException&) {
        return -1;
    }
}

std::string CallerImpl::currentAroundFailure() {
    const std::string before = currentName();
    // Looked up outside the try block, so a failed lookup is not mistaken for the expected failure
    // of fail().
    auto* kinds =
        static_cast<Kinds*>(osoa::sca::ComponentContext::getCurrent().getService("kinds"));
    try {
        kinds->fail("expected");
    } catch (const osoa::sca::ServiceRuntimeException&) {
    }
    // Read after the exception is caught: equal halves show that the failed call left the caller's
    // component current.
    return before + "|" + currentName();
}
