// InvokeCommand: `orvane invoke`, one operation of a service called from the shell.
#include "Commands.h"

#include "ProblemLog.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Interface.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/util/Logger.h"

#include "commonj/sdo/SDO.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace orvane {
namespace tools {

namespace {

using namespace orvane::sca;
using commonj::sdo::DataObjectPtr;

// A failure to report as "Class: message" with exit status 1.
struct Failure {
    std::string kind;
    std::string message;
};

template <class Number>
std::string shortestText(Number number) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, written.ptr);
}

// The record's result as the user reads it: numbers and text as they are, booleans as
// true/false, a data object as XML (written with the target composite's helper), nothing for
// an operation without a result.
std::string resultText(const Operation& operation, model::Composite* composite) {
    const void* value = operation.getReturnValue();
    if (value == nullptr) {
        return "";
    }
    switch (operation.getReturnType()) {
    case Operation::PARAM_NONE:
    case Operation::PARAM_POINTER:
        return "";
    case Operation::PARAM_BOOL:
        return *static_cast<const bool*>(value) ? "true" : "false";
    case Operation::PARAM_SHORT:
        return std::to_string(*static_cast<const short*>(value));
    case Operation::PARAM_INT:
        return std::to_string(*static_cast<const int*>(value));
    case Operation::PARAM_LONG:
        return std::to_string(*static_cast<const long*>(value));
    case Operation::PARAM_USHORT:
        return std::to_string(*static_cast<const unsigned short*>(value));
    case Operation::PARAM_UINT:
        return std::to_string(*static_cast<const unsigned int*>(value));
    case Operation::PARAM_ULONG:
        return std::to_string(*static_cast<const unsigned long*>(value));
    case Operation::PARAM_FLOAT:
        return shortestText(*static_cast<const float*>(value));
    case Operation::PARAM_DOUBLE:
        return shortestText(*static_cast<const double*>(value));
    case Operation::PARAM_LONGDOUBLE:
        return shortestText(*static_cast<const long double*>(value));
    case Operation::PARAM_CSTRING: {
        const char* text = *static_cast<const char* const*>(value);
        return text != nullptr ? text : "";
    }
    case Operation::PARAM_CHAR:
        return std::string(1, *static_cast<const char*>(value));
    case Operation::PARAM_STRING:
        return *static_cast<const std::string*>(value);
    case Operation::PARAM_DATAOBJECT: {
        const DataObjectPtr& object = *static_cast<const DataObjectPtr*>(value);
        if (!object) {
            return "";
        }
        std::string xml = composite->getXMLHelper()->save(object, object->getType().getURI(),
                                                           object->getType().getName(), 2);
        while (!xml.empty() && xml.back() == '\n') {
            xml.pop_back();
        }
        return xml;
    }
    }
    return "";
}

// The service as a client of the default component finds it: in the composite that
// implements that component; without a default component, among the system's components.
model::Service* locate(const std::string& name) {
    SCARuntime* runtime = SCARuntime::getInstance();
    const char* component = std::getenv("ORVANE_SCACPP_COMPONENT");
    if (component == nullptr) {
        component = std::getenv("ORVANE_SCACPP_DEFAULT_COMPONENT");
    }
    model::Composite* composite = nullptr;
    if (component != nullptr) {
        model::Component* defaultComponent = runtime->getDefaultComponent();
        composite = dynamic_cast<model::Composite*>(defaultComponent->getType());
        if (composite == nullptr) {
            throw Failure{"ServiceNotFoundException", "Component " + defaultComponent->getName() +
                                                          " is not implemented by a composite"};
        }
    } else {
        composite = runtime->getSystem();
    }
    model::Service* service = composite->findComponentService(name);
    if (service == nullptr) {
        throw Failure{"ServiceNotFoundException", "Service not found: " + name};
    }
    if (service->getBinding() == nullptr || service->getBinding()->getServiceWrapper() == nullptr) {
        throw Failure{"ServiceNotFoundException", "Service " + name + " has no binding to call"};
    }
    return service;
}

