"""Which composite services orvane-cppgen --wsdl describes, on small composites written by the
test: a WSDL only where the runtime would use the default operations of a C++ component."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PYTHON, GENERATOR = sys.argv[1:3]

HEADER = """class Box {
public:
    virtual ~Box() = default;
    virtual long put(long item, int count) = 0;
    virtual char tag() = 0;
};
class Bin {
public:
    virtual ~Bin() = default;
    virtual void empty() = 0;
};
class BoxImpl : public Box, public Bin {
public:
    long put(long item, int count) override { return item * count; }
    char tag() override { return 'b'; }
    void empty() override {}
};
"""
COMPONENT_TYPE = """<componentType xmlns="http://www.osoa.org/xmlns/sca/1.0">
  <service name="BoxService"><interface.cpp header="BoxImpl.h" class="Box"/></service>
  <service name="BinService"><interface.cpp header="BoxImpl.h" class="Bin"/></service>
</componentType>
"""
WSDL = """<?xml version="1.0"?>
<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" targetNamespace="%s"/>
"""


def composite(services, library="lib/Box"):
    return """<composite xmlns="http://www.osoa.org/xmlns/sca/1.0" name="box">
  %s
  <component name="BoxComponent">
    <implementation.cpp library="%s" header="BoxImpl.h"/>
  </component>
</composite>
""" % (services, library)


def service(name, binding="<binding.ws/>", target="BoxComponent/BoxService", extra=""):
    return '<service name="%s"><reference>%s</reference>%s%s</service>' % (
        name, target, extra, binding)


class GeneratedWsdl(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="orvane-cppgen-wsdl-")
        self.wsdl_dir = os.path.join(self.directory, "out")
        self.write("BoxImpl.h", HEADER)
        self.write("BoxImpl.componentType", COMPONENT_TYPE)

    def tearDown(self):
        shutil.rmtree(self.directory)

    def write(self, name, text):
        with open(os.path.join(self.directory, name), "w", encoding="utf-8") as output:
            output.write(text)

    def generate(self, *options):
        return subprocess.run([PYTHON, GENERATOR, "-o", self.wsdl_dir, "--wsdl", self.wsdl_dir,
                               "--library", "lib/Box"] + list(options) + [self.directory],
                              capture_output=True, text=True)

    def described(self):
        run = self.generate("--list-outputs")
        self.assertEqual(run.returncode, 0, run.stderr)
        return sorted(os.path.basename(line) for line in run.stdout.splitlines()
                      if line.endswith(".wsdl")), run.stderr

    def test_which_services_get_a_description(self):
        cases = [
            ("a bare binding.ws", service("BoxWs"), ["BoxWs.wsdl"], ""),
            ("a single-service target needs no service name; two do",
             service("BoxWs", target="BoxComponent"), None,
             "component BoxComponent offers 2 services; name one in the reference"),
            ("a binding that is not the first", service(
                "BoxWs", binding="<binding.sca/><binding.ws/>"), [], ""),
            ("a WSDL interface", service(
                "BoxWs", extra='<interface.wsdl interface="urn:x#wsdl.interface(P)"/>'), [], ""),
            ("an endpoint that a WSDL file of the composite has",
             service("BoxWs", binding='<binding.ws endpoint="urn:box#wsdl.endpoint(S/P)"/>'),
             [], ""),
            ("an endpoint that no WSDL file has",
             service("BoxWs", binding='<binding.ws endpoint="urn:lost#wsdl.endpoint(S/P)"/>'),
             [], "no WSDL file of %s has the namespace urn:lost of its binding.ws endpoint"),
            ("a hand-written WSDL in the service's namespace", service("Described"), [], ""),
            ("an unknown component service", service("BoxWs", target="BoxComponent/Nothing"),
             None, "composite service BoxWs: component BoxComponent has no service Nothing"),
            ("a component of another library", service("Other", target="OtherComponent"),
             [], ""),
        ]
        self.write("box.wsdl", WSDL % "urn:box")
        self.write("described.wsdl", WSDL % "Described")
        for what, services, expected, message in cases:
            with self.subTest(what):
                self.write("box.composite", composite(services) if "Other" not in services else
                           composite(services).replace(
                               "</composite>",
                               '<component name="OtherComponent"><implementation.cpp '
                               'library="lib/Other" header="BoxImpl.h"/></component></composite>'))
                if expected is None:
                    run = self.generate("--list-outputs")
                    self.assertEqual(run.returncode, 1)
                    self.assertIn(message, run.stderr)
                    continue
                names, warnings = self.described()
                self.assertEqual(names, expected)
                if message:
                    self.assertIn(message % self.directory, warnings)
                else:
                    self.assertEqual(warnings, "")

    def test_a_description_it_wrote_itself_is_written_again(self):
        # The composite's own directory as the place of the description (DESTINATION at the
        # sources): the generated file does not count as a WSDL of the composite.
        self.write("box.composite", composite(service("BoxWs")))
        self.wsdl_dir = self.directory
        for _ in range(2):
            run = self.generate()
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(self.described()[0], ["BoxWs.wsdl"])

    def test_types_the_soap_service_cannot_carry_are_named(self):
        self.write("box.composite", composite(service("BoxWs")))
        run = self.generate()
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(os.path.join(self.wsdl_dir, "BoxWs.wsdl"), encoding="utf-8") as wsdl:
            text = wsdl.read()
        self.assertIn('<xsd:element name="item" type="xsd:long"/>', text)
        self.assertIn('<xsd:element name="return" type="xsd:byte"/>', text)
        warnings = run.stderr.splitlines()
        self.assertEqual(len(warnings), 2, run.stderr)
        self.assertIn("method Box::put: parameter item is xsd:long in BoxWs.wsdl, which the SOAP "
                      "service does not take yet", warnings[0])
        self.assertIn("method Box::tag: its char result cannot be returned", warnings[1])

    def test_a_method_named_like_a_response_element_is_refused(self):
        self.write("BoxImpl.h", HEADER.replace(
            "    virtual char tag() = 0;\n",
            "    virtual char tag() = 0;\n    virtual int putResponse(int code) = 0;\n").replace(
            "    char tag() override { return 'b'; }\n",
            "    char tag() override { return 'b'; }\n"
            "    int putResponse(int code) override { return code; }\n"))
        self.write("box.composite", composite(service("BoxWs")))
        run = self.generate()
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertEqual(run.stderr,
                         "orvane-cppgen: %s/BoxImpl.h:6: error: method Box::putResponse: its "
                         "request element putResponse is also the response element of put, so "
                         "BoxWs.wsdl cannot describe both; rename one\n" % self.directory)
        self.assertFalse(os.path.exists(os.path.join(self.wsdl_dir, "BoxWs.wsdl")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
