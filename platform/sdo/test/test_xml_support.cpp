// Shared helpers of the XML tests.
#include "test_xml_support.h"

#include "commonj/sdo/xml/LibXml.h"
#include "commonj/sdo/xml/XMLTreeComparison.h"

#include <vector>

namespace sdo_xml_test {

using namespace commonj::sdo;

namespace {

// Compares two data object graphs depth first and returns the first mismatch as a path with a
// reason, or an empty string when none is found. Types come first, then the instance properties by
// position with their values, and last the sequence of a sequenced type. Contained objects are
// compared by recursion, and a non-empty result is passed straight up, so the path built on the
// way down is kept.
std::string typeName(const Type& type) {
    return std::string(type.getURI()) + "#" + type.getName();
}

// A type that is not itself a data type still counts as text when an ancestor is one. The answer
// decides between comparing strings and recursing into data objects.
bool holdsText(const Type& type) {
    for (const Type* t = &type; t; t = t->getBaseType()) {
        if (t->isDataType()) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string difference(const DataObjectPtr& a, const DataObjectPtr& b, const std::string& at) {
    if (!a || !b) {
        return (!a && !b) ? std::string() : at + ": null on one side";
    }
    if (!a->getType().equals(b->getType())) {
        return at + ": types " + typeName(a->getType()) + " and " + typeName(b->getType());
    }
    PropertyList pa = a->getInstanceProperties();
    PropertyList pb = b->getInstanceProperties();
    if (pa.size() != pb.size()) {
        return at + ": " + std::to_string(pa.size()) + " and " + std::to_string(pb.size()) +
               " properties";
    }
    for (unsigned int i = 0; i < pa.size(); ++i) {
        const Property& p = pa[i];
        const Property& q = pb[i];
        std::string here = at + p.getNameString();
        if (p.getNameString() != q.getNameString()) {
            return here + ": named " + q.getNameString() + " on the other side";
        }
        if (a->isSet(p) != b->isSet(q)) {
            return here + ": set on one side only";
        }
        if (!a->isSet(p)) {
            continue;
        }
        bool text = holdsText(p.getType());
        if (p.isMany()) {
            DataObjectList& la = a->getList(p);
            DataObjectList& lb = b->getList(q);
            if (la.size() != lb.size()) {
                return here + ": " + std::to_string(la.size()) + " and " +
                       std::to_string(lb.size()) + " values";
            }
            for (unsigned int j = 0; j < la.size(); ++j) {
                std::string item = here + "[" + std::to_string(j) + "]";
                if (text) {
                    if (la.getString(j) != lb.getString(j)) {
                        return item + ": " + la.getString(j) + " and " + lb.getString(j);
                    }
                } else {
                    std::string diff =
                        difference(la.getDataObject(j), lb.getDataObject(j), item + "/");
                    if (!diff.empty()) {
                        return diff;
                    }
                }
            }
        } else if (text) {
            if (a->getString(p) != b->getString(q)) {
                return here + ": " + a->getString(p) + " and " + b->getString(q);
            }
        } else {
            std::string diff = difference(a->getDataObject(p), b->getDataObject(q), here + "/");
            if (!diff.empty()) {
                return diff;
            }
        }
    }
    if (a->getType().isSequencedType()) {
        Sequence* sa = a->getSequence();
        Sequence* sb = b->getSequence();
        if (sa->size() != sb->size()) {
            return at + ": sequences of " + std::to_string(sa->size()) + " and " +
                   std::to_string(sb->size()) + " items";
        }
        // Attributes have no order in XML: only elements and text are compared in order.
        auto content = [](Sequence* sequence) {
            std::vector<unsigned int> items;
            for (unsigned int i = 0; i < sequence->size(); ++i) {
                if (sequence->isText(i) ||
                    sequence->getProperty(i).getXMLInfo().kind != PropertyXMLInfo::Attribute) {
                    items.push_back(i);
                }
            }
            return items;
        };
        std::vector<unsigned int> ia = content(sa);
        std::vector<unsigned int> ib = content(sb);
        if (ia.size() != ib.size()) {
            return at + ": sequences of " + std::to_string(ia.size()) + " and " +
                   std::to_string(ib.size()) + " elements and texts";
        }
        for (unsigned int k = 0; k < ia.size(); ++k) {
            const unsigned int i = ia[k];
            const unsigned int j = ib[k];
            if (sa->isText(i) != sb->isText(j) ||
                (sa->isText(i) && sa->getText(i) != sb->getText(j)) ||
                (!sa->isText(i) &&
                 sa->getProperty(i).getNameString() != sb->getProperty(j).getNameString())) {
                return at + ": sequence item " + std::to_string(i) + " differs";
            }
        }
    }
    return std::string();
}

std::string roundTripChanges(const XMLHelperPtr& xml, const std::string& text,
                             std::string* saved) {
    std::string changes;
    XMLDocumentPtr doc = xml->load(text);
    for (unsigned int i = 0; i < xml->getErrorCount(); ++i) {
        changes += std::string("load: ") + xml->getErrorMessage(i) + "\n";
    }
    if (!doc->getRootDataObject()) {
        return changes + "not loaded\n";
    }
    std::string out = xml->save(doc, 2);
    for (unsigned int i = 0; i < xml->getErrorCount(); ++i) {
        changes += std::string("save: ") + xml->getErrorMessage(i) + "\n";
    }
    if (saved) {
        *saved = out;
    }
    xml::ParseResult before = xml::parseXml(text.data(), text.size(), std::string());
    xml::ParseResult after = xml::parseXml(out.data(), out.size(), std::string());
    if (!after.doc) {
        return changes + "saved text not well-formed: " + after.error + "\n";
    }
    for (const std::string& line : xml::compareElements(xmlDocGetRootElement(before.doc.get()),
                                                        xmlDocGetRootElement(after.doc.get()))) {
        changes += line + "\n";
    }
    return changes;
}

} // namespace sdo_xml_test
