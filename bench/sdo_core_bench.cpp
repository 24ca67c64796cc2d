// Data-object access and creation, next to a plain struct and an unordered_map of variants.
#include "commonj/sdo/SDO.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>

using namespace commonj::sdo;

namespace {

// Measures setting, getting and creating values through data objects, beside the same work on a
// plain struct and on a hash map of variants. The shared model() holds the types, property handles
// and indexes, while outer() and filledMap() supply filled subjects; the access benchmarks fetch
// these before their loops, so that the access alone is timed. Data objects are addressed in four
// ways: by index, by Property, by name and by path. The local RatioReporter stores the times as
// runs are reported, and main turns them into a table of ratios to the map's figures.
constexpr const char* kUri = "urn:bench";

// The fields mirror the five properties that Model gives the "Record" type, so that the Create5
// benchmarks fill the same content in each form.
struct Record {
    int32_t intValue = 0;
    std::string stringValue;
    double doubleValue = 0;
    bool boolValue = false;
    int64_t longValue = 0;
};

using Variant = std::variant<bool, int32_t, int64_t, double, std::string>;
using VariantMap = std::unordered_map<std::string, Variant>;

// Ready-made std::string keys let find run without building a temporary string in each iteration.
const std::string kIntKey = "intValue";
const std::string kStringKey = "stringValue";
// At 18 characters the text exceeds the 15 that libstdc++ keeps inside a std::string, so a new
// string holding it needs a heap allocation.
const char* const kText = "a short text value";

// Defines the types once and keeps what the index and Property benchmarks need resolved
// beforehand. The pointers refer to properties of the factory's types, so the factory is held here
// for as long as they are used.
struct Model {
    DataFactoryPtr factory = DataFactory::getDataFactory();
    const Property* intProperty;
    const Property* stringProperty;
    const Property* props[5];
    unsigned int intIndex;
    unsigned int stringIndex;

