"""Components of the conversion tests: what a parameter arrives as, and results of every kind."""

RESULTS = {
    "True": True,
    "False": False,
    "one": 1,
    "zero": 0,
    "minus": -7,
    "big": 2 ** 40,
    "huge": 2 ** 64,
    "float": 2.7,
    "negative float": -2.7,
    "float zero": 0.0,
    "infinity": float("inf"),
    "text": "hello",
    "number text": "42abc",
    "false text": "false",
    "False text": "False",
    "empty text": "",
    "zero text": "0",
    "real text": "2.5",
    "nul text": "a\0b",
    "None": None,
    "list": [1, 2],
}


def describe(*values):
    return " ".join("%s:%r" % (type(value).__name__, value) for value in values)


def result(code):
    return RESULTS[code]


def fail(message):
    raise ValueError(message)


not_callable = 5
