"""Shows the properties the runtime gave the module."""


def show(name):
    if name not in globals():
        return "absent"
    value = globals()[name]
    return "%s:%r" % (type(value).__name__, value)