    Model() {
        const char* sdo = Type::SDOTypeNamespaceURI;
        // Both types are added before any property, because "inner" of Outer names Record as its
        // type.
        factory->addType(kUri, "Record");
        factory->addType(kUri, "Outer");
        factory->addPropertyToType(kUri, "Record", "intValue", sdo, "Integer");
        factory->addPropertyToType(kUri, "Record", "stringValue", sdo, "String");
        factory->addPropertyToType(kUri, "Record", "doubleValue", sdo, "Double");
        factory->addPropertyToType(kUri, "Record", "boolValue", sdo, "Boolean");
        factory->addPropertyToType(kUri, "Record", "longValue", sdo, "Long");
        factory->addPropertyToType(kUri, "Outer", "inner", kUri, "Record");
        const Type& t = factory->getType(kUri, "Record");
        // Addresses are taken after the last property has been added, when the type is complete.
        intProperty = &t.getProperty("intValue");
        stringProperty = &t.getProperty("stringValue");
        // Indexes follow the order of the addPropertyToType calls above: 0 is intValue and 4 is
        // longValue. Create5_SDO relies on this order.
        for (unsigned int i = 0; i < 5; ++i) {
            props[i] = &t.getProperty(i);
        }
        intIndex = t.getPropertyIndex("intValue");
        stringIndex = t.getPropertyIndex("stringValue");
    }
};

Model& model() {
    // Built on the first call and then shared, so the benchmarks must call this before their timed
    // loops.
    static Model m;
    return m;
}

// Returns an Outer whose "inner" Record has its integer and string set, so that the get benchmarks
// read values that are present. The path benchmarks start from the Outer; the others take "inner"
// from it.
DataObjectPtr outer() {
    DataObjectPtr o = model().factory->create(kUri, "Outer");
    DataObjectPtr r = o->createDataObject("inner");
    r->setInteger("intValue", 1);
    r->setCString("stringValue", kText);
    return o;
}

// Fills just the two keys that the set and get benchmarks look up, which is why these use the
// result of find unchecked. The types stored here must also match their std::get calls, which
// throw on another alternative.
VariantMap filledMap() {
    VariantMap m;
    m[kIntKey] = int32_t(1);
    m[kStringKey] = std::string(kText);
    return m;
}

// ---- Integer set ----

void IntegerSet_Struct(benchmark::State& s) {
    Record r;
    int32_t v = 0;
    for (auto _ : s) {
        // Lets the address of r escape, so that the ClobberMemory below forces the store to
        // happen. Without the pair, the compiler could drop the writes to r.
        benchmark::DoNotOptimize(&r);
        r.intValue = ++v;
        benchmark::ClobberMemory();
    }
}
void IntegerSet_Map(benchmark::State& s) {
    VariantMap m = filledMap();
    int32_t v = 0;
    for (auto _ : s) {
        // The variant already holds an int32_t, so the assignment replaces the number in place.
        m.find(kIntKey)->second = ++v;
        benchmark::ClobberMemory();
    }
}
void IntegerSet_Index(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    // Fetched ahead of the loop, which keeps the search for the name out of the index figure.
    const unsigned int index = model().intIndex;
    int32_t v = 0;
    for (auto _ : s) {
        d->setInteger(index, ++v);
    }
}
void IntegerSet_Property(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    const Property& p = *model().intProperty;
    int32_t v = 0;
    for (auto _ : s) {
        d->setInteger(p, ++v);
    }
}
void IntegerSet_Name(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    int32_t v = 0;
    for (auto _ : s) {
        // The name is resolved in each iteration; the distance to the index figure shows what that
        // costs.
        d->setInteger("intValue", ++v);
    }
}
void IntegerSet_Path(benchmark::State& s) {
    DataObjectPtr d = outer();
    int32_t v = 0;
    for (auto _ : s) {
        // The path starts at the Outer object, so each call takes a step to "inner" before it
        // reaches the property.
        d->setInteger("inner/intValue", ++v);
    }
}

// ---- Integer get ----

void IntegerGet_Struct(benchmark::State& s) {
    Record r;
    r.intValue = 1;
    for (auto _ : s) {
        benchmark::DoNotOptimize(&r);
        benchmark::DoNotOptimize(r.intValue);
    }
}
void IntegerGet_Map(benchmark::State& s) {
    VariantMap m = filledMap();
    for (auto _ : s) {
        // std::get checks which alternative is held, so the map's figure includes a type check as
        // well as the lookup.
        benchmark::DoNotOptimize(std::get<int32_t>(m.find(kIntKey)->second));
    }
}
void IntegerGet_Index(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    const unsigned int index = model().intIndex;
    for (auto _ : s) {
        benchmark::DoNotOptimize(d->getInteger(index));
    }
}
void IntegerGet_Property(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    const Property& p = *model().intProperty;
    for (auto _ : s) {
        benchmark::DoNotOptimize(d->getInteger(p));
    }
}
void IntegerGet_Name(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    for (auto _ : s) {
        benchmark::DoNotOptimize(d->getInteger("intValue"));
    }
}
void IntegerGet_Path(benchmark::State& s) {
    DataObjectPtr d = outer();
    for (auto _ : s) {
        benchmark::DoNotOptimize(d->getInteger("inner/intValue"));
    }
}

// ---- String set (from a C string, as the XML side and callers do) ----

void StringSet_Struct(benchmark::State& s) {
    Record r;
    for (auto _ : s) {
        benchmark::DoNotOptimize(&r);
        // The first iteration allocates; later ones find enough capacity and just copy the
        // characters.
        r.stringValue = kText;
        benchmark::ClobberMemory();
    }
}
void StringSet_Map(benchmark::State& s) {
    VariantMap m = filledMap();
    for (auto _ : s) {
        // filledMap stored the same text, so the string's capacity already suffices and no
        // iteration allocates.
        std::get<std::string>(m.find(kStringKey)->second) = kText;
        benchmark::ClobberMemory();
    }
}
void StringSet_Index(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    const unsigned int index = model().stringIndex;
    for (auto _ : s) {
        d->setCString(index, kText);
    }
}
void StringSet_Property(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    const Property& p = *model().stringProperty;
    for (auto _ : s) {
        d->setCString(p, kText);
    }
}
void StringSet_Name(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    for (auto _ : s) {
        d->setCString("stringValue", kText);
    }
}
void StringSet_Path(benchmark::State& s) {
    DataObjectPtr d = outer();
    for (auto _ : s) {
        d->setCString("inner/stringValue", kText);
    }
}

// ---- String get (as const char*) ----

void StringGet_Struct(benchmark::State& s) {
    Record r;
    r.stringValue = kText;
    for (auto _ : s) {
        benchmark::DoNotOptimize(&r);
        // Just the pointer is consumed; the characters are not read.
        benchmark::DoNotOptimize(r.stringValue.c_str());
    }
}
void StringGet_Map(benchmark::State& s) {
    VariantMap m = filledMap();
    for (auto _ : s) {
        benchmark::DoNotOptimize(std::get<std::string>(m.find(kStringKey)->second).c_str());
    }
}
void StringGet_Index(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    const unsigned int index = model().stringIndex;
    for (auto _ : s) {
        benchmark::DoNotOptimize(d->getCString(index));
    }
}
void StringGet_Property(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    const Property& p = *model().stringProperty;
    for (auto _ : s) {
        benchmark::DoNotOptimize(d->getCString(p));
    }
}
void StringGet_Name(benchmark::State& s) {
    DataObjectPtr d = outer()->getDataObject("inner");
    for (auto _ : s) {
        benchmark::DoNotOptimize(d->getCString("stringValue"));
    }
}
void StringGet_Path(benchmark::State& s) {
    DataObjectPtr d = outer();
    for (auto _ : s) {
        benchmark::DoNotOptimize(d->getCString("inner/stringValue"));
    }
}

// ---- Create an object with five properties ----

void Create5_Struct(benchmark::State& s) {
    for (auto _ : s) {
        // The struct is put on the heap so that each iteration includes an allocation and a
        // release, as creating an object through a factory would.
        auto r = std::make_unique<Record>();
        r->intValue = 1;
        r->stringValue = kText;
        r->doubleValue = 2.5;
        r->boolValue = true;
        r->longValue = 3;
        benchmark::DoNotOptimize(r.get());
    }
}
void Create5_Map(benchmark::State& s) {
    for (auto _ : s) {
        // A new map in each iteration puts its nodes, keys and destruction into the figure.
        VariantMap m;
        // The casts choose the variant's alternative: int32_t here and int64_t for longValue. The
        // plain 2.5 and true select double and bool.
        m.emplace("intValue", int32_t(1));
        m.emplace("stringValue", std::string(kText));
        m.emplace("doubleValue", 2.5);
        m.emplace("boolValue", true);
        m.emplace("longValue", int64_t(3));
        benchmark::DoNotOptimize(&m);
    }
}
void Create5_SDO(benchmark::State& s) {
    Model& m = model();
    // The type is looked up once, so the loop times creation, the five sets and the release.
    const Type& t = m.factory->getType(kUri, "Record");
    for (auto _ : s) {
        DataObjectPtr d = m.factory->create(t);
        // The positions in props must fit the setters: integer, string, double, boolean, long. The
        // values equal those of the struct and map versions.
        d->setInteger(*m.props[0], 1);
        d->setCString(*m.props[1], kText);
        d->setDouble(*m.props[2], 2.5);
        d->setBoolean(*m.props[3], true);
        d->setLong(*m.props[4], 3);
        benchmark::DoNotOptimize(d.get());
    }
}

// Keeps every figure to print the ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Stores the figures before the base class prints them. They are in nanoseconds, the library's
    // default unit, as no benchmark here sets another.
    void ReportRuns(const std::vector<Run>& runs) override {
        // The median of repetitions when there are several, else the one run.
        for (const Run& r : runs) {
            const std::string& name = r.run_name.function_name;
            // A failed run leaves no entry, and main then omits the rows that depend on it.
            if (r.error_occurred) {
                continue;
            }
            // Once a median is stored, the name is in medians and single runs can no longer
            // replace it. Repetitions of 10, 14 and 11 ns thus end as 11, whichever kind is
            // reported first.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                times[name] = r.GetAdjustedRealTime();
                medians.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !medians.count(name)) {
                times[name] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::set<std::string> medians;
};

} // namespace

// Pastes the group's name before each suffix, so SDO_BENCH(IntegerSet) registers IntegerSet_Struct
// to IntegerSet_Path. A group needs all six functions or the macro does not compile.
#define SDO_BENCH(group)                                                                           \
    BENCHMARK(group##_Struct);                                                                     \
    BENCHMARK(group##_Map);                                                                        \
    BENCHMARK(group##_Index);                                                                      \
    BENCHMARK(group##_Property);                                                                   \
    BENCHMARK(group##_Name);                                                                       \
    BENCHMARK(group##_Path);
SDO_BENCH(IntegerSet)
SDO_BENCH(IntegerGet)
SDO_BENCH(StringSet)
SDO_BENCH(StringGet)
BENCHMARK(Create5_Struct);
BENCHMARK(Create5_Map);
BENCHMARK(Create5_SDO);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A non-const reference, since the lookups below use operator[], which a const map does not
    // offer.
    auto& t = reporter.times;
    std::printf("\n%-22s %10s %10s %10s %8s %8s\n", "figure", "ns", "map ns", "struct ns", "x map",
                "target");
    // The target is text for the last column; no figure is compared with it.
    const struct {
        const char* form;
        const char* target;
    } forms[] = {{"Index", "3"}, {"Property", "3"}, {"Name", "5"}, {"Path", "15"}};
    for (const char* group : {"IntegerSet", "IntegerGet", "StringSet", "StringGet"}) {
        std::string g = group;
        // The ratio divides by the map's time, so a group without one, for instance after
        // filtering, is left out.
        if (!t.count(g + "_Map")) {
            continue;
        }
        for (const auto& f : forms) {
            std::string name = g + "_" + f.form;
            if (t.count(name)) {
                // The fifth column is this form's time over the map's: 40 ns against 10 ns prints
                // 4.00.
                std::printf("%-22s %10.2f %10.2f %10.2f %8.2f %8s\n", name.c_str(), t[name],
                            t[g + "_Map"], t[g + "_Struct"], t[name] / t[g + "_Map"], f.target);
            }
        }
    }
    // Creation has a single data-object form, so it gets one row, with a dash where the others
    // show a target.
    if (t.count("Create5_SDO") && t.count("Create5_Map")) {
        std::printf("%-22s %10.2f %10.2f %10.2f %8.2f %8s\n", "Create5_SDO", t["Create5_SDO"],
                    t["Create5_Map"], t["Create5_Struct"], t["Create5_SDO"] / t["Create5_Map"],
                    "-");
    }
    benchmark::Shutdown();
    return 0;
}
