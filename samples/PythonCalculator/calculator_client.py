#!/usr/bin/python3
"""calculator_client.py: calls the Python calculator from the command line.

    calculator_client.py add|sub|mul|div A B

needs ORVANE_SCACPP, ORVANE_SCACPP_ROOT and ORVANE_SCACPP_COMPONENT set (see README.md) and the
install tree's lib/python on PYTHONPATH.
"""

import sys

import sca

OPERATIONS = ("add", "sub", "mul", "div")


def main(arguments):
    if len(arguments) != 3 or arguments[0] not in OPERATIONS:
        print("usage: calculator_client.py add|sub|mul|div A B", file=sys.stderr)
        return 2
    operation, a, b = arguments
    try:
        numbers = float(a), float(b)
    except ValueError:
        print("calculator_client.py: %s and %s must be numbers" % (a, b), file=sys.stderr)
        return 2
    calculator = sca.locateservice("PythonCalculatorComponent/CalculatorService")
    if calculator is None:
        print("calculator_client.py: sca_proxy is not on PYTHONPATH", file=sys.stderr)
        return 1
    try:
        result = getattr(calculator, operation)(*numbers)
    except sca.error as error:
        print("calculator_client.py: %s" % error, file=sys.stderr)
        return 1
    print("%s(%s, %s) = %g" % (operation, a, b, result))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
