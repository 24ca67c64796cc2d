// Loads XML documents into data objects and saves data objects as XML.
#ifndef COMMONJ_SDO_XMLHELPER_H
#define COMMONJ_SDO_XMLHELPER_H

#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/RefCountingPointer.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace commonj {
namespace sdo {

/// Obtained from HelperProvider::getXMLHelper; documents are typed by the helper's factory.
///
/// Loading: the root element is typed by the property of its name in the type "RootType" of
/// its namespace (xsi:type overrides); children and attributes map to properties by
/// namespace and local name (an element and an attribute of one local name, or one local name
/// in two namespaces, are different properties); substitution-group members land in their
/// head's property; undeclared content is open content on an open type (typed through the
/// "RootType" of its namespace when that declares it, else an OpenDataObject element or a
/// String attribute; a second open name of the same local name gets the property name
/// "local_2", and so on) and is skipped on a closed type, with an error recorded; an
/// attribute on an element whose value is text is skipped the same way. An element with
/// xsi:nil="true" sets a nil value (DataObject::isNull). An xsi:type that the value's type does
/// not say (a simple type on an anyType element, an unknown type, a simple type in open
/// content) is kept with the value and written back. A root element that no namespace
/// declares loads as an OpenDataObject. Each object keeps the namespace declarations of its
/// element (the root: all those in scope), so that prefixes inside untyped text and attribute
/// values stay bound when it is saved. Text that is not well-formed, a file that cannot be
/// read, is not a regular file or is larger than 2 GiB gives a document whose root data
/// object is null and the reason in the errors; load never throws for bad input. Documents
/// are parsed without network access, DTD loading or entity substitution; a document that
/// uses an entity declared in a DTD (other than the five predefined ones) is not loaded, since
/// its text would be incomplete.
///
/// Saving: elements and attributes are written as their properties came, in the order of the
/// object's sequence where its type is sequenced (types whose content model repeats are); a
/// property defined in code without XML information (DataFactory::addPropertyToType), which
/// a load fills from an element or an attribute of its name, is written as an unqualified
/// element;
/// generated prefixes ("ns1"...) are declared once, on the root element, and the declarations
/// an object was loaded with are written again on its element (a prefix a document binds
/// itself is never taken for another namespace); xsi:type marks an object whose type differs
/// from its property's; a nil value is written as an element with xsi:nil="true"; booleans
/// whose type allows only 0 and 1 are written so. indent -1 writes no line breaks or
/// indentation; 0 or more writes one element a
/// line, indented by that many spaces a level. What XML cannot hold is not written, so the
/// output stays well-formed: a root element name that is not an XML name throws
/// SDOIllegalArgumentException; a property whose name is not one, and characters that XML 1.0
/// cannot carry (most control characters, bytes that are not UTF-8), are left out with an
/// error recorded; objects nested deeper than 1000 levels throw SDOUnsupportedOperationException.
///
/// Values keep the text form of their XML Schema type: xs:base64Binary as base64, xs:date as
/// "YYYY-MM-DD" (with the zone at whose midnight the instant falls when it is not a UTC
/// midnight, e.g. "1999-10-20+02:00"; the UTC day when the instant is not a whole minute),
/// xs:dateTime as "YYYY-MM-DDThh:mm:ssZ" in UTC. A zone offset read on load is kept as the
/// instant it names, not as its own text; fractional seconds round to the nearest second.
///
/// Errors are those of the last call. A helper serves one thread at a time; helpers over one
/// factory may run on several threads once its types are defined.
class XMLHelper : public RefCountingObject {
public:
    /// A null factory makes the helper create its own.
    explicit XMLHelper(DataFactoryPtr factory = DataFactoryPtr());
    ~XMLHelper() override;

    /// targetNamespaceURI, when not empty, types a root element that has no namespace.
    XMLDocumentPtr loadFile(const std::string& path, const std::string& targetNamespaceURI = "");
    XMLDocumentPtr load(const std::string& text, const std::string& targetNamespaceURI = "");
    XMLDocumentPtr load(std::istream& in, const std::string& targetNamespaceURI = "");

    /// The document as text.
    std::string save(XMLDocumentPtr doc, int indent = -1);
    void save(XMLDocumentPtr doc, std::ostream& out, int indent = -1);
    /// Writes the document to a file; throws SDOFileNotFoundException when it cannot.
    void save(XMLDocumentPtr doc, const std::string& fileName, int indent = -1);
    /// The object as a document with the given root element (uri may be empty).
    std::string save(DataObjectPtr object, const std::string& rootElementURI,
                     const std::string& rootElementName, int indent = -1);

    /// A document for saving the object under the given root element.
    XMLDocumentPtr createDocument(DataObjectPtr object, const std::string& rootElementURI,
                                  const std::string& rootElementName);

    DataFactoryPtr getDataFactory() const;

    unsigned int getErrorCount() const;
    /// The message of problem index (from 0), or null when there is no such problem.
    const char* getErrorMessage(unsigned int index) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace sdo
} // namespace commonj

#endif
