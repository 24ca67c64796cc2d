"""A module named like the adder of scripts/, in a directory of its own."""


def whose():
    return "others"
