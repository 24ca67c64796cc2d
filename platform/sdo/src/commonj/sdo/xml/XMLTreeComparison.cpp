// Element-by-element comparison of two XML trees.
#include "commonj/sdo/xml/XMLTreeComparison.h"

#include "commonj/sdo/xml/LibXml.h"

#include <map>
#include <utility>

namespace commonj {
namespace sdo {
namespace xml {

namespace {

// Bounds the look-ahead that re-aligns two child lists after an element was lost or added.
constexpr size_t kResyncWindow = 16;

std::string displayName(const xmlNode* node) {
    std::string name = toString(node->name);
    if (node->ns && node->ns->prefix) {
        name = toString(node->ns->prefix) + ":" + name;
    }
    return name;
}

std::string expandedName(const xmlNs* ns, const xmlChar* local) {
    std::string uri = namespaceOf(ns);
    return uri.empty() ? toString(local) : "{" + uri + "}" + toString(local);
}

bool sameName(const xmlNode* a, const xmlNode* b) {
    return xmlStrEqual(a->name, b->name) &&
           std::string(namespaceOf(a->ns)) == std::string(namespaceOf(b->ns));
}

// A child of an element: an element or a run of adjacent text.
struct Item {
    const xmlNode* element = nullptr;
    std::string text;
};

std::vector<Item> itemsOf(const xmlNode* parent) {
    std::vector<Item> items;
    bool hasElements = false;
    std::string run;
    auto flush = [&] {
        if (!run.empty()) {
            items.push_back(Item{nullptr, run});
            run.clear();
        }
    };
    for (const xmlNode* child = parent->children; child; child = child->next) {
        switch (child->type) {
        case XML_ELEMENT_NODE:
            flush();
            hasElements = true;
            items.push_back(Item{child, std::string()});
            break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            run += toString(child->content);
            break;
        case XML_ENTITY_REF_NODE:
            run += "&" + toString(child->name) + ";";
            break;
        default:
            break; // comments and processing instructions are not content
        }
    }
    flush();
    if (hasElements) {
        std::vector<Item> kept;
        for (Item& item : items) {
            if (item.element || !isWhitespace(item.text.c_str())) {
                kept.push_back(std::move(item));
            }
        }
        items.swap(kept);
    }
    return items;
}

// "{uri}local" for a text that reads as a qualified name in the scope of node; empty otherwise.
std::string asQName(const xmlNode* node, const std::string& text) {
    std::string::size_type colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size() ||
        text.find_first_of(" \t\r\n:", colon + 1) != std::string::npos) {
        return std::string();
    }
    std::string prefix = text.substr(0, colon);
    if (xmlValidateNCName(toXmlChar(prefix.c_str()), 0) != 0) {
        return std::string();
    }
    xmlNs* ns = xmlSearchNs(node->doc, const_cast<xmlNode*>(node), toXmlChar(prefix.c_str()));
    return ns ? "{" + toString(ns->href) + "}" + text.substr(colon + 1) : std::string();
}

// The same text, or the same qualified name written with another prefix (an unprefixed name
// on one side is read in the default namespace there). A text that reads as a qualified name
// in the original must name the same namespace in the saved tree, even when it is written the
// same: a prefix left unbound or bound elsewhere changes what the value means.
bool sameValue(const xmlNode* a, const std::string& va, const xmlNode* b, const std::string& vb) {
    std::string qa = asQName(a, va);
    if (va == vb && qa.empty()) {
        return true;
    }
    std::string qb = asQName(b, vb);
    auto unprefixed = [](const xmlNode* node, const std::string& text) {
        if (text.empty() || text.find_first_of(" \t\r\n:") != std::string::npos) {
            return std::string();
        }
        xmlNs* ns = xmlSearchNs(node->doc, const_cast<xmlNode*>(node), nullptr);
        return ns && ns->href ? "{" + toString(ns->href) + "}" + text : text;
    };
    if (qa.empty() && !qb.empty()) {
        qa = unprefixed(a, va);
    } else if (qb.empty() && !qa.empty()) {
        qb = unprefixed(b, vb);
    }
    return !qa.empty() && qa == qb;
}

std::string quoted(const std::string& text) {
    constexpr size_t kShown = 60;
    return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
}

// How a value changed: its new text, or where the text is the same, what it names now.
std::string valueChange(const xmlNode* a, const std::string& va, const xmlNode* b,
                        const std::string& vb) {
    if (va != vb) {
        return quoted(va) + " became " + quoted(vb);
    }
    const std::string now = asQName(b, vb);
    return quoted(va) + " named " + asQName(a, va) + ", now " +
           (now.empty() ? std::string("its prefix is not bound") : now);
}

class Comparison {
public:
    explicit Comparison(size_t limit) : limit_(limit) {}