// The call's arguments, kept for as long as the records that point at them.
struct Arguments {
    enum class Kind { Text, Long, Double, Bool, Object };
    std::vector<Kind> kinds;
    std::vector<std::string> texts;
    std::vector<long> longs;
    std::vector<double> doubles;
    std::deque<bool> bools;  // not vector<bool>: the record needs each value's address
    std::vector<DataObjectPtr> objects;
    std::vector<std::string> objectTexts;  // the XML each object was read from

    // The data objects read afresh, so that a call that changes its argument changes
    // neither what the next call gets nor what another thread's call reads at the same time.
    void renewObjects(const commonj::sdo::XMLHelperPtr& helper) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            commonj::sdo::XMLDocumentPtr document = helper->load(objectTexts[i]);
            objects[i] = document ? document->getRootDataObject() : DataObjectPtr();
        }
    }

    void addTo(Operation& operation) const {
        std::size_t text = 0, number = 0, real = 0, flag = 0, object = 0;
        for (Kind kind : kinds) {
            switch (kind) {
            case Kind::Text:
                operation.addParameter(&texts[text++]);
                break;
            case Kind::Long:
                operation.addParameter(&longs[number++]);
                break;
            case Kind::Double:
                operation.addParameter(&doubles[real++]);
                break;
            case Kind::Bool:
                operation.addParameter(&bools[flag++]);
                break;
            case Kind::Object:
                operation.addParameter(&objects[object++]);
                break;
            }
        }
    }

    // A C++ interface declares its parameter types and its wrapper converts text to them.
    // A Python or Ruby component declares none and takes values as they come, so an argument
    // that reads as a whole number, a number or true/false is passed as that value.
    void addLiteral(const std::string& text) {
        long number = 0;
        double real = 0;
        const char* end = text.data() + text.size();
        if (text == "true" || text == "false") {
            kinds.push_back(Kind::Bool);
            bools.push_back(text == "true");
        } else if (!text.empty() && std::from_chars(text.data(), end, number).ptr == end) {
            kinds.push_back(Kind::Long);
            longs.push_back(number);
        } else if (!text.empty() && std::isdigit(static_cast<unsigned char>(text.back())) &&
                   std::from_chars(text.data(), end, real).ptr == end) {
            kinds.push_back(Kind::Double);
            doubles.push_back(real);
        } else {
            kinds.push_back(Kind::Text);
            texts.push_back(text);
        }
    }
};

bool declaresParameterTypes(const model::Service* service) {
    const model::Interface* interface = service->getType()->getInterface();
    if (interface == nullptr) {
        return false;
    }
    const std::string& type = interface->getInterfaceType();
    return type.size() >= 13 && type.compare(type.size() - 13, 13, "#CPPInterface") == 0;
}

Arguments readArguments(const CommandLine& commandLine, const model::Service* service) {
    model::Composite* composite = service->getComponent()->getComposite();
    const bool typed = declaresParameterTypes(service);
    Arguments arguments;
    for (const InvokeArgument& argument : commandLine.arguments) {
        if (!argument.xmlFile) {
            if (typed) {
                arguments.kinds.push_back(Arguments::Kind::Text);
                arguments.texts.push_back(argument.text);
            } else {
                arguments.addLiteral(argument.text);
            }
            continue;
        }
        arguments.kinds.push_back(Arguments::Kind::Object);
        commonj::sdo::XMLHelperPtr helper = composite->getXMLHelper();
        commonj::sdo::XMLDocumentPtr document = helper->loadFile(argument.text);
        DataObjectPtr root = document ? document->getRootDataObject() : DataObjectPtr();
        if (!root) {
            std::string reason;
            for (unsigned int i = 0; i < helper->getErrorCount(); ++i) {
                if (const char* error = helper->getErrorMessage(i)) {
                    reason += std::string(reason.empty() ? ": " : "; ") + error;
                }
            }
            throw Failure{"SDOXMLParserException",
                          "Unable to read a data object from " + argument.text + reason};
        }
        arguments.objects.push_back(root);
        std::ifstream file(argument.text, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        arguments.objectTexts.push_back(text.str());
    }
    return arguments;
}

// Runs one call, turning whatever it throws into a Failure.
template <class Call>
void guarded(Call call) {
    try {
        call();
    } catch (const Failure&) {
        throw;
    } catch (const OrvaneRuntimeException& e) {
        throw Failure{e.getEClassName(), e.getMessageText()};
    } catch (const commonj::sdo::SDORuntimeException& e) {
        throw Failure{e.getEClassName(), e.getMessageText()};
    } catch (const std::exception& e) {
        throw Failure{"std::exception", e.what()};
    } catch (const char* text) {
        throw Failure{"error", text != nullptr ? text : ""};
    } catch (...) {
        throw Failure{"unknown exception", "the call threw something that is not an exception"};
    }
}

std::string latencyText(double seconds) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(seconds < 1e-3 ? 1 : 3);
    if (seconds < 1e-3) {
        text << seconds * 1e6 << " us";
    } else {
        text << seconds * 1e3 << " ms";
    }
    return text.str();
}

