// AssemblyGraph: the assembly as a Graphviz DOT graph.
#include "AssemblyGraph.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvane {
namespace tools {

namespace {

// A quoted DOT identifier.
std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
        }
        result += c == '\n' ? ' ' : c;
    }
    return result + "\"";
}

// Text inside an HTML-like label.
std::string html(const std::string& text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// Port names are identifiers of their own, whatever the service or reference is called.
std::string portName(char kind, std::size_t index) {
    return std::string(1, kind) + std::to_string(index);
}

std::string nodeId(const std::string& composite, const std::string& name) {
    return quoted(composite + "/" + name);
}

std::string clusterId(const std::string& composite) {
    return quoted("cluster_" + composite);
}

std::string implementationText(const ComponentEntry& component) {
    std::string text = component.implementation;
    for (const auto& attribute : component.implementationAttributes) {
        if (attribute.first == "class" || attribute.first == "name" ||
            attribute.first == "module" || attribute.first == "script") {
            text += " " + attribute.second;
        }
    }
    return text;
}

// The binding's address where the model knows one, else what the binding element names.
std::string addressOf(const EndpointEntry& endpoint) {
    if (!endpoint.address.empty()) {
        return endpoint.address;
    }
    for (const char* name : {"uri", "endpoint"}) {
        for (const auto& attribute : endpoint.bindingAttributes) {
            if (attribute.first == name) {
                return attribute.second;
            }
        }
    }
    return "";
}

void writeComponent(std::ostream& out, const CompositeEntry& composite,
                    const ComponentEntry& component) {
    const std::size_t rows =
        std::max<std::size_t>(1, std::max(component.services.size(), component.references.size()));
    out << "    " << nodeId(composite.name, component.name)
        << " [shape=plain, label=<<table border=\"0\" cellborder=\"1\" cellspacing=\"0\" "
           "cellpadding=\"4\">";
    for (std::size_t row = 0; row < rows; ++row) {
        out << "<tr>";
        if (row < component.services.size()) {
            out << "<td port=\"" << portName('s', row) << "\" bgcolor=\"#dbe9f6\">"
                << html(component.services[row].name) << "</td>";
        } else {
            out << "<td border=\"0\"></td>";
        }
        if (row == 0) {
            out << "<td rowspan=\"" << rows << "\" bgcolor=\"#f5f5f5\"><b>" << html(component.name)
                << "</b><br/><font point-size=\"9\">" << html(implementationText(component))
                << "</font></td>";
        }
        if (row < component.references.size()) {
            out << "<td port=\"" << portName('r', row) << "\" bgcolor=\"#fbe5c8\">"
                << html(component.references[row].name) << "</td>";
        } else {
            out << "<td border=\"0\"></td>";
        }
        out << "</tr>";
    }
    out << "</table>>];\n";
}

void writeEndpoint(std::ostream& out, const CompositeEntry& composite,
                   const EndpointEntry& endpoint, const char* kind) {
    std::string label = "<b>" + html(endpoint.name) + "</b><br/><font point-size=\"9\">" +
                        html(endpoint.binding);
    const std::string address = addressOf(endpoint);
    if (!address.empty()) {
        label += "<br/>" + html(address);
    }
    label += "</font>";
    out << "    " << nodeId(composite.name, std::string(kind) + ":" + endpoint.name)
        << " [shape=cds, margin=\"0.25,0.06\", style=filled, fillcolor=\""
        << (std::string(kind) == "service" ? "#b7d7a8" : "#f4cccc") << "\", label=<" << label
        << ">];\n";
}

// Where a wire target is drawn: a component's service port, or a composite reference.
std::string targetPoint(const CompositeEntry& composite, const WireTarget& target) {
    if (target.compositeReference) {
        return nodeId(composite.name, "reference:" + target.component);
    }
    for (const ComponentEntry& component : composite.components) {
        if (component.name != target.component) {
            continue;
        }
        for (std::size_t i = 0; i < component.services.size(); ++i) {
            if (component.services[i].name == target.service) {
                return nodeId(composite.name, component.name) + ":" + portName('s', i) + ":w";
            }
        }
        return nodeId(composite.name, component.name);
    }
    return "";
}

// Some node of the composite's cluster, for an arrow that ends at the cluster.
std::string anyNodeOf(const CompositeEntry& composite) {
    if (!composite.components.empty()) {
        return nodeId(composite.name, composite.components.front().name);
    }
    if (!composite.services.empty()) {
        return nodeId(composite.name, "service:" + composite.services.front().name);
    }
    if (!composite.references.empty()) {
        return nodeId(composite.name, "reference:" + composite.references.front().name);
    }
    return "";
}

} // namespace

