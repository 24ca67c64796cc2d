// XML load and save of a schema-typed 5 MB document, next to libxml2's parse and dump of it.
#include "commonj/sdo/SDO.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace commonj::sdo;

namespace {

// Compares loading and saving a generated XML document as data objects with libxml2's parse and
// dump of the same text, in time and in memory. The benchmarks share the text from document() and
// the schema-aware helper from helper(), each built once. For memory, main starts this program
// again through runChild, once per mode, and the child's measure prints two numbers that the
// parent reads back. These memory figures are printed first; the timed runs follow, and the
// reporter adds their ratios at the end.
constexpr int kRecords = 20000;

// Must agree with what document() writes: the same element names in the same order. Because
// elementFormDefault is qualified, the child elements there carry the b: prefix, while the
// attributes have none.
const char* const kSchema =
    "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:b='urn:bench'"
    " targetNamespace='urn:bench' elementFormDefault='qualified'>"
    "<xs:element name='records'><xs:complexType><xs:sequence>"
    "<xs:element name='record' type='b:Record' maxOccurs='unbounded'/>"
    "</xs:sequence></xs:complexType></xs:element>"
    "<xs:complexType name='Record'><xs:sequence>"
    "<xs:element name='name' type='xs:string'/><xs:element name='email' type='xs:string'/>"
    "<xs:element name='city' type='xs:string'/><xs:element name='amount' type='xs:double'/>"
    "<xs:element name='count' type='xs:int'/></xs:sequence>"
    "<xs:attribute name='id' type='xs:int'/><xs:attribute name='status' type='xs:string'/>"
    "</xs:complexType></xs:schema>";

const std::string& document() {
    static const std::string text = [] {
        std::ostringstream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<b:records xmlns:b=\"urn:bench\">\n";
        for (int i = 0; i < kRecords; ++i) {
            // Values vary with i: every third record, from 0 on, is suspended. Record 1000 gets
            // district 30, amount 1250 and count 0. Amounts print with the stream's default six
            // significant digits, so record 19999 shows 24998.8.
            out << "  <b:record id=\"" << i << "\" status=\"" << (i % 3 ? "active" : "suspended")
                << "\">\n    <b:name>Customer number " << i << " of the benchmark ledger</b:name>\n"
                << "    <b:email>customer." << i << "@accounts.example.org</b:email>\n"
                << "    <b:city>City of the " << (i % 97) << "th district, far away</b:city>\n"
                << "    <b:amount>" << (i * 1.25) << "</b:amount>\n    <b:count>" << (i % 1000)
                << "</b:count>\n  </b:record>\n";
        }
        out << "</b:records>\n";
        return out.str();
    }();
    return text;
}

// The schema is defined before the XML helper is made from the same data factory, so that the
// types are there when the first document is loaded.
XMLHelperPtr helper() {
    static XMLHelperPtr xml = [] {
        XSDHelperPtr xsd = HelperProvider::getXSDHelper();
        xsd->define(kSchema);
        return HelperProvider::getXMLHelper(xsd->getDataFactory());
    }();
    return xml;
}

// The parser options of the helper's load.
constexpr int kLoadOptions = XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_NOCDATA;

// What each benchmark times, over the text it is given.
void parseLoop(benchmark::State& state, const std::string& text, int options) {
    for (auto _ : state) {
        xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                    options);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
}

void loadLoop(benchmark::State& state, const std::string& text) {
    XMLHelperPtr xml = helper();
    for (auto _ : state) {
        XMLDocumentPtr doc = xml->load(text);
        if (!doc->getRootDataObject() || xml->getErrorCount() != 0) {
            state.SkipWithError(xml->getErrorCount() ? xml->getErrorMessage(0) : "not loaded");
            break;
        }
    }
}

void dumpLoop(benchmark::State& state, const std::string& text, int options) {
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                options);
    for (auto _ : state) {
        xmlChar* out = nullptr;
        int size = 0;
        xmlDocDumpMemory(doc, &out, &size);
        benchmark::DoNotOptimize(out);
        xmlFree(out);
    }
    xmlFreeDoc(doc);
}

void saveLoop(benchmark::State& state, const std::string& text) {
    XMLHelperPtr xml = helper();
    XMLDocumentPtr doc = xml->load(text);
    for (auto _ : state) {
        std::string out = xml->save(doc, -1);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Libxml2Parse(benchmark::State& state) {
    parseLoop(state, document(), 0);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document().size()));
}

// The same parse with the options the helper parses with (no network, compact text nodes,
// CDATA as text): what the load costs beyond libxml2's part of it.
void BM_Libxml2ParseLoadOptions(benchmark::State& state) {
    parseLoop(state, document(), kLoadOptions);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document().size()));
}

