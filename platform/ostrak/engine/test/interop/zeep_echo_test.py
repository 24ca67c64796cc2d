"""zeep, a SOAP client written by others, calls the echo service through the WSDL the server
serves, over its SOAP 1.1 and its SOAP 1.2 binding, with header blocks for other roles too."""
import sys
import unittest

import zeep
from lxml import etree

from server_process import ServerProcess

PROGRAM, REPOSITORY = sys.argv[1], sys.argv[2]
SOAP11 = "http://schemas.xmlsoap.org/soap/envelope/"
SOAP12 = "http://www.w3.org/2003/05/soap-envelope"


def header_block(soap_namespace, must_understand, target=None):
    attributes = {"{%s}mustUnderstand" % soap_namespace: must_understand}
    if target is not None:
        name = "actor" if soap_namespace == SOAP11 else "role"
        attributes["{%s}%s" % (soap_namespace, name)] = target
    block = etree.Element("{urn:trace}trace", attributes, nsmap={"t": "urn:trace"})
    block.text = "t-1"
    return block


class ZeepCallsTheEchoService(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = ServerProcess(PROGRAM, REPOSITORY, "-t", "2")
        # The server runs on a port of its own: the WSDL's addresses must name it.
        cls.client = zeep.Client(cls.server.base + "EchoService?wsdl")

    @classmethod
    def tearDownClass(cls):
        status = cls.server.stop()
        assert status == 0, cls.server.errors[-3000:]

    def port(self, name):
        return self.client.bind("EchoService", name)

    def test_both_ports_at_the_address_of_the_served_wsdl(self):
        for name in ("EchoSoap11Port", "EchoSoap12Port"):
            with self.subTest(port=name):
                service = self.port(name)
                for text in ("hello", "<markup> & ünïcode"):
                    self.assertEqual(service.echo(text=text), text)

    def test_must_understand_blocks_for_other_roles_are_left_alone(self):
        cases = [
            ("EchoSoap11Port", header_block(SOAP11, "1", "urn:some:other:actor")),
            ("EchoSoap12Port", header_block(SOAP12, "true", SOAP12 + "/role/none")),
            ("EchoSoap12Port", header_block(SOAP12, "true", "urn:some:other:role")),
        ]
        for name, block in cases:
            with self.subTest(port=name, block=etree.tostring(block)):
                self.assertEqual(self.port(name).echo(text="x", _soapheaders=[block]), "x")

    def test_a_must_understand_block_for_this_node_is_a_fault(self):
        cases = [
            ("EchoSoap11Port", header_block(SOAP11, "1")),
            ("EchoSoap12Port", header_block(SOAP12, "true", SOAP12 + "/role/ultimateReceiver")),
        ]
        for name, block in cases:
            with self.subTest(port=name):
                with self.assertRaises(zeep.exceptions.Fault) as raised:
                    self.port(name).echo(text="x", _soapheaders=[block])
                self.assertIn("{urn:trace}trace", raised.exception.message)
                self.assertIn("MustUnderstand", raised.exception.code)

    def test_a_fault_reaches_zeep_as_a_fault(self):
        service = self.client.create_service("{urn:orvane:echo}EchoSoap12Binding",
                                             self.server.base + "NoSuchService")
        with self.assertRaises(zeep.exceptions.Fault) as raised:
            service.echo(text="x")
        self.assertIn("NoSuchService not found", raised.exception.message)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
