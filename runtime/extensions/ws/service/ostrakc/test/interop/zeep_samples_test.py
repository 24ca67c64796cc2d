"""zeep, a SOAP client written by others, calls the Calculator and GrandLedger composite
services through the WSDL the server serves, over both bindings, and every response Body is
validated against the schema of that WSDL."""
import copy
import datetime
import decimal
import os
import re
import signal
import subprocess
import sys
import tempfile
import unittest

import zeep
from lxml import etree

PROGRAM, REPOSITORY, INSTALL_ROOT = sys.argv[1], sys.argv[2], sys.argv[3]
XSD = "{http://www.w3.org/2001/XMLSchema}schema"


class Server:
    """ostrak_http_server on a free loopback port, serving the repository."""

    def __init__(self):
        environment = dict(os.environ, ORVANE_SCACPP=INSTALL_ROOT,
                           ORVANE_SCACPP_ROOT=os.path.join(INSTALL_ROOT, "samples"),
                           ORVANE_SCACPP_COMPONENT="Calculator")
        # Under the sanitizers the server is checked for leaks when it stops, all but the
        # embedded Python interpreter's own.
        environment["LSAN_OPTIONS"] = "suppressions=" + os.path.join(
            os.path.dirname(os.path.abspath(__file__)), "..", "lsan.supp")
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(
            [PROGRAM, "-r", REPOSITORY, "-p", "0", "-t", "4", "-l", "1"],
            stdout=subprocess.PIPE, stderr=self.errors, env=environment, text=True)
        line = self.process.stdout.readline()
        port = re.search(r"127\.0\.0\.1:(\d+)/", line)
        if not port:
            self.stop()
            raise RuntimeError("the server did not start: " + line)
        self.base = "http://127.0.0.1:%s/ostrak/services/" % port.group(1)

    def stop(self):
        """The server's exit status, and the end of what it wrote to its standard error."""
        self.process.send_signal(signal.SIGTERM)
        status = self.process.wait(timeout=30)
        self.errors.seek(0)
        return status, self.errors.read()[-3000:]


class ZeepCallsTheSamples(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()

    @classmethod
    def tearDownClass(cls):
        status, errors = cls.server.stop()
        assert status == 0, errors

    def client(self, service):
        address = self.server.base + service
        client = zeep.Client(address + "?wsdl")
        wsdl = etree.fromstring(client.transport.load(address + "?wsdl"))
        return client, address, etree.XMLSchema(self.standalone(wsdl.find(".//" + XSD)))

    @staticmethod
    def standalone(schema):
        """The WSDL's schema as a document of its own, with the prefixes in scope of it."""
        made = etree.Element(XSD, attrib=dict(schema.attrib), nsmap=schema.nsmap)
        made.extend(copy.deepcopy(child) for child in schema)
        return made

    def validated(self, client, service, operation, **arguments):
        """The operation's raw response, whose Body content must be valid by the schema."""
        with client.settings(raw_response=True):
            response = getattr(service, operation)(**arguments)
        self.assertEqual(response.status_code, 200, response.text)
        envelope = etree.fromstring(response.content)
        body = [child for child in envelope if etree.QName(child).localname == "Body"][0]
        return body[0]

    def test_calculator_over_both_bindings(self):
        client, address, schema = self.client("CalculatorService")
        cases = [("add", 40, 2, 42), ("sub", 1.5, 4, -2.5), ("mul", 6, 7, 42), ("div", 7, 2, 4)]
        for binding in ("CalculatorSoap11Binding", "CalculatorSoap12Binding"):
            service = client.create_service("{http://sample/calculator}" + binding, address)
            for operation, a, b, expected in cases:
                with self.subTest(binding=binding, operation=operation):
                    self.assertEqual(getattr(service, operation)(a=a, b=b), expected)
                    element = self.validated(client, service, operation, a=a, b=b)
                    schema.assertValid(element)

    def test_grandledger_report(self):
        client, address, schema = self.client("GrandLedgerService")
        for binding in ("GrandLedgerSoap11Binding", "GrandLedgerSoap12Binding"):
            service = client.create_service("{http://sample/grandledger}" + binding, address)
            with self.subTest(binding=binding):
                report = service.getAccountReport(customerID="C-1001")
                self.assertEqual(report.customerName, "Ada Lovelace")
                self.assertEqual(report.currency, "EUR")
                self.assertIsInstance(report.date, datetime.date)
                self.assertEqual([a.kind for a in report.account],
                                 ["checking", "savings", "brokerage"])
                self.assertEqual(report.total, decimal.Decimal("53293.62"))
                self.assertEqual(sum(a.balance for a in report.account), report.total)
                for customer in ("C-1001", "C-1002", "C-1003"):
                    schema.assertValid(self.validated(client, service, "getAccountReport",
                                                      customerID=customer))

    def test_a_failing_component_is_a_fault(self):
        client, address, _ = self.client("GrandLedgerService")
        service = client.create_service("{http://sample/grandledger}GrandLedgerSoap12Binding",
                                        address)
        with self.assertRaises(zeep.exceptions.Fault) as raised:
            service.getAccountReport(customerID="nobody")
        self.assertNotIn("nobody", raised.exception.message)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