void BM_SdoLoad(benchmark::State& state) {
    loadLoop(state, document());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document().size()));
}

void BM_Libxml2Dump(benchmark::State& state) {
    dumpLoop(state, document(), 0);
}

void BM_SdoSave(benchmark::State& state) {
    saveLoop(state, document());
}

// Documents of other shapes, loaded as open content (no schema declares them): n distinct
// element names, n distinct attribute names, n elements each in a namespace of its own,
// chains of 250 nested elements (the parser refuses more than 256 levels), and n elements of
// one name. Load and save must stay linear in the size for each of them.
enum Shape { kDistinctElements, kDistinctAttributes, kNamespaces, kDeep, kWide, kShapeCount };
const char* const kShapeNames[] = {"distinct elements", "distinct attributes",
                                   "a namespace each", "deep chains", "wide"};
constexpr int kSmall = 8000;
constexpr int kLarge = 32000;

const std::string& shapeDocument(int shape, int n) {
    static std::map<std::pair<int, int>, std::string> documents;
    std::string& text = documents[{shape, n}];
    if (!text.empty()) {
        return text;
    }
    std::ostringstream out;
    out << "<s:doc xmlns:s=\"urn:shapes\"";
    if (shape == kDistinctAttributes) {
        for (int i = 0; i < n; ++i) {
            out << " a" << i << "=\"v" << i << "\"";
        }
    }
    out << ">";
    switch (shape) {
    case kDistinctElements:
        for (int i = 0; i < n; ++i) {
            out << "<s:e" << i << ">v" << i << "</s:e" << i << ">";
        }
        break;
    case kNamespaces:
        for (int i = 0; i < n; ++i) {
            out << "<p" << i << ":e xmlns:p" << i << "=\"urn:n" << i << "\">v</p" << i << ":e>";
        }
        break;
    case kDeep:
        for (int chain = 0; chain < n / 250; ++chain) {
            for (int i = 0; i < 250; ++i) {
                out << "<s:d>";
            }
            out << "v";
            for (int i = 0; i < 250; ++i) {
                out << "</s:d>";
            }
        }
        break;
    case kWide:
        for (int i = 0; i < n; ++i) {
            out << "<s:w>v" << i << "</s:w>";
        }
        break;
    default:
        break;
    }
    out << "</s:doc>";
    text = out.str();
    return text;
}

const std::string& shapeDocumentOf(const benchmark::State& state) {
    return shapeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_ShapeParse(benchmark::State& state) {
    parseLoop(state, shapeDocumentOf(state), kLoadOptions);
}

void BM_ShapeLoad(benchmark::State& state) {
    loadLoop(state, shapeDocumentOf(state));
}

void BM_ShapeDump(benchmark::State& state) {
    dumpLoop(state, shapeDocumentOf(state), kLoadOptions);
}

void BM_ShapeSave(benchmark::State& state) {
    saveLoop(state, shapeDocumentOf(state));
}

void shapeArguments(benchmark::internal::Benchmark* b) {
    for (int shape = 0; shape < kShapeCount; ++shape) {
        b->Args({shape, kSmall});
        b->Args({shape, kLarge});
    }
}

BENCHMARK(BM_Libxml2Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2ParseLoadOptions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdoLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Dump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdoSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeParse)->Apply(shapeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeLoad)->Apply(shapeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeDump)->Apply(shapeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeSave)->Apply(shapeArguments)->Unit(benchmark::kMillisecond);

// Resident-set figures of this process, in kB, from /proc/self/status.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, std::strlen(field), field) == 0) {
            // Skips the field and the one character after it; strtol passes over further blanks
            // and stops at the unit. A line "VmRSS:", a tab and "5120 kB" gives 5120.
            return std::strtol(line.c_str() + std::strlen(field) + 1, nullptr, 10);
        }
    }
    return -1;
}

// Child mode: load the document once the libxml2 way or the data-object way and print the
// growth of the peak resident set and of the resident set kept afterwards.
int measure(const std::string& mode) {
    // The text, the helper and the parser are set up before the first reading, so their memory
    // does not count as growth.
    const std::string& text = document();
    XMLHelperPtr xml = mode == "sdo" ? helper() : XMLHelperPtr();
    xmlInitParser();
    long before = statusKb("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5"; // restarts the peak (VmHWM) from now
    xmlDoc* tree = nullptr;
    XMLDocumentPtr doc;
    if (mode == "sdo") {
        doc = xml->load(text);
    } else {
        tree = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0);
    }
    long peak = statusKb("VmHWM:");
    malloc_trim(0); // hands freed memory (the helper's parse tree) back before "kept" is read
    // The tree or the data objects are still alive here, so the difference to before is what the
    // loaded document keeps.
    long after = statusKb("VmRSS:");
    // Standard output must hold just these two numbers, since runChild scans for them. With 20000
    // kB before, a peak of 90000 and 60000 after, it prints "70000 40000".
    std::printf("%ld %ld\n", peak - before, after - before);
    xmlFreeDoc(tree);
    return 0;
}

