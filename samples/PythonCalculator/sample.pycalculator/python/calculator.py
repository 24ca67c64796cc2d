"""PythonCalculatorComponent: a calculator whose divisions are done by the component wired to its
reference divideService (the runtime makes the reference a module-level name on every call)."""


class Calculator:
    def add(self, a, b):
        return a + b

    def sub(self, a, b):
        return a - b

    def mul(self, a, b):
        return a * b

    def div(self, a, b):
        return divideService.divide(a, b)  # noqa: F821 (given by the runtime)
