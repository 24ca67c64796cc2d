"""Module-level state of every kind: a rebound name, a mutated list and a class attribute."""

count = 0
items = []


class Tally:
    total = 0


def next():
    global count
    count += 1
    items.append(count)
    Tally.total += 1
    return "%d %d %d" % (count, len(items), Tally.total)


class Counter:
    def __init__(self):
        self.calls = 0

    def next(self):
        self.calls += 1
        return self.calls
