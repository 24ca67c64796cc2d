// RuntimeTest: runtime creation, settings, extension loading and current-component stacks.
#include "LoaderTestSupport.h"
#include "TestExtensions.h"

#include "CapturingLogWriter.h"

#include "orvane/sca/core/OrvaneRuntime.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/extension/ImplementationExtension.h"
#include "orvane/sca/extension/InterfaceExtension.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/util/Logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace orvane {
namespace sca {
namespace test {
namespace {

using model::Component;

// Runs f and returns the message of the SystemConfigurationException it throws.
template <class F>
std::string configurationError(F f) {
    // Other exception types are not caught here. They leave f and fail the calling test instead of
    // being turned into text.
    try {
        f();
    } catch (const SystemConfigurationException& e) {
        return e.getMessageText();
    }
    // This text matches no real message, so a call that wrongly succeeds shows up as a readable
    // mismatch in EXPECT_EQ.
    return "(nothing thrown)";
}

// The whole line must be equal, trailing spaces included. A prefix or substring does not count.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The value of the first level-2 line that starts with prefix.
std::string loggedValue(const CapturedLog& log, const std::string& prefix) {
    for (const std::string& line : log.messagesAt(2)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return line.substr(prefix.size());
        }
    }
    // Kept distinct from an empty value, because several tests expect a prefix to be logged with
    // nothing after it.
    return "(not logged)";
}

using SCARuntimeTest = RuntimeTest;

// The first getInstance throws before an instance is stored, so setting the variable afterwards is
// enough for the next call to succeed. The last check shows that this instance is then kept.
TEST_F(SCARuntimeTest, WithoutInstallRootNoInstanceIsKeptAndTheNextCallTriesAgain) {
    // With the root present, the missing install root is the one thing left to complain about.
    environment.set("ORVANE_SCACPP_ROOT", "/nowhere");
    EXPECT_EQ("ORVANE_SCACPP environment variable not set",
              configurationError([] { SCARuntime::getInstance(); }));
    environment.set("ORVANE_SCACPP", bareInstallRoot());
    SCARuntime* runtime = SCARuntime::getInstance();
    EXPECT_EQ(bareInstallRoot(), runtime->getInstallRoot());
    EXPECT_EQ(runtime, SCARuntime::getInstance());
}

// A non-empty setting beats both variables, and ORVANE_SCACPP_ROOT beats
// ORVANE_SCACPP_SYSTEM_ROOT. An empty setting counts as not given, while an empty variable counts
// as given: the last row sets the first variable to "" and the second to "/r2", and the expected
// root is "", not "/r2".
TEST_F(SCARuntimeTest, SystemRootComesFromTheSettingThenEachVariableInTurn) {
    struct Case {
        const char* root;
        const char* systemRoot;
        const char* setting;
        const char* expected;
    } cases[] = {
        {"/r1", nullptr, "", "/r1"},  {nullptr, "/r2", "", "/r2"}, {"/r1", "/r2", "", "/r1"},
        {"/r1", "/r2", "/r3", "/r3"}, {"", "/r2", "", ""}, // present and empty counts as set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        RuntimeEnvironment scoped;
        scoped.set("ORVANE_SCACPP", bareInstallRoot());
        // A null in the table means the variable is not set for this case, which differs from
        // setting it to an empty string.
        if (c.root != nullptr) {
            scoped.set("ORVANE_SCACPP_ROOT", c.root);
        }
        if (c.systemRoot != nullptr) {
            scoped.set("ORVANE_SCACPP_SYSTEM_ROOT", c.systemRoot);
        }
        OrvaneRuntime host("", c.setting, "");
        CapturedLog log(2);
        host.start();
        // getSystem logs the configuration root and path, so it has to run before the log is read.
        SCARuntime::getInstance()->getSystem();
        EXPECT_EQ(c.expected, loggedValue(log, "configuration root: "));
        EXPECT_EQ("", loggedValue(log, "configuration path: "));
        // The runtime outlives its facade, so without this stop the next case would meet the
        // instance built from this case's settings.
        host.stop();
    }
}

// Unlike a missing install root, a missing system root is reported after the instance has been
// stored. The first getInstance throws, the second returns that instance, and getSystem then works
// with an empty root and yields a composite without includes.
TEST_F(SCARuntimeTest, WithoutAnyRootTheFirstCallFailsAndTheInstanceStays) {
    environment.set("ORVANE_SCACPP", bareInstallRoot());
    EXPECT_EQ("ORVANE_SCACPP_ROOT environment variable not set",
              configurationError([] { SCARuntime::getInstance(); }));
    SCARuntime* runtime = SCARuntime::getInstance();
    // Capturing starts after both getInstance calls, so the root line found below must come from
    // getSystem.
    CapturedLog log(2);
    model::Composite* system = runtime->getSystem();
    EXPECT_EQ("", loggedValue(log, "configuration root: "));
    EXPECT_EQ("orvane/sca/system", system->getName());
    EXPECT_TRUE(system->getIncludes().empty());
    EXPECT_EQ(system, runtime->getSystem());
}

// Calls load directly, with no earlier getSystem to prepare the composite, then checks that
// getSystem returns the composite that load filled.
TEST_F(SCARuntimeTest, LoadBeforeGetSystemLoadsIntoTheSystemComposite) {
    environment.set("ORVANE_SCACPP", installRoot());
    environment.set("ORVANE_SCACPP_ROOT", testData("duplicates"));
    SCARuntime* runtime = SCARuntime::getInstance();
    {
        ModelAllocations allocations;
        runtime->load();
    }
    model::Composite* system = runtime->getSystem();
    EXPECT_EQ("orvane/sca/system", system->getName());
    EXPECT_EQ(2u, system->getIncludes().size());
}

// No facade is involved here, so no path was set and the variable supplies it. The value is logged
// unsplit, separator included, under both prefixes.
TEST_F(SCARuntimeTest, SystemPathComesFromTheVariableWhenNotSet) {
    environment.set("ORVANE_SCACPP", bareInstallRoot());
    environment.set("ORVANE_SCACPP_ROOT", "/r");
    environment.set("ORVANE_SCACPP_PATH", "/p1;/p2");
    CapturedLog log(2);
    SCARuntime::getInstance()->getSystem();
    EXPECT_EQ("/p1;/p2", loggedValue(log, "configuration path: "));
    EXPECT_EQ("/p1;/p2", loggedValue(log, "system path: "));
}

TEST_F(SCARuntimeTest, DefaultComponentNameFallbacksAndErrors) {
    environment.set("ORVANE_SCACPP", bareInstallRoot());
    environment.set("ORVANE_SCACPP_ROOT", "/nowhere");
    SCARuntime* runtime = SCARuntime::getInstance();
    EXPECT_EQ("ORVANE_SCACPP_COMPONENT environment variable not set",
              configurationError([runtime] { runtime->getDefaultComponent(); }));
    environment.set("ORVANE_SCACPP_DEFAULT_COMPONENT", "Second");
    const std::string notFound =
        "Component 'Second' not found: no composite was loaded from the system root /nowhere";
    EXPECT_EQ(notFound, configurationError([runtime] { runtime->getDefaultComponent(); }));
    // The name found is kept as the setting; asking again fails the same way.
    environment.set("ORVANE_SCACPP_COMPONENT", "First");
    EXPECT_EQ(notFound, configurationError([runtime] { runtime->getDefaultComponent(); }));
}

TEST_F(SCARuntimeTest, DefaultComponentIsFoundInTheLoadedApplication) {
    environment.set("ORVANE_SCACPP_COMPONENT", "CalcComponent");
    model::Composite* system = loadSystem(testData("app"), testData("path"));
    // The lookup must return the very object held by the system composite, and return it again on
    // a repeated call, so the checks compare pointers as well as the name.
    Component* component = SCARuntime::getInstance()->getDefaultComponent();
    ASSERT_NE(nullptr, component);
    EXPECT_EQ("CalcComponent", component->getName());
    EXPECT_EQ(component, system->findComponent("CalcComponent"));
    EXPECT_EQ(component, SCARuntime::getInstance()->getDefaultComponent());
}

TEST_F(SCARuntimeTest, AFailedLoadIsReportedAgainByEveryLaterCall) {
    environment.set("ORVANE_SCACPP", installRoot());
    environment.set("ORVANE_SCACPP_ROOT", testData("errors/undefined_reference"));
    environment.set("ORVANE_SCACPP_COMPONENT", "E");
    SCARuntime* runtime = SCARuntime::getInstance();
    ModelAllocations allocations;
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ("Undefined reference: nope",
                  configurationError([runtime] { runtime->getDefaultComponent(); }));
        EXPECT_EQ("Undefined reference: nope",
                  configurationError([runtime] { runtime->getSystem(); }));
    }
}

TEST_F(SCARuntimeTest, ExtensionsAreLoadedOnceFromTheInstallationTree) {
    environment.set("ORVANE_SCACPP", installRoot());
    environment.set("ORVANE_SCACPP_ROOT", "/nowhere");
    CapturedLog log(1);
    SCARuntime* runtime = SCARuntime::getInstance();
    ASSERT_EQ(runtime, SCARuntime::getInstance());

    const std::vector<std::string> errors = log.messagesAt(0);
    ASSERT_EQ(2u, errors.size());
    const std::string bad = installRoot() + "/extensions/liborvane_test_bad.so";
    EXPECT_EQ(0u, errors[0].find("SCARuntime::loadExtensions failed to load extension library: "
                                 "liborvane_test_bad.so: SystemConfigurationException: "
                                 "Unable to load library: " +
                                 bad + ": "))
        << errors[0];
    // The loader's reason does not name the file a second time.
    EXPECT_EQ(errors[0].find(bad), errors[0].rfind(bad)) << errors[0];
    EXPECT_EQ("SCARuntime::loadExtensions failed to load extension library: "
              "liborvane_test_throwing.so: SystemConfigurationException: "
              "test extension refused to start",
              errors[1]);
    bool reasonLogged = false;
    for (const std::string& line : log.messagesAt(1)) {
        reasonLogged = reasonLogged || line.find("Library::load : unable to load " + bad) == 0;
    }
    EXPECT_TRUE(reasonLogged);

    ImplementationExtension* implementation =
        runtime->getImplementationExtension(testImplementationKey);
    ASSERT_NE(nullptr, implementation);
    EXPECT_EQ("test", implementation->getExtensionName());
    // The library in a later subdirectory registered the same key and won.
    ASSERT_NE(nullptr, runtime->getInterfaceExtension(testInterfaceKey));
    EXPECT_EQ("override", runtime->getInterfaceExtension(testInterfaceKey)->getExtensionName());
    EXPECT_NE(nullptr, runtime->getReferenceBindingExtension(testBindingKey));
    EXPECT_NE(nullptr, runtime->getServiceBindingExtension(testBindingKey));
    EXPECT_EQ(nullptr, runtime->getImplementationExtension(unregisteredImplementationKey));
    EXPECT_EQ(nullptr, runtime->getImplementationExtension(testInterfaceKey));

    runtime->registerImplementationExtension(nullptr);
    EXPECT_EQ(implementation, runtime->getImplementationExtension(testImplementationKey));
}

TEST_F(SCARuntimeTest, InstallationErrorsNameTheVariableAndTheFile) {
    environment.set("ORVANE_SCACPP", testData("app"));
    environment.set("ORVANE_SCACPP_ROOT", "/nowhere");
    EXPECT_EQ("ORVANE_SCACPP does not name an Orvane installation: " + testData("app") +
                  "/xsd/sca.xsd not found",
              configurationError([] { SCARuntime::getInstance(); }));

    environment.set("ORVANE_SCACPP", bareInstallRoot());
    CapturedLog log(0);
    SCARuntime* runtime = SCARuntime::getInstance();
    EXPECT_EQ(std::vector<std::string>{"Directory cannot be read: " + bareInstallRoot() +
                                       "/extensions: No such file or directory"},
              log.messagesAt(0));
    EXPECT_EQ(nullptr, runtime->getImplementationExtension(testImplementationKey));
}

TEST_F(SCARuntimeTest, FacadeHandsItsSettingsOverAtStartOnly) {
    environment.set("ORVANE_SCACPP", bareInstallRoot());
    environment.set("ORVANE_SCACPP_PATH", "/from/env");
    CapturedLog log(3);
    OrvaneRuntime host("Calc", "/apps/calc", "");
    EXPECT_TRUE(contains(log.messagesAt(3), "OrvaneRuntime::setSystemRoot - set to /apps/calc"));
    EXPECT_TRUE(contains(log.messagesAt(3), "OrvaneRuntime::setSystemPath - set to "));
    EXPECT_TRUE(
        contains(log.messagesAt(3), "OrvaneRuntime::setDefaultComponentName - set to Calc"));
    EXPECT_FALSE(contains(log.messagesAt(3), "SCARuntime::setSystemRoot - set to /apps/calc"));

    host.start();
    EXPECT_TRUE(contains(log.messagesAt(3), "SCARuntime::setSystemRoot - set to /apps/calc"));
    EXPECT_TRUE(contains(log.messagesAt(3), "SCARuntime::setDefaultComponentName - set to Calc"));
    EXPECT_EQ("Component 'Calc' not found: no composite was loaded from the system root "
              "/apps/calc",
              configurationError([] { SCARuntime::getInstance()->getDefaultComponent(); }));
    EXPECT_EQ("/apps/calc", loggedValue(log, "configuration root: "));
    EXPECT_EQ("/from/env", loggedValue(log, "configuration path: "));
}

TEST_F(SCARuntimeTest, StopThenStartBuildsAFreshRuntimeFromTheNewSettings) {
    environment.set("ORVANE_SCACPP", installRoot());
    environment.set("ORVANE_SCACPP_COMPONENT", "CalcComponent");
    {
        OrvaneRuntime first("", testData("app"), testData("path"));
        ModelAllocations allocations;
        first.start();
        EXPECT_NE(nullptr, SCARuntime::getInstance()->getDefaultComponent());
        first.stop();
    }
    CapturedLog log(2);
    OrvaneRuntime second("Other", "/nowhere", "");
    second.start();
    // The extension libraries were loaded again (their failures are reported again).
    const std::vector<std::string> errors = log.messagesAt(0);
    EXPECT_EQ(2, std::count_if(errors.begin(), errors.end(), [](const std::string& line) {
                  return line.rfind("SCARuntime::loadExtensions failed", 0) == 0;
              }));
    model::Composite* system = SCARuntime::getInstance()->getSystem();
    EXPECT_EQ(nullptr, system->findComponent("CalcComponent"));
    EXPECT_EQ("/nowhere", loggedValue(log, "configuration root: "));
    EXPECT_EQ("Component 'Other' not found: no composite was loaded from the system root /nowhere",
              configurationError([] { SCARuntime::getInstance()->getDefaultComponent(); }));
}

TEST_F(SCARuntimeTest, DestroyingTheFacadeLeavesTheRuntimeRunning) {
    environment.set("ORVANE_SCACPP", bareInstallRoot());
    SCARuntime* runtime = nullptr;
    {
        OrvaneRuntime host("", "/nowhere", "");
        host.start();
        runtime = SCARuntime::getInstance();
        // Copying and assigning a facade must not tie the runtime's lifetime to either object.
        // Both are destroyed at the end of this block without stopping it.
        OrvaneRuntime copy(host);
        copy = host;
    }
    EXPECT_EQ(runtime, SCARuntime::getInstance());
    SCARuntime::releaseInstance();
    SCARuntime::releaseInstance(); // nothing left to release
}

TEST_F(SCARuntimeTest, ReleaseHandlersAddedFromManyThreadsRunOnceInReverseOrder) {
    environment.set("ORVANE_SCACPP", bareInstallRoot());
    environment.set("ORVANE_SCACPP_ROOT", "/nowhere");
    SCARuntime* runtime = SCARuntime::getInstance();
    constexpr int threadCount = 8;
    constexpr int handlersPerThread = 200;
    std::vector<int> ran;
    std::vector<std::thread> threads;
    std::atomic<int> arrived{0};
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([runtime, t, &ran, &arrived] {
            arrived.fetch_add(1);
            while (arrived.load() < threadCount) {
                std::this_thread::yield();
            }
            for (int i = 0; i < handlersPerThread; ++i) {
                // Handlers run one after the other on the releasing thread.
                runtime->addReleaseHandler(
                    [&ran, t, i] { ran.push_back(t * handlersPerThread + i); });
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    SCARuntime::releaseInstance();
    ASSERT_EQ(static_cast<std::size_t>(threadCount * handlersPerThread), ran.size());
    // Each thread's handlers ran in the reverse of the order it added them.
    std::vector<int> last(threadCount, handlersPerThread);
    for (int handler : ran) {
        const int thread = handler / handlersPerThread;
        EXPECT_EQ(last[thread] - 1, handler % handlersPerThread);
        last[thread] = handler % handlersPerThread;
    }
}

TEST_F(SCARuntimeTest, CurrentComponentStackIsLastInFirstOut) {
    environment.set("ORVANE_SCACPP", bareInstallRoot());
    environment.set("ORVANE_SCACPP_ROOT", "/nowhere");
    SCARuntime* runtime = SCARuntime::getInstance();
    // The stack stores and returns pointers without reading through them, so made-up addresses are
    // enough. Code that dereferenced a current component here would crash.
    Component* a = reinterpret_cast<Component*>(0x10);
    Component* b = reinterpret_cast<Component*>(0x20);

    EXPECT_EQ(nullptr, runtime->unsetCurrentComponent()); // no stack yet
    EXPECT_EQ(nullptr, runtime->getCurrentComponent());
    EXPECT_EQ(nullptr, runtime->unsetCurrentComponent()); // empty stack
    runtime->setCurrentComponent(a);
    runtime->setCurrentComponent(b);
    EXPECT_EQ(b, runtime->getCurrentComponent());
    EXPECT_EQ(b, runtime->unsetCurrentComponent());
    EXPECT_EQ(a, runtime->getCurrentComponent());
    // Null is a real entry, not a no-op: the stack goes from a to a, null. The pops below give
    // null, then a, then null again because the stack is empty, so a null result alone does not
    // tell the two situations apart.
    runtime->setCurrentComponent(nullptr);
    EXPECT_EQ(nullptr, runtime->getCurrentComponent());
    EXPECT_EQ(nullptr, runtime->unsetCurrentComponent());
    EXPECT_EQ(a, runtime->unsetCurrentComponent());
    EXPECT_EQ(nullptr, runtime->unsetCurrentComponent());

    // A new runtime starts with fresh stacks on the same thread.
    runtime->setCurrentComponent(a);
    SCARuntime::releaseInstance();
    runtime = SCARuntime::getInstance();
    EXPECT_EQ(nullptr, runtime->getCurrentComponent());
}

TEST_F(SCARuntimeTest, CurrentComponentScopePopsOnEveryWayOutWithOrWithoutTracing) {
    environment.set("ORVANE_SCACPP", bareInstallRoot());
    environment.set("ORVANE_SCACPP_ROOT", "/nowhere");
    SCARuntime* runtime = SCARuntime::getInstance();
    Component* caller = reinterpret_cast<Component*>(0x10);
    Component* callee = reinterpret_cast<Component*>(0x20);

    // Tracing on while the scope is made, off while it ends, and the other way round.
    for (const auto& levels : {std::pair<int, int>{0, 0}, {1, 1}, {1, 0}, {0, 1}}) {
        CapturedLog log(levels.first);
        // An entry below the scopes reveals a wrong number of pops: one too few would leave callee
        // on top, one too many would remove caller.
        runtime->setCurrentComponent(caller);
        try {
            SCARuntime::CurrentComponentScope outer(runtime, callee);
            EXPECT_EQ(callee, runtime->getCurrentComponent());
            {
                // A scope made with null must still push, or its destructor would remove callee.
                SCARuntime::CurrentComponentScope nested(runtime, nullptr);
                EXPECT_EQ(nullptr, runtime->getCurrentComponent());
            }
            EXPECT_EQ(callee, runtime->getCurrentComponent());
            Logger::setLogging(levels.second);
            // Leaves the block by exception, so the outer scope's destructor pops during
            // unwinding, under the level just set.
            throw std::runtime_error("implementation failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(caller, runtime->getCurrentComponent()) << levels.first << levels.second;
        // Empties the stack again, so each pair of levels starts from the same state.
        EXPECT_EQ(caller, runtime->unsetCurrentComponent());
        EXPECT_EQ(nullptr, runtime->unsetCurrentComponent());
    }
}

TEST_F(SCARuntimeTest, EachThreadHasItsOwnStack) {
    environment.set("ORVANE_SCACPP", bareInstallRoot());
    environment.set("ORVANE_SCACPP_ROOT", "/nowhere");
    SCARuntime* runtime = SCARuntime::getInstance();
    Component* mine = reinterpret_cast<Component*>(0x10);
    runtime->setCurrentComponent(mine);

    constexpr int threadCount = 8;
    constexpr int rounds = 2000;
    // Worker threads only count mismatches, and the main thread checks the total after joining
    // them.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The index is captured by value because the loop changes it while the thread runs. The
        // counter is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([runtime, t, &failures] {
            // A new thread must start with no current component, even though the main thread has
            // already pushed one.
            if (runtime->getCurrentComponent() != nullptr) {
                ++failures;
            }
            // Every thread gets its own pair of values, for example 0x1030 and 0x2030 for t = 3,
            // so an entry leaking in from another thread would be noticed.
            Component* outer = reinterpret_cast<Component*>(0x1000 + 0x10 * t);
            Component* inner = reinterpret_cast<Component*>(0x2000 + 0x10 * t);
            for (int i = 0; i < rounds; ++i) {
                runtime->setCurrentComponent(outer);
                runtime->setCurrentComponent(inner);
                // The operands run left to right: look at the top, pop inner, pop outer. A
                // mismatch skips the remaining pops, so one failure can cause more in later
                // rounds, but the total is nonzero either way.
                if (runtime->getCurrentComponent() != inner ||
                    runtime->unsetCurrentComponent() != inner ||
                    runtime->unsetCurrentComponent() != outer) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(0, failures.load());
    // All the pushes and pops in the other threads must have left this thread's entry untouched.
    EXPECT_EQ(mine, runtime->getCurrentComponent());
}

} // namespace
} // namespace test
} // namespace sca
} // namespace orvane