    void element(const xmlNode* a, const xmlNode* b, const std::string& path) {
        if (full()) {
            return;
        }
        if (!sameName(a, b)) {
            report(path, "element " + expandedName(a->ns, a->name) + " became " +
                             expandedName(b->ns, b->name));
            return;
        }
        attributes(a, b, path);
        children(a, b, path);
    }

    std::vector<std::string> lines;

private:
    bool full() const { return lines.size() >= limit_; }

    void report(const std::string& path, const std::string& what) {
        if (!full()) {
            lines.push_back(path + ": " + what);
        }
    }

    static std::map<std::string, std::pair<const xmlAttr*, std::string>>
    attributeMap(const xmlNode* element) {
        std::map<std::string, std::pair<const xmlAttr*, std::string>> all;
        for (const xmlAttr* attr = element->properties; attr; attr = attr->next) {
            XmlCharHandle value(xmlNodeListGetString(element->doc, attr->children, 1));
            all.emplace(expandedName(attr->ns, attr->name),
                        std::make_pair(attr, toString(value.get())));
        }
        return all;
    }

    void attributes(const xmlNode* a, const xmlNode* b, const std::string& path) {
        auto original = attributeMap(a);
        auto saved = attributeMap(b);
        for (const auto& entry : original) {
            auto found = saved.find(entry.first);
            if (found == saved.end()) {
                report(path, "attribute " + entry.first + "=" + quoted(entry.second.second) +
                                 " lost");
            } else if (!sameValue(a, entry.second.second, b, found->second.second)) {
                report(path, "attribute " + entry.first + " " +
                                 valueChange(a, entry.second.second, b, found->second.second));
            }
        }
        for (const auto& entry : saved) {
            if (!original.count(entry.first)) {
                report(path, "attribute " + entry.first + "=" + quoted(entry.second.second) +
                                 " added");
            }
        }
    }

    static bool matches(const Item& x, const Item& y) {
        return x.element && y.element ? sameName(x.element, y.element)
                                      : !x.element && !y.element;
    }

    std::string childPath(const std::string& path, const Item& item,
                          std::map<std::string, int>& counts) {
        if (!item.element) {
            return path + "/text()";
        }
        std::string name = displayName(item.element);
        return path + "/" + name + "[" + std::to_string(++counts[name]) + "]";
    }

    void children(const xmlNode* a, const xmlNode* b, const std::string& path) {
        std::vector<Item> original = itemsOf(a);
        std::vector<Item> saved = itemsOf(b);
        std::map<std::string, int> counts;
        size_t i = 0;
        size_t j = 0;
        while ((i < original.size() || j < saved.size()) && !full()) {
            if (i == original.size()) {
                added(path, saved[j++]);
                continue;
            }
            if (j == saved.size()) {
                report(childPath(path, original[i], counts), describe(original[i]) + " lost");
                ++i;
                continue;
            }
            if (!matches(original[i], saved[j])) {
                size_t skipSaved = lookAhead(original[i], saved, j);
                size_t skipOriginal = lookAhead(saved[j], original, i);
                if (skipSaved != 0 && (skipOriginal == 0 || skipSaved <= skipOriginal)) {
                    while (skipSaved-- > 0) {
                        added(path, saved[j++]);
                    }
                    continue;
                }
                if (skipOriginal != 0) {
                    while (skipOriginal-- > 0) {
                        report(childPath(path, original[i], counts),
                               describe(original[i]) + " lost");
                        ++i;
                    }
                    continue;
                }
            }
            std::string here = childPath(path, original[i], counts);
            if (original[i].element && saved[j].element) {
                element(original[i].element, saved[j].element, here);
            } else if (original[i].element || saved[j].element) {
                report(here, describe(original[i]) + " became " + describe(saved[j]));
            } else if (!sameValue(a, original[i].text, b, saved[j].text)) {
                report(here, valueChange(a, original[i].text, b, saved[j].text));
            }
            ++i;
            ++j;
        }
    }

    // How many items of list from `from` come before one that matches item (0: none near).
    static size_t lookAhead(const Item& item, const std::vector<Item>& list, size_t from) {
        for (size_t k = from + 1; k < list.size() && k <= from + kResyncWindow; ++k) {
            if (matches(item, list[k])) {
                return k - from;
            }
        }
        return 0;
    }

    static std::string describe(const Item& item) {
        return item.element ? "element " + expandedName(item.element->ns, item.element->name)
                            : "text " + quoted(item.text);
    }

    void added(const std::string& path, const Item& item) {
        report(path, describe(item) + " added");
    }

    size_t limit_;
};

} // namespace

std::vector<std::string> compareElements(const xmlNode* original, const xmlNode* saved,
                                         size_t limit) {
    Comparison comparison(limit);
    if (original && saved) {
        comparison.element(original, saved, "/" + displayName(original) + "[1]");
    }
    return comparison.lines;
}

} // namespace xml
} // namespace sdo
} // namespace commonj
