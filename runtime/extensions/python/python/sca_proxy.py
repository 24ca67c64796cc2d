"""sca_proxy: the proxy objects through which Python code calls SCA services and references.

Every method call on an sca_proxy_class instance, m(a1, ..., an), becomes
sca.invoke(name, isReference, "m", (a1, ..., an)) and returns its result. The runtime makes
one for each reference of a Python component (isReference True) and sca.locateservice makes
one for a service of the default component (isReference False).
"""

import sca


class sca_proxy_class:
    def __init__(self, name, isReference):
        # Stored under names an operation is unlikely to have, since every other attribute
        # is taken as an operation.
        self.__dict__["_sca_name"] = name
        self.__dict__["_sca_is_reference"] = isReference

    def __getattr__(self, operation):
        # Special names are Python's own protocols (copying, pickling, ...), not operations.
        if operation.startswith("__") and operation.endswith("__"):
            raise AttributeError(operation)
        name = self._sca_name
        is_reference = self._sca_is_reference
        invoke = sca.invoke

        def call(*arguments):
            return invoke(name, is_reference, operation, arguments)

        call.__name__ = operation
        # Kept, so that later calls of the operation find it without coming here again.
        self.__dict__[operation] = call
        return call

    def __repr__(self):
        kind = "reference" if self._sca_is_reference else "service"
        return "<sca_proxy_class %s %r>" % (kind, self._sca_name)
