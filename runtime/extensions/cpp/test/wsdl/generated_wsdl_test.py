"""The WSDL that orvane-cppgen wrote for DeskService (a C++ component offered with a bare
binding.ws): valid by the WSDL 1.1 schema, its embedded schema a valid XML Schema, served at
?wsdl by the engine's generic service OrvaneService (no descriptor names DeskService), and
enough for zeep to call every operation over both SOAP versions."""
import copy
import os
import re
import signal
import subprocess
import sys
import unittest

import xmlschema
import zeep
from lxml import etree

PROGRAM, REPOSITORY, INSTALL_ROOT, SYSTEM_ROOT, COMPONENT, WSDL_FILE = sys.argv[1:7]
XSD = "{http://www.w3.org/2001/XMLSchema}schema"
WSDL_SCHEMA = os.path.join(os.path.dirname(xmlschema.__file__), "schemas", "WSDL", "wsdl.xsd")


def standalone(schema):
    """The WSDL's schema as a document of its own, with the prefixes in scope of it."""
    made = etree.Element(XSD, attrib=dict(schema.attrib), nsmap=schema.nsmap)
    made.extend(copy.deepcopy(child) for child in schema)
    return made


def shape(element):
    """The element's name, attributes, text and child elements, for comparing documents."""
    return (element.tag, sorted(element.attrib.items()), (element.text or "").strip(),
            [shape(child) for child in element if isinstance(child.tag, str)])


class Server:
    """ostrak_http_server on a free loopback port, serving the tree's engine repository with
    the test application as the system root of the environment."""

    def __init__(self):
        environment = dict(os.environ, ORVANE_SCACPP=INSTALL_ROOT, ORVANE_SCACPP_ROOT=SYSTEM_ROOT,
                           ORVANE_SCACPP_COMPONENT=COMPONENT)
        # The runtime's model stays in memory until the process ends, by design.
        environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        self.process = subprocess.Popen(
            [PROGRAM, "-r", REPOSITORY, "-p", "0", "-t", "4", "-l", "1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=environment, text=True)
        line = self.process.stdout.readline()
        port = re.search(r"127\.0\.0\.1:(\d+)/", line)
        if not port:
            self.stop()
            raise RuntimeError("the server did not start: " + line)
        self.address = "http://127.0.0.1:%s/ostrak/services/DeskService" % port.group(1)

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout=30)


class TheGeneratedWsdl(unittest.TestCase):
    def test_is_valid_wsdl_with_a_valid_schema(self):
        # The WSDL 1.1 schema, and the SOAP 1.1 binding's schema for its extension elements
        # (xmlschema ships both). Every reference between the parts is resolved by zeep below.
        xmlschema.XMLSchema(WSDL_SCHEMA).validate(WSDL_FILE)
        soap = xmlschema.XMLSchema(os.path.join(os.path.dirname(WSDL_SCHEMA), "wsdl-soap.xsd"))
        wsdl = etree.parse(WSDL_FILE).getroot()
        extensions = wsdl.findall(".//{http://schemas.xmlsoap.org/wsdl/soap/}*")
        self.assertTrue(extensions)
        for element in extensions:
            soap.validate(etree.tostring(element))
        etree.XMLSchema(standalone(wsdl.find(".//" + XSD)))


class ZeepCallsTheGeneratedWsdl(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()
        cls.client = zeep.Client(cls.server.address + "?wsdl")
        wsdl = etree.fromstring(cls.client.transport.load(cls.server.address + "?wsdl"))
        cls.schema = etree.XMLSchema(standalone(wsdl.find(".//" + XSD)))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def services(self):
        for version in ("11", "12"):
            name = "{DeskService}DeskServiceSoap%sBinding" % version
            yield version, self.client.create_service(name, self.server.address)

    def test_the_served_wsdl_is_the_generated_one_with_this_address(self):
        served = etree.fromstring(self.client.transport.load(self.server.address + "?wsdl"))
        written = etree.parse(WSDL_FILE).getroot()
        address = ".//{http://schemas.xmlsoap.org/wsdl/%s}address"
        locations = [e.get("location") for kind in ("soap/", "soap12/")
                     for e in served.iterfind(address % kind)]
        self.assertEqual(locations, [self.server.address] * 2)
        for document in (served, written):
            for kind in ("soap/", "soap12/"):
                for element in document.iterfind(address % kind):
                    element.set("location", "")
        self.assertEqual(shape(served), shape(written))
        # So the WSDL alone is enough: its own port, no address given by hand.
        self.assertEqual(self.client.service.scale(value=2.5, factor=4), 10.0)

    def test_every_kind_of_value(self):
        cases = [
            ("scale", dict(value=2.5, factor=4), 10.0),
            ("greet", dict(name="Ada", formal=True), "Good day, Ada"),
            ("greet", dict(name="Ada <&>", formal=False), "Hi, Ada <&>"),
            ("isShort", dict(text="abc", limit=5), True),
            ("isShort", dict(text="abcdef", limit=5), False),
            ("half", dict(value=3.0, unused=-2), 1.5),
            ("next", dict(value=41), 42),
            ("reset", dict(), None),
        ]
        for version, service in self.services():
            for operation, arguments, expected in cases:
                with self.subTest(version=version, operation=operation, arguments=arguments):
                    self.assertEqual(getattr(service, operation)(**arguments), expected)
                    with self.client.settings(raw_response=True):
                        response = getattr(service, operation)(**arguments)
                    self.assertEqual(response.status_code, 200, response.text)
                    envelope = etree.fromstring(response.content)
                    body = [c for c in envelope if etree.QName(c).localname == "Body"][0]
                    self.schema.assertValid(body[0])

    def test_a_data_object_goes_there_and_back(self):
        # A data object of a type from the composite's own schema, sent as its xsi:type (zeep's
        # way with xsd:anyType), and plain text, which the component gets as an open object.
        notes = os.path.join(os.path.dirname(WSDL_FILE), "notes.xsd")
        note_type = zeep.xsd.Schema(etree.parse(notes).getroot()).get_type("{urn:notes}Note")
        note = zeep.xsd.AnyObject(note_type, note_type(to="Ada", text="a < b & c"))
        for version, service in self.services():
            with self.subTest(version=version):
                returned = service.echoNote(note=note)
                self.assertEqual([(etree.QName(e).text, e.text) for e in returned],
                                 [("{urn:notes}to", "Ada"), ("{urn:notes}text", "a < b & c")])
                self.assertEqual(service.echoNote(note="just text"), "just text")

    def test_a_failing_component_is_a_fault(self):
        for version, service in self.services():
            with self.subTest(version=version):
                with self.assertRaises(zeep.exceptions.Fault):
                    service.fail(code=7)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