// A process of its own for each mode keeps memory left over from one load out of the other's
// figures. Returns true only if both numbers were read and the child exited with 0.
bool runChild(const char* self, const char* mode, long& peak, long& kept) {
    std::string command = std::string(self) + " --measure=" + mode;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return false;
    }
    bool ok = std::fscanf(pipe, "%ld %ld", &peak, &kept) == 2;
    // pclose stands first so that it runs, and the child is waited for, even when the scan failed.
    return pclose(pipe) == 0 && ok;
}

// Prints each data-object figure as a ratio to its libxml2 baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Passing OO_Tabular alone leaves colour out of the output.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        ratio("load / xmlReadMemory+xmlFreeDoc", "BM_SdoLoad", "BM_Libxml2Parse");
        ratio("save / xmlDocDumpMemory", "BM_SdoSave", "BM_Libxml2Dump");
        ratio("load / parse with the load's options", "BM_SdoLoad", "BM_Libxml2ParseLoadOptions");
        for (int shape = 0; shape < kShapeCount; ++shape) {
            shapeRatios(shape);
        }
    }

private:
    void ratio(const char* label, const char* measured, const char* baseline) {
        if (times_.count(measured) && times_.count(baseline) && times_[baseline] > 0) {
            std::printf("ratio %-38s %.2fx\n", label, times_[measured] / times_[baseline]);
        }
    }
    // For one shape: load and save of the large document against libxml2's, and how each
    // grows from the small document to the large one, four times its size (1.00x: linear).
    void shapeRatios(int shape) {
        auto name = [shape](const char* benchmark, int n) {
            return std::string(benchmark) + "/" + std::to_string(shape) + "/" + std::to_string(n);
        };
        const std::string label = kShapeNames[shape];
        ratio((label + ": load / parse").c_str(), name("BM_ShapeLoad", kLarge).c_str(),
              name("BM_ShapeParse", kLarge).c_str());
        ratio((label + ": save / dump").c_str(), name("BM_ShapeSave", kLarge).c_str(),
              name("BM_ShapeDump", kLarge).c_str());
        for (const char* measured : {"BM_ShapeLoad", "BM_ShapeSave"}) {
            const std::string small = name(measured, kSmall);
            const std::string large = name(measured, kLarge);
            if (times_.count(small) && times_.count(large) && times_[small] > 0) {
                std::printf("ratio %-38s %.2fx\n",
                            (label + (measured[8] == 'L' ? ": load" : ": save") + " growth 4n/n/4")
                                .c_str(),
                            times_[large] / times_[small] * kSmall / kLarge);
            }
        }
    }

    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    // Child mode is handled before anything is printed, because the parent expects the numbers at
    // the start of the output. The prefix has 10 characters, so "--measure=sdo" passes on "sdo".
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--measure=", 10) == 0) {
            return measure(argv[i] + 10);
        }
    }
    std::printf("document: %d records, %zu bytes\n", kRecords, document().size());
    long libxmlPeak = 0, libxmlKept = 0, sdoPeak = 0, sdoKept = 0;
    char* self = realpath("/proc/self/exe", nullptr); // the shell of popen must not see "self"
    // The calls stop at the first failure, and the last two tests guard the divisions below
    // against a zero or negative baseline.
    bool measured = self && runChild(self, "libxml", libxmlPeak, libxmlKept) &&
                    runChild(self, "sdo", sdoPeak, sdoKept) && libxmlPeak > 0 && libxmlKept > 0;
    std::free(self);
    if (measured) {
        std::printf("memory libxml2 tree: peak +%ld kB, kept %ld kB\n", libxmlPeak, libxmlKept);
        std::printf("memory data objects: peak +%ld kB, kept %ld kB\n", sdoPeak, sdoKept);
        std::printf("ratio %-38s %.2fx\n", "peak RSS of load / libxml2 tree",
                    double(sdoPeak) / double(libxmlPeak));
        std::printf("ratio %-38s %.2fx\n", "kept RSS of graph / libxml2 tree",
                    double(sdoKept) / double(libxmlKept));
    } else {
        std::printf("memory: child measurement failed\n");
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
