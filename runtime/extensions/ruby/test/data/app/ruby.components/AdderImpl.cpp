// AdderImpl: adds, and reads a data object, for Ruby callers.
#include "AdderImpl.h"

double AdderImpl::add(double a, double b) {
    return a + b;
}

std::string AdderImpl::personName(commonj::sdo::DataObjectPtr person) {
    return person ? person->getCString("name") : "(none)";
}
