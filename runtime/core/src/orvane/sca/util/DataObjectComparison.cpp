// Deep comparison of two data objects that explains the first difference it finds.
#include "orvane/sca/util/Utils.h"

#include "commonj/sdo/SDO.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane {
namespace sca {

using commonj::sdo::DataObject;
using commonj::sdo::DataObjectList;
using commonj::sdo::DataObjectPtr;
using commonj::sdo::Property;
using commonj::sdo::PropertyList;
using commonj::sdo::Sequence;
using commonj::sdo::Type;

namespace {

bool sameName(const Type& a, const Type& b) {
    return std::string_view(a.getURI()) == b.getURI() &&
           std::string_view(a.getName()) == b.getName();
}

} // namespace

class Utils::Comparison {
public:
    explicit Comparison(std::string& diff) : diff_(diff) {}

    bool objects(const DataObjectPtr& a, const DataObjectPtr& b) {
        if (!a || !b) {
            diff_ += "Cannot compare null DataObjects";
            return false;
        }
        // A pair met again while it is being compared is equal here: any difference shows
        // where the pair was met first.
        const std::pair<const DataObject*, const DataObject*> pair(a.get(), b.get());
        if (pair.first == pair.second ||
            std::find(path_.begin(), path_.end(), pair) != path_.end()) {
            return true;
        }
        path_.push_back(pair);
        const bool equal = objectsOnPath(a, b);
        path_.pop_back();
        return equal;
    }

    bool properties(const DataObjectPtr& a, const Property& p, const DataObjectPtr& b,
                    const Property& q) {
        const std::string& name = p.getNameString();
        if (name != q.getNameString()) {
            diff_ += "Differing names for Properties:\n" + name + "\n" + q.getNameString();
            return false;
        }
        const Type& pType = p.getType();
        const Type& qType = q.getType();
        if (!sameName(pType, qType)) {
            diff_ += std::string("Differing types for Properties:\n") + pType.getName() + "#" +
                     pType.getURI() + "\n" + qType.getName() + "#" + qType.getURI();
            return false;
        }
        const bool set = a->isSet(p);
        if (set != b->isSet(q)) {
            diff_ += "Property " + name + " is set on one DataObject but not the other";
            return false;
        }
        if (!set) {
            return true;
        }
        if (p.isMany() != q.isMany()) {
            diff_ += "Property " + name + " is many on one DataObject but not the other";
            return false;
        }
        const bool dataType = pType.isDataType();
        if (dataType != qType.isDataType()) {
            diff_ += "Property " + name + " is dataType on one DataObject but not the other";
            return false;
        }
        if (p.isMany()) {
            DataObjectList& aList = a->getList(p);
            DataObjectList& bList = b->getList(q);
            if (aList.size() != bList.size()) {
                diff_ += "Property " + name + " is many but has differing number of elements";
                return false;
            }
            for (unsigned int i = 0; i < aList.size(); ++i) {
                if (!dataType) {
                    if (!values(aList.getDataObject(i), bList.getDataObject(i))) {
                        return false;
                    }
                    continue;
                }
                const std::string aText = aList.getString(i);
                const std::string bText = bList.getString(i);
                if (aText != bText) {
                    diff_ += "Differing value for Property " + name + "[" + std::to_string(i) +
                             "]:\n" + aText + "\n" + bText;
                    return false;
                }
            }
            return true;
        }
        if (!dataType) {
            return values(a->getDataObject(p), b->getDataObject(q));
        }
        const std::string aText = a->getString(p);
        const std::string bText = b->getString(q);
        if (aText != bText) {
            diff_ += "Differing value for Property " + name + ":\n" + aText + "\n" + bText;
            return false;
        }
        return true;
    }

private:
    bool objectsOnPath(const DataObjectPtr& a, const DataObjectPtr& b) {
        const Type& aType = a->getType();
        const Type& bType = b->getType();
        if (!sameName(aType, bType)) {
            diff_ += std::string("DataObject Types differ:\n") + aType.getURI() + "#" +
                     aType.getName() + "\n" + bType.getURI() + "#" + bType.getName();
            return false;
        }
        const PropertyList aProperties = a->getInstanceProperties();
        const PropertyList bProperties = b->getInstanceProperties();
        if (aProperties.size() != bProperties.size()) {
            diff_ += "Differing number of properties";
            return false;
        }
        if (aProperties.size() > 0) {
            for (unsigned int i = 0; i < aProperties.size(); ++i) {
                if (!properties(a, aProperties[i], b, bProperties[i])) {
                    return false;
                }
            }
            return true;
        }
        if (aType.isOpenType() != bType.isOpenType() && aType.isDataType() != bType.isDataType()) {
            diff_ += "DataObject is open & DO type on one but not the other";
            return false;
        }
        if (!aType.isOpenType() || aType.isDataType()) {
            return true;
        }
        Sequence* aSequence = a->getSequence();
        Sequence* bSequence = b->getSequence();
        if (aSequence == nullptr || bSequence == nullptr) {
            return true;
        }
        if (aSequence->size() != bSequence->size()) {
            diff_ += "Open DataObjects have differing number of elements";
            return false;
        }
        for (unsigned int i = 0; i < aSequence->size(); ++i) {
            const bool text = aSequence->isText(i);
            if (text != bSequence->isText(i)) {
                diff_ += "Open DataObjects have differing element types at position " +
                         std::to_string(i);
                return false;
            }
            if (!text) {
                if (!properties(a, aSequence->getProperty(i), b, bSequence->getProperty(i))) {
                    return false;
                }
                continue;
            }
            const std::string aText = aSequence->getText(i);
            const std::string bText = bSequence->getText(i);
            if (aText != bText) {
                diff_ += "Differing value for element at position " + std::to_string(i) + ":\n" +
                         aText + "\n" + bText;
                return false;
            }
        }
        return true;
    }

    // Values of a data-object property: two null values are equal.
    bool values(const DataObjectPtr& a, const DataObjectPtr& b) {
        return (!a && !b) || objects(a, b);
    }

    std::string& diff_;
    std::vector<std::pair<const DataObject*, const DataObject*>> path_;
};

bool Utils::compareDataObjects(DataObjectPtr dataObject1, DataObjectPtr dataObject2,
                               std::string& diff) {
    return Comparison(diff).objects(dataObject1, dataObject2);
}

bool Utils::compareProperties(DataObjectPtr dataObject1, const Property& property1,
                              DataObjectPtr dataObject2, const Property& property2,
                              std::string& diff) {
    if (!dataObject1 || !dataObject2) {
        diff += "Cannot compare null DataObjects";
        return false;
    }
    return Comparison(diff).properties(dataObject1, property1, dataObject2, property2);
}

} // namespace sca
} // namespace orvane
