"""A module named like one of Python's own."""


def whose():
    return "others"


def python_calendar_intact():
    import calendar
    return hasattr(calendar, "monthrange")