// N calls spread over T threads, each timed; prints the rate and the p50/p99 latencies.
void repeatCalls(const CommandLine& commandLine, ServiceWrapper* wrapper,
                 const Arguments& arguments, model::Composite* composite) {
    const long calls = commandLine.repeat;
    const long threads = std::min(commandLine.threads, calls);
    std::vector<std::vector<double>> latencies(threads);
    std::mutex failureMutex;
    std::vector<Failure> failures;
    std::atomic<bool> failed{false};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (long t = 0; t < threads; ++t) {
        const long share = calls / threads + (t < calls % threads ? 1 : 0);
        workers.emplace_back([&, t, share] {
            latencies[t].reserve(share);
            try {
                Arguments own = arguments;
                commonj::sdo::XMLHelperPtr helper;
                if (!own.objects.empty()) {
                    guarded([&] {
                        helper = commonj::sdo::HelperProvider::getXMLHelper(
                            composite->getDataFactory());
                    });
                }
                for (long i = 0; i < share && !failed.load(std::memory_order_relaxed); ++i) {
                    if (helper) {
                        guarded([&] { own.renewObjects(helper); });
                    }
                    const auto before = std::chrono::steady_clock::now();
                    guarded([&] {
                        Operation operation(commandLine.operation.c_str());
                        own.addTo(operation);
                        wrapper->invoke(operation);
                    });
                    latencies[t].push_back(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - before)
                            .count());
                }
            } catch (const Failure& failure) {
                failed = true;
                std::lock_guard<std::mutex> lock(failureMutex);
                failures.push_back(failure);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!failures.empty()) {
        throw failures.front();
    }
    std::vector<double> all;
    all.reserve(calls);
    for (const auto& own : latencies) {
        all.insert(all.end(), own.begin(), own.end());
    }
    std::sort(all.begin(), all.end());
    const auto percentile = [&all](double fraction) {
        const std::size_t index =
            std::min(all.size() - 1, static_cast<std::size_t>(fraction * all.size()));
        return all[index];
    };
    std::ostringstream rate;
    rate.setf(std::ios::fixed);
    rate.precision(0);
    rate << calls / elapsed;
    std::cout << calls << " calls on " << threads << (threads == 1 ? " thread" : " threads")
              << " in " << latencyText(elapsed) << ": " << rate.str() << " calls/s, p50 "
              << latencyText(percentile(0.50)) << ", p99 " << latencyText(percentile(0.99))
              << "\n";
}

} // namespace

int runInvoke(const CommandLine& commandLine) {
    // Log lines go to standard error, so that standard output holds the result alone.
    Logger::setLogWriter(new ProblemLog(false));
    try {
        model::Service* service = nullptr;
        guarded([&] { service = locate(commandLine.service); });
        model::Composite* composite = service->getComponent()->getComposite();
        ServiceWrapper* wrapper = service->getBinding()->getServiceWrapper();
        Arguments arguments;
        guarded([&] { arguments = readArguments(commandLine, service); });
        if (commandLine.repeat > 0) {
            repeatCalls(commandLine, wrapper, arguments, composite);
            return 0;
        }
        std::string result;
        guarded([&] {
            Operation operation(commandLine.operation.c_str());
            arguments.addTo(operation);
            wrapper->invoke(operation);
            result = resultText(operation, composite);
        });
        std::cout << result << (result.empty() ? "" : "\n");
        return 0;
    } catch (const Failure& failure) {
        std::cerr << failure.kind << ": " << failure.message << "\n";
        return 1;
    }
}

} // namespace tools
} // namespace orvane
