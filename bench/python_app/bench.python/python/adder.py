"""The Python adder of the benchmark."""


def add(a, b):
    return a + b
