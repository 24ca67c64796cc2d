"""The Python adder: the same operations as the C++ one."""


def add(a, b):
    return a + b


def shout(text):
    return text.upper()


def fail(message):
    raise ValueError(message)


def nothing():
    pass


def whose():
    return "scripts"
