"""zeep, a SOAP client written by others, calls the echo service through the WSDL the server
serves, over its SOAP 1.1 and its SOAP 1.2 binding."""
import sys
import unittest

import zeep

from server_process import ServerProcess

PROGRAM, REPOSITORY = sys.argv[1], sys.argv[2]


class ZeepCallsTheEchoService(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = ServerProcess(PROGRAM, REPOSITORY, "-t", "2")

    @classmethod
    def tearDownClass(cls):
        assert cls.server.stop() == 0

    def test_both_bindings(self):
        address = self.server.base + "EchoService"
        client = zeep.Client(address + "?wsdl")
        for binding in ("EchoSoap11Binding", "EchoSoap12Binding"):
            with self.subTest(binding=binding):
                service = client.create_service("{urn:orvane:echo}" + binding, address)
                for text in ("hello", "<markup> & ünïcode"):
                    self.assertEqual(service.echo(text=text), text)

    def test_a_fault_reaches_zeep_as_a_fault(self):
        client = zeep.Client(self.server.base + "EchoService?wsdl")
        service = client.create_service("{urn:orvane:echo}EchoSoap12Binding",
                                        self.server.base + "NoSuchService")
        with self.assertRaises(zeep.exceptions.Fault) as raised:
            service.echo(text="x")
        self.assertIn("NoSuchService not found", raised.exception.message)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
