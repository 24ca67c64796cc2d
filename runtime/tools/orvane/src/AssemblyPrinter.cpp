// AssemblyPrinter: the assembly as an indented tree for people and as JSON for tools.
#include "AssemblyPrinter.h"

#include "JsonWriter.h"

#include <ostream>

namespace orvane {
namespace tools {

namespace {

std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : separator) + item;
    }
    return text;
}

std::string attributesText(const std::vector<std::pair<std::string, std::string>>& attributes) {
    std::string text;
    for (const auto& attribute : attributes) {
        text += " " + attribute.first + "=\"" + attribute.second + "\"";
    }
    return text;
}

void printComponent(const ComponentEntry& component, std::ostream& out) {
    out << "  component " << component.name << ": " << component.implementation
        << attributesText(component.implementationAttributes);
    if (!component.scope.empty()) {
        out << ", scope " << component.scope;
    }
    out << "\n";
    for (const ServiceEntry& service : component.services) {
        out << "    service " << (service.name.empty() ? "(unnamed)" : service.name);
        if (!service.interface.empty()) {
            out << ", interface " << service.interface;
        }
        out << ", binding " << (service.binding.empty() ? "none" : service.binding) << "\n";
    }
    for (const ReferenceEntry& reference : component.references) {
        out << "    reference " << reference.name << " (" << reference.multiplicity << ") -> ";
        std::vector<std::string> targets;
        for (const WireTarget& target : reference.targets) {
            targets.push_back(describeTarget(target));
        }
        out << (targets.empty() ? "not wired" : joined(targets, ", ")) << "\n";
    }
    for (const PropertyEntry& property : component.properties) {
        out << "    property " << property.name;
        if (!property.values.empty()) {
            out << " = " << joined(property.values, ", ");
        }
        out << " (" << property.source << ")\n";
    }
}

void printEndpoint(const EndpointEntry& endpoint, const char* kind, std::ostream& out) {
    out << "  " << kind << " " << endpoint.name;
    if (!endpoint.targets.empty()) {
        std::vector<std::string> targets;
        for (const WireTarget& target : endpoint.targets) {
            targets.push_back(describeTarget(target));
        }
        out << " -> " << joined(targets, ", ");
    }
    out << "\n";
    if (!endpoint.interface.empty()) {
        out << "    interface " << endpoint.interface << "\n";
    }
    out << "    " << (endpoint.binding.empty() ? "no binding" : endpoint.binding)
        << attributesText(endpoint.bindingAttributes) << "\n";
    out << "    operations: "
        << (endpoint.operations.empty() ? "no WSDL (the request element names the operation)"
                                        : joined(endpoint.operations, ", "))
        << "\n";
}

void writeTarget(JsonWriter& json, const WireTarget& target) {
    json.beginObject();
    json.field("component", target.component);
    if (target.compositeReference) {
        json.field("compositeReference", true);
    } else {
        json.field("service", target.service);
    }
    json.endObject();
}

void writeAttributes(JsonWriter& json, const char* name,
                     const std::vector<std::pair<std::string, std::string>>& attributes) {
    json.key(name);
    json.beginObject();
    for (const auto& attribute : attributes) {
        json.field(attribute.first.c_str(), attribute.second);
    }
    json.endObject();
}

void writeStrings(JsonWriter& json, const char* name, const std::vector<std::string>& items) {
    json.key(name);
    json.beginArray();
    for (const std::string& item : items) {
        json.value(item);
    }
    json.endArray();
}

void writeEndpoint(JsonWriter& json, const EndpointEntry& endpoint) {
    json.beginObject();
    json.field("name", endpoint.name);
    json.field("binding", endpoint.binding);
    writeAttributes(json, "bindingAttributes", endpoint.bindingAttributes);
    json.field("interface", endpoint.interface);
    writeStrings(json, "operations", endpoint.operations);
    json.field("address", endpoint.address);
    json.key("targets");
    json.beginArray();
    for (const WireTarget& target : endpoint.targets) {
        writeTarget(json, target);
    }
    json.endArray();
    json.endObject();
}

