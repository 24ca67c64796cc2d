"""A Python component that calls a C++ component, a Python one and itself through references."""

import sca


def add_with_cpp(a, b):
    return cpp.add(a, b)


def shout_with_cpp(text):
    return cpp.shout(text)


def fail_with_cpp(message):
    return cpp.fail(message)


def add_with_python(a, b):
    return python.add(a, b)


def call_unwired():
    return unwired.add(1, 2)


def call_missing_reference():
    return sca.invoke("nowhere", True, "add", (1, 2))


def recurse():
    return again.recurse()


def countdown(n):
    return n if n == 0 else again.countdown(n - 1)


def error_of(call, *arguments):
    """The sca.error text that the named function above raises."""
    try:
        globals()[call](*arguments)
    except sca.error as e:
        return str(e)
    return "no error"
