// Printers of data objects, types and a factory's types to standard output, for diagnostics.
#include "orvane/sca/util/Utils.h"

#include "commonj/sdo/SDO.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace orvane {
namespace sca {

using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObject;
using commonj::sdo::DataObjectList;
using commonj::sdo::DataObjectPtr;
using commonj::sdo::Property;
using commonj::sdo::Sequence;
using commonj::sdo::Type;

namespace {

const char kCycle[] = "Cycle: already printed above";

std::string qualified(const Type& type) {
    return std::string(type.getURI()) + "#" + type.getName();
}

template <class T>
bool contains(const std::vector<const T*>& path, const T* item) {
    return std::find(path.begin(), path.end(), item) != path.end();
}

} // namespace

class Utils::Printer {
public:
    void object(const DataObjectPtr& dataObject, int indent) {
        if (!dataObject) {
            return;
        }
        const Type& type = dataObject->getType();
        line(indent, "DataObject type: " + qualified(type));
        if (contains(objects_, dataObject.get())) {
            line(indent + 1, kCycle);
            return;
        }
        objects_.push_back(dataObject.get());
        const commonj::sdo::PropertyList properties = dataObject->getInstanceProperties();
        for (const Property& property : properties) {
            this->property(dataObject, property, indent);
        }
        Sequence* sequence = properties.size() == 0 && type.isOpenType() && !type.isDataType()
                                 ? dataObject->getSequence()
                                 : nullptr;
        for (unsigned int i = 0; sequence != nullptr && i < sequence->size(); ++i) {
            if (sequence->isText(i)) {
                line(indent + 1, "Text Value: " + sequence->getText(i));
            } else {
                property(dataObject, sequence->getProperty(i), indent);
            }
        }
        objects_.pop_back();
    }

    void type(const Type& type, int indent) {
        line(indent, "Type: " + qualified(type));
        if (contains(types_, &type)) {
            line(indent + 1, kCycle);
            return;
        }
        types_.push_back(&type);
        for (const Property& property : type.getProperties()) {
            Utils::tabs(indent + 1);
            std::cout << "\tProperty: " << property.getName()
                      << " type: " << qualified(property.getType()) << '\n';
            this->type(property.getType(), indent + 2);
        }
        types_.pop_back();
    }

private:
    void property(const DataObjectPtr& dataObject, const Property& property, int indent) {
        line(indent + 1, std::string("Property: ") + property.getName());
        line(indent + 1, "Property Type: " + qualified(property.getType()));
        const bool dataType = property.getType().isDataType();
        if (!dataObject->isSet(property)) {
            line(indent + 1, "Property Value: not set");
        } else if (property.isMany()) {
            DataObjectList& list = dataObject->getList(property);
            for (unsigned int j = 0; j < list.size(); ++j) {
                line(indent + 2, "Value " + std::to_string(j));
                if (dataType) {
                    line(indent + 3, "Property Value: " + list.getString(j));
                } else {
                    object(list.getDataObject(j), indent + 3);
                }
            }
        } else if (dataType) {
            line(indent + 1, "Property Value: " + dataObject->getString(property));
        } else {
            object(dataObject->getDataObject(property), indent + 2);
        }
    }

    static void line(int indent, const std::string& text) {
        Utils::tabs(indent);
        std::cout << text << '\n';
    }

    std::vector<const DataObject*> objects_;
    std::vector<const Type*> types_;
};

void Utils::tabs(int indent) {
    for (int i = 0; i < indent; ++i) {
        std::cout << "  ";
    }
}

void Utils::printDO(DataObjectPtr dataObject, int indent) {
    Printer().object(dataObject, indent);
    std::cout.flush();
}

void Utils::printType(const Type& type, int indent) {
    Printer().type(type, indent);
    std::cout.flush();
}

void Utils::printTypes(DataFactoryPtr factory) {
    if (!factory) {
        return;
    }
    for (const Type& type : factory->getTypes()) {
        std::cout << "Type: " << qualified(type) << '\n';
        for (const Property& property : type.getProperties()) {
            std::cout << "\tProperty: " << property.getName()
                      << " type: " << qualified(property.getType()) << '\n';
        }
    }
    std::cout.flush();
}

} // namespace sca
} // namespace orvane