void writeComponent(JsonWriter& json, const ComponentEntry& component) {
    json.beginObject();
    json.field("name", component.name);
    json.field("implementation", component.implementation);
    writeAttributes(json, "implementationAttributes", component.implementationAttributes);
    json.field("scope", component.scope);
    json.field("file", component.file);
    json.field("line", component.line);
    json.key("services");
    json.beginArray();
    for (const ServiceEntry& service : component.services) {
        json.beginObject();
        json.field("name", service.name);
        json.field("interface", service.interface);
        json.field("binding", service.binding);
        json.endObject();
    }
    json.endArray();
    json.key("references");
    json.beginArray();
    for (const ReferenceEntry& reference : component.references) {
        json.beginObject();
        json.field("name", reference.name);
        json.field("multiplicity", reference.multiplicity);
        json.field("binding", reference.binding);
        json.key("targets");
        json.beginArray();
        for (const WireTarget& target : reference.targets) {
            writeTarget(json, target);
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.key("properties");
    json.beginArray();
    for (const PropertyEntry& property : component.properties) {
        json.beginObject();
        json.field("name", property.name);
        json.field("type", property.type);
        writeStrings(json, "values", property.values);
        json.field("source", property.source);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

} // namespace

std::string problemLocation(const Problem& problem) {
    if (problem.file.empty()) {
        return "";
    }
    return problem.file + (problem.line > 0 ? ":" + std::to_string(problem.line) : "") + ": ";
}

std::string describeTarget(const WireTarget& target) {
    if (target.compositeReference) {
        return "composite reference " + target.component;
    }
    return target.service.empty() ? target.component : target.component + "/" + target.service;
}

void printAssemblyText(const Assembly& assembly, std::ostream& out) {
    out << "system root: " << assembly.systemRoot << "\n";
    if (!assembly.systemPath.empty()) {
        out << "system path: " << assembly.systemPath << "\n";
    }
    for (const CompositeEntry& composite : assembly.composites) {
        out << "composite " << composite.name << " [" << composite.file << "]";
        if (composite.included) {
            out << " (in the system)";
        } else if (!composite.loaded && assembly.loaded) {
            out << " (loaded, used by no component of the system)";
        }
        out << "\n";
        for (const ComponentEntry& component : composite.components) {
            printComponent(component, out);
        }
        for (const EndpointEntry& service : composite.services) {
            printEndpoint(service, "service", out);
        }
        for (const EndpointEntry& reference : composite.references) {
            printEndpoint(reference, "reference", out);
        }
    }
    if (assembly.problems.empty()) {
        out << "problems: none\n";
        return;
    }
    out << "problems:\n";
    for (const Problem& problem : assembly.problems) {
        out << "  " << problemLocation(problem) << problem.kind << ": " << problem.message << "\n";
    }
}

void printAssemblyJson(const Assembly& assembly, std::ostream& out) {
    JsonWriter json(out);
    json.beginObject();
    json.field("systemRoot", assembly.systemRoot);
    json.field("systemPath", assembly.systemPath);
    json.field("loaded", assembly.loaded);
    json.key("composites");
    json.beginArray();
    for (const CompositeEntry& composite : assembly.composites) {
        json.beginObject();
        json.field("name", composite.name);
        json.field("file", composite.file);
        json.field("included", composite.included);
        json.field("loaded", composite.loaded);
        json.key("components");
        json.beginArray();
        for (const ComponentEntry& component : composite.components) {
            writeComponent(json, component);
        }
        json.endArray();
        json.key("services");
        json.beginArray();
        for (const EndpointEntry& service : composite.services) {
            writeEndpoint(json, service);
        }
        json.endArray();
        json.key("references");
        json.beginArray();
        for (const EndpointEntry& reference : composite.references) {
            writeEndpoint(json, reference);
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.key("problems");
    json.beginArray();
    for (const Problem& problem : assembly.problems) {
        json.beginObject();
        json.field("file", problem.file);
        json.field("line", problem.line);
        json.field("kind", problem.kind);
        json.field("message", problem.message);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    out << "\n";
}

} // namespace tools
} // namespace orvane
