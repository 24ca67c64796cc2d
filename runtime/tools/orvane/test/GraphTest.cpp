// Tests of `orvane graph`: the DOT text read back, and the SVG that dot draws from it.
#include "ToolTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace orvane {
namespace tools {
namespace test {
namespace {

RunResult graph(const std::string& sample, std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), {"graph", "--root", stagedSample(sample)});
    return runOrvane(arguments);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Graph, TheDotTextHasEveryComponentWireAndBinding) {
    const RunResult result = graph("GrandLedger");
    ASSERT_EQ(0, result.status) << result.err;
    const std::string& dot = result.out;
    EXPECT_EQ(0u, dot.find("digraph assembly {"));
    EXPECT_TRUE(has(dot, "subgraph \"cluster_sample.grandledger\" {"));
    EXPECT_TRUE(has(dot, "subgraph \"cluster_GrandLedger\" {"));
    for (const char* component :
         {"\"sample.grandledger/AccountComponent\" [shape=plain",
          "\"sample.grandledger/ConversionComponent\" [shape=plain",
          "\"GrandLedger/GrandLedger\" [shape=plain"}) {
        EXPECT_TRUE(has(dot, component)) << component;
    }
    // Wires from reference ports on the right to composite references, the promotion of the
    // composite service, and the composite implementing the top-level component.
    EXPECT_TRUE(has(dot, "\"sample.grandledger/ConversionComponent\":r0:e -> "
                         "\"sample.grandledger/reference:CalculatorByWsdl\";"));
    EXPECT_TRUE(has(dot, "\"sample.grandledger/ConversionComponent\":r1:e -> "
                         "\"sample.grandledger/reference:CalculatorPlain\";"));
    EXPECT_TRUE(has(dot, "\"sample.grandledger/service:GrandLedgerService\" -> "
                         "\"sample.grandledger/AccountComponent\":s0:w"));
    EXPECT_TRUE(has(dot, "[lhead=\"cluster_sample.grandledger\", style=dashed"));
    EXPECT_TRUE(has(dot, "binding.ws<br/>http://127.0.0.1:9091/ostrak/services/CalculatorService"));
    // A binding described by a WSDL port is labelled with the port's address.
    EXPECT_TRUE(has(dot, "<b>CalculatorByWsdl</b><br/><font point-size=\"9\">binding.ws<br/>"
                         "http://127.0.0.1:9091/ostrak/services/CalculatorService</font>"));
    EXPECT_TRUE(has(dot, "<b>GrandLedgerService</b><br/><font point-size=\"9\">binding.ws<br/>"
                         "http://127.0.0.1:9090/ostrak/services/GrandLedgerService</font>"));
    EXPECT_TRUE(has(dot, "<td port=\"s0\" bgcolor=\"#dbe9f6\">ConversionService</td>"));

    const RunResult calculator = graph("Calculator");
    EXPECT_TRUE(has(calculator.out, "\"sample.calculator/CalculatorComponent\":r0:e -> "
                                    "\"sample.calculator/DivideComponent\":s0:w;"));
}

TEST(Graph, WritesDotAndSvgFiles) {
    char directory[] = "/tmp/orvane-graph-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(directory));
    const std::string dotFile = std::string(directory) + "/calculator.dot";
    const std::string svgFile = std::string(directory) + "/calculator.svg";
    const RunResult dot = graph("Calculator", {"-o", dotFile});
    ASSERT_EQ(0, dot.status) << dot.err;
    EXPECT_EQ("", dot.out);
    EXPECT_EQ(graph("Calculator").out, readFile(dotFile));

    const RunResult svg = graph("Calculator", {"-o", svgFile});
    ASSERT_EQ(0, svg.status) << svg.err;
    // Well-formed, with one node per component and one per composite service.
    const char* const script =
        "import sys, xml.etree.ElementTree as ET\n"
        "ns = {'s': 'http://www.w3.org/2000/svg'}\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "titles = sorted(g.find('s:title', ns).text for g in root.iter('{http://www.w3.org/2000/svg}g')"
        " if g.get('class') == 'node')\n"
        "expected = ['Calculator/Calculator', 'sample.calculator/CalculatorComponent',"
        " 'sample.calculator/DivideComponent', 'sample.calculator/service:CalculatorService',"
        " 'sample.calculator/service:DivideService']\n"
        "assert titles == expected, titles\n"
        "edges = [g for g in root.iter('{http://www.w3.org/2000/svg}g') if g.get('class') == 'edge']\n"
        "assert len(edges) == 4, len(edges)\n";
    const RunResult parsed = runProgram({ORVANE_TOOL_TEST_PYTHON, "-c", script, svgFile});
    EXPECT_EQ(0, parsed.status) << parsed.err;

    const RunResult unwritable = graph("Calculator", {"-o", "/nonexistent/dir/x.svg"});
    EXPECT_EQ(1, unwritable.status);
    EXPECT_TRUE(has(unwritable.err, "x.svg")) << unwritable.err;
    std::remove(dotFile.c_str());
    std::remove(svgFile.c_str());
    rmdir(directory);
}

TEST(Graph, AFailedLoadDrawsNothingAndSaysWhy) {
    const RunResult result =
        runOrvane({"graph", "--root", std::string(ORVANE_TOOL_TEST_APPS) + "/missing-implementation"});
    EXPECT_EQ(1, result.status);
    EXPECT_EQ("", result.out);
    EXPECT_EQ("orvane graph: Broken.composite:8: SystemConfigurationException: No implementation "
              "for component: Divider\n",
              result.err);
}

} // namespace
} // namespace test
} // namespace tools
} // namespace orvane
