// ThreadTest: many threads whose very first act reaches the runtime, a component's context or a
// proxy, each time on a fresh runtime.
#include "CppTestSupport.h"

#include "Kinds.h"
#include "tally/Tally.h"

#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "osoa/sca/sca.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace sca {
namespace cpp {
namespace {

constexpr int runtimes = 50;
constexpr int threadCount = 8;

// Runs body(index) on threadCount threads released together, and returns every failure text.
// Leak checking ignores what the threads allocate (leak checking is disabled per thread), since
// any of them may load the model.
std::vector<std::string> runTogether(const std::function<void(int)>& body) {
    std::atomic<int> arrived{0};
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::vector<std::thread> threads;
    for (int index = 0; index < threadCount; ++index) {
        threads.emplace_back([&, index] {
            test::ModelAllocations allocations;
            arrived.fetch_add(1);
            while (arrived.load() < threadCount) {
                std::this_thread::yield();
            }
            try {
                body(index);
            } catch (const OrvaneRuntimeException& e) {
                std::lock_guard<std::mutex> lock(failuresMutex);
                failures.push_back(std::string(e.getEClassName()) + ": " + e.getMessageText());
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(failuresMutex);
                failures.push_back(e.what());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return failures;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

model::Composite* application() {
    return static_cast<model::Composite*>(
        SCARuntime::getInstance()->getDefaultComponent()->getType());
}

class ThreadTest : public test::RuntimeTest {};

TEST_F(ThreadTest, FirstCallsOfTheClientApiCreateAndLoadTheRuntimeOnce) {
    for (int run = 0; run < runtimes; ++run) {
        std::atomic<long> sum{0};
        {
            const std::vector<std::string> failures = runTogether([&sum](int) {
                osoa::sca::CompositeContext context = osoa::sca::CompositeContext::getCurrent();
                auto* tally = static_cast<::test::Tally*>(context.locateService("Tally"));
                sum += tally->count();
            });
            ASSERT_TRUE(failures.empty()) << "run " << run << ":\n" << joined(failures);
        }
        // One composite-scoped instance counted 100..107, whichever thread came first.
        EXPECT_EQ(sum.load(), threadCount * 100 + threadCount * (threadCount - 1) / 2)
            << "run " << run;
        SCARuntime::releaseInstance();
    }
}

TEST_F(ThreadTest, FirstPropertiesAndDataFactoryOfAComponentAreMadeOnce) {
    for (int run = 0; run < runtimes; ++run) {
        loadApplication();
        SCARuntime* runtime = SCARuntime::getInstance();
        std::vector<model::Component*> components;
        for (const auto& entry : application()->getComponents()) {
            components.push_back(entry.second);
        }
        std::vector<std::vector<const void*>> seen(threadCount);
        {
            const std::vector<std::string> failures = runTogether([&](int index) {
                for (model::Component* component : components) {
                    SCARuntime::CurrentComponentScope current(runtime, component);
                    osoa::sca::ComponentContext context =
                        osoa::sca::ComponentContext::getCurrent();
                    // Half the threads ask for the data factory first, so that both race.
                    const void* factory = nullptr;
                    if (index % 2 == 1) {
                        factory = context.getDataFactory().get();
                    }
                    const void* properties = context.getProperties().get();
                    if (index % 2 == 0) {
                        factory = context.getDataFactory().get();
                    }
                    model::Composite* composite = component->getComposite();
                    seen[index].insert(seen[index].end(),
                                       {properties, factory, composite->getXMLHelper().get(),
                                        composite->getXSDHelper().get()});
                }
            });
            ASSERT_TRUE(failures.empty()) << "run " << run << ":\n" << joined(failures);
        }
        for (int index = 1; index < threadCount; ++index) {
            EXPECT_EQ(seen[index], seen[0]) << "run " << run << ", thread " << index;
        }
        SCARuntime::releaseInstance();
    }
}

TEST_F(ThreadTest, ALocatedProxyIsSharedByThreads) {
    loadApplication();
    osoa::sca::CompositeContext context = osoa::sca::CompositeContext::getCurrent();
    auto* composite = static_cast<Kinds*>(context.locateService("CompositeKinds/KindsService"));
    auto* stateless = static_cast<Kinds*>(context.locateService("StatelessKinds/KindsService"));
    constexpr int calls = 200;
    std::vector<std::set<std::string>> names(threadCount);
    const std::vector<std::string> failures = runTogether([&](int index) {
        for (int call = 0; call < calls; ++call) {
            EXPECT_EQ(stateless->next(), 1);
            EXPECT_EQ(stateless->joinStrings(std::to_string(index), "x"),
                      std::to_string(index) + "x");
            names[index].insert(composite->currentComponent());
        }
    });
    EXPECT_TRUE(failures.empty()) << joined(failures);
    for (const std::set<std::string>& seenNames : names) {
        EXPECT_EQ(seenNames, std::set<std::string>{"CompositeKinds"});
    }
}

} // namespace
} // namespace cpp
} // namespace sca
} // namespace orvane
