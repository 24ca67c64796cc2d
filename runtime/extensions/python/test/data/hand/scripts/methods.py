"""A class whose methods serve operations, beside module functions."""


class Greeter:
    def __init__(self):
        self.calls = 0

    def greet(self, name):
        self.calls += 1
        return "hello %s (%d)" % (name, self.calls)


def shout(text):
    return text.upper()


class Failing:
    def __init__(self):
        raise RuntimeError("no instance today")


not_a_class = 3
