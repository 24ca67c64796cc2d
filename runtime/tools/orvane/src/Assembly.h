// Assembly: what an application loaded into, in plain values for printing and drawing.
#ifndef ORVANE_TOOLS_ASSEMBLY_H
#define ORVANE_TOOLS_ASSEMBLY_H

#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace tools {

struct PropertyEntry {
    std::string name;
    std::string type;                 // "namespace#name" of the property's type
    std::vector<std::string> values;  // one per value; empty when not set
    std::string source;               // "composite", "default" or "not set"
};

struct ServiceEntry {
    std::string name;
    std::string interface;  // interface kind, e.g. "CPPInterface"; empty without one
    std::string binding;    // binding kind, e.g. "CPPImplementationBinding"; empty without one
};

// Where a wire ends: a component service, or a composite reference of the composite.
struct WireTarget {
    std::string component;
    std::string service;            // empty for a composite reference
    bool compositeReference = false;
};

struct ReferenceEntry {
    std::string name;
    std::string multiplicity;  // "0..1", "1..1", "0..n" or "1..n"
    std::string binding;
    std::vector<WireTarget> targets;
};

struct ComponentEntry {
    std::string name;
    std::string implementation;  // "cpp", "python", "ruby", "composite", ...
    std::vector<std::pair<std::string, std::string>> implementationAttributes;
    std::string scope;           // "composite" or "stateless"; empty where it does not apply
    std::string file;
    long line = 0;
    std::vector<ServiceEntry> services;
    std::vector<ReferenceEntry> references;
    std::vector<PropertyEntry> properties;
};

// A composite service (promoting component services) or a composite reference.
struct EndpointEntry {
    std::string name;
    std::string binding;  // the binding element, e.g. "binding.ws"
    std::vector<std::pair<std::string, std::string>> bindingAttributes;
    std::string interface;  // the interface element's description, or empty
    // The WSDL operations, or empty when no WSDL of the composite describes it.
    std::vector<std::string> operations;
    // The address of a web-service binding: its uri, else the SOAP address of the WSDL port
    // its endpoint names; empty when it has neither.
    std::string address;
    std::vector<WireTarget> targets;  // composite services only
};

struct CompositeEntry {
    std::string name;
    std::string file;
    bool included = false;  // directly in a system-root directory
    bool loaded = false;    // reachable in the loaded model
    std::vector<ComponentEntry> components;
    std::vector<EndpointEntry> services;
    std::vector<EndpointEntry> references;
};

struct Problem {
    std::string file;  // shown path; empty when unknown
    long line = 0;
    std::string kind;  // exception class, or "error" for a logged problem
    std::string message;
};

struct Assembly {
    std::string systemRoot;
    std::string systemPath;
    bool loaded = false;
    std::vector<CompositeEntry> composites;
    std::vector<Problem> problems;
};

} // namespace tools
} // namespace orvane

#endif
