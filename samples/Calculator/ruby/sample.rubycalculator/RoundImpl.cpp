// RoundImpl: the C++ RoundComponent, called by the Ruby ArithmeticComponent.
#include "RoundImpl.h"

#include <cmath>

double RoundImpl::round(double value) {
    return std::round(value * 100) / 100;
}
