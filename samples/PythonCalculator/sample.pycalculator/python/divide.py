"""PythonDivideComponent: divides, and rounds the quotient half away from zero when its property
round is true (the runtime makes each property a module-level name on every call, so here
`round` is the property, not Python's built-in function)."""

import math


def divide(dividend, divisor):
    if divisor == 0:
        raise ZeroDivisionError("Division by zero")
    quotient = dividend / divisor
    if round:  # noqa: F821 (given by the runtime)
        return math.copysign(math.floor(abs(quotient) + 0.5), quotient)
    return quotient
