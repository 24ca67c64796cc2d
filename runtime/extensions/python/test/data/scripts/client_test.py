"""A Python client script's view of the runtime: sca.locateservice, sca.invoke and sca.error."""

import threading
import unittest

import sca


def setUpModule():
    # The runtime is created and loaded by the first call, here on one thread.
    sca.locateservice("PyAdder/AdderService").nothing()


class ClientTest(unittest.TestCase):
    def error_of(self, *arguments):
        with self.assertRaises(sca.error) as raised:
            sca.invoke(*arguments)
        return str(raised.exception)

    def test_located_services_in_python_and_cpp(self):
        python = sca.locateservice("PyAdder/AdderService")
        self.assertEqual(python.add(1, 2), 3)
        self.assertIsInstance(python.add(1, 2), int)
        self.assertEqual(python.add(0.5, 2), 2.5)
        self.assertEqual(python.shout("quiet"), "QUIET")
        self.assertIsNone(python.nothing())
        cpp = sca.locateservice("CppAdder/AdderService")
        self.assertEqual(cpp.add(1, 2), 3.0)
        self.assertEqual(cpp.shout("x"), "x!")

    def test_invoke_converts_each_argument_kind(self):
        self.assertEqual(sca.invoke("PyAdder/AdderService", False, "add", (1, 2)), 3)
        # True travels as a bool, which Python adds as 1.
        self.assertEqual(sca.invoke("PyAdder/AdderService", False, "add", (True, 2)), 3)
        self.assertEqual(sca.invoke("PyAdder/AdderService", False, "add", ("a", "b")), "ab")
        self.assertEqual(sca.invoke("PyAdder/AdderService", False, "add", [2 ** 40, 1]),
                         2 ** 40 + 1)

    def test_every_error_message(self):
        self.assertEqual(self.error_of("", False, "add", ()),
                         "sca_invoke Service/Reference name has not been set")
        self.assertEqual(self.error_of(7, False, "add", ()),
                         "sca_invoke Service/Reference name has not been set")
        self.assertEqual(self.error_of(),
                         "sca_invoke Service/Reference name has not been set")
        self.assertEqual(self.error_of("PyAdder/AdderService", False, "", ()),
                         "sca_invoke Operation name has not been set")
        self.assertEqual(self.error_of("PyAdder/AdderService", False),
                         "sca_invoke Operation name has not been set")
        self.assertEqual(self.error_of("Nobody/Nothing", False, "add", ()),
                         "sca_invoke Could not find the service named Nobody/Nothing")
        self.assertEqual(self.error_of("PyAdder/AdderService", False, "add", (1, [2])),
                         "sca_invoke Param 1is of unknown type (<class 'list'>) and has repr: [2]")
        self.assertEqual(self.error_of("PyAdder/AdderService", False, "add", (2 ** 64, 1)),
                         "sca_invoke Param 0 is out of range for a long: 18446744073709551616")
        self.assertEqual(self.error_of("cpp", True, "add", (1, 2)),
                         "sca_invoke No current component")
        self.assertEqual(self.error_of("CppAdder/AdderService", False, "fail", ("bad",)),
                         "sca_invoke Exception thrown whilst invoking the service: "
                         "ServiceRuntimeException: bad")
        self.assertEqual(self.error_of("PyAdder/AdderService", False, "add\0junk", (1, 2)),
                         "sca_invoke Operation name holds a NUL character: 'add\\x00junk'")
        # A message that is not UTF-8 still arrives as sca.error, its bytes escaped.
        self.assertEqual(self.error_of("CppAdder/AdderService", False, "fail", ("not UTF-8",)),
                         "sca_invoke Exception thrown whilst invoking the service: "
                         "ServiceRuntimeException: caf\\xe9")
        self.assertEqual(self.error_of("PyAdder/AdderService", False, "fail", ("bad",)),
                         "sca_invoke Exception thrown whilst invoking the service: "
                         "ComponentInvocationException: Error whilst calling Python module: "
                         "component PyAdder, operation fail: ValueError: bad")
        self.assertTrue(issubclass(sca.error, Exception))

    def test_calls_from_several_threads(self):
        failures = []

        def work(offset):
            adder = sca.locateservice("CppAdder/AdderService")
            python = sca.locateservice("PyAdder/AdderService")
            for i in range(50):
                if adder.add(offset, i) != offset + i or python.add(offset, i) != offset + i:
                    failures.append((offset, i))

        threads = [threading.Thread(target=work, args=(1000 * t,)) for t in range(8)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(failures, [])


if __name__ == "__main__":
    unittest.main()