std::string assemblyDot(const Assembly& assembly) {
    std::ostringstream out;
    out << "digraph assembly {\n"
           "  graph [rankdir=LR, compound=true, fontname=\"Helvetica\", nodesep=0.4];\n"
           "  node [fontname=\"Helvetica\", fontsize=11];\n"
           "  edge [fontname=\"Helvetica\", fontsize=9];\n";
    std::map<std::string, const CompositeEntry*> composites;
    for (const CompositeEntry& composite : assembly.composites) {
        if (!composite.loaded) {
            continue;
        }
        composites[composite.name] = &composite;
        out << "  subgraph " << clusterId(composite.name) << " {\n"
            << "    label=" << quoted(composite.name + " (" + composite.file + ")")
            << "; style=rounded; color=\"#5b7fa6\";\n";
        for (const ComponentEntry& component : composite.components) {
            writeComponent(out, composite, component);
        }
        if (!composite.services.empty()) {
            out << "    { rank=min;";
            for (const EndpointEntry& service : composite.services) {
                out << " " << nodeId(composite.name, "service:" + service.name) << ";";
            }
            out << " }\n";
        }
        if (!composite.references.empty()) {
            out << "    { rank=max;";
            for (const EndpointEntry& reference : composite.references) {
                out << " " << nodeId(composite.name, "reference:" + reference.name) << ";";
            }
            out << " }\n";
        }
        for (const EndpointEntry& service : composite.services) {
            writeEndpoint(out, composite, service, "service");
        }
        for (const EndpointEntry& reference : composite.references) {
            writeEndpoint(out, composite, reference, "reference");
        }
        out << "  }\n";
    }
    for (const CompositeEntry& composite : assembly.composites) {
        if (!composite.loaded) {
            continue;
        }
        for (const ComponentEntry& component : composite.components) {
            for (std::size_t i = 0; i < component.references.size(); ++i) {
                for (const WireTarget& target : component.references[i].targets) {
                    const std::string end = targetPoint(composite, target);
                    if (!end.empty()) {
                        out << "  " << nodeId(composite.name, component.name) << ":"
                            << portName('r', i) << ":e -> " << end << ";\n";
                    }
                }
            }
            if (component.implementation == "composite" &&
                !component.implementationAttributes.empty()) {
                const auto found = composites.find(component.implementationAttributes[0].second);
                const std::string end =
                    found != composites.end() ? anyNodeOf(*found->second) : std::string();
                if (!end.empty()) {
                    out << "  " << nodeId(composite.name, component.name) << " -> " << end
                        << " [lhead=" << clusterId(found->first)
                        << ", style=dashed, label=\"implemented by\"];\n";
                }
            }
        }
        for (const EndpointEntry& service : composite.services) {
            for (const WireTarget& target : service.targets) {
                const std::string end = targetPoint(composite, target);
                if (!end.empty()) {
                    out << "  " << nodeId(composite.name, "service:" + service.name) << " -> "
                        << end << " [style=bold, label=\"promotes\"];\n";
                }
            }
        }
    }
    out << "}\n";
    return out.str();
}

void writeSvg(const std::string& dot, const std::string& path) {
    int input[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("cannot run dot: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    const std::string output = "-o" + path;
    char* const argv[] = {const_cast<char*>("dot"), const_cast<char*>("-Tsvg"),
                          const_cast<char*>(output.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "dot", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    if (spawned != 0) {
        close(input[1]);
        throw std::runtime_error(std::string("cannot run Graphviz's dot (Debian package "
                                             "graphviz): ") +
                                 std::strerror(spawned));
    }
    // dot reads everything before it writes, so one writer suffices; a dot that exits early
    // closes the pipe, which must not end this process.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    std::size_t written = 0;
    while (written < dot.size()) {
        const ssize_t got = write(input[1], dot.data() + written, dot.size() - written);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        written += static_cast<std::size_t>(got);
    }
    close(input[1]);
    sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("dot failed to write " + path);
    }
}

} // namespace tools
} // namespace orvane
