"""zeep reads a WSDL description of three files (the WSDL, a schema it imports from another
directory and a part that schema includes) through the server's address alone, and calls the
service it describes."""
import sys
import unittest
import urllib.error
import urllib.request

import zeep

from server_process import ServerProcess

PROGRAM, REPOSITORY = sys.argv[1], sys.argv[2]


class ZeepReadsADescriptionOfSeveralFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = ServerProcess(PROGRAM, REPOSITORY, "-t", "2")

    @classmethod
    def tearDownClass(cls):
        status = cls.server.stop()
        assert status == 0, cls.server.errors[-3000:]

    def test_both_ports_through_the_served_description(self):
        client = zeep.Client(self.server.base + "SplitEcho?wsdl")
        for name in ("EchoSoap11Port", "EchoSoap12Port"):
            with self.subTest(port=name):
                self.assertEqual(client.bind("SplitEcho", name).echo(text="split ü"), "split ü")

    def test_files_the_description_does_not_name_are_not_served(self):
        for document in ("../schemas/unlisted.xsd", "../../../../../../etc/passwd",
                         "../wsdl/SplitEcho.wsdl", ""):
            with self.subTest(document=document):
                url = self.server.base + "SplitEcho?xsd=" + urllib.request.quote(document)
                with self.assertRaises(urllib.error.HTTPError) as refused:
                    urllib.request.urlopen(url, timeout=10)
                self.assertEqual(refused.exception.code, 404)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
