// An XML document as data objects: the root data object, its element name and save settings.
#ifndef COMMONJ_SDO_XMLDOCUMENT_H
#define COMMONJ_SDO_XMLDOCUMENT_H

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/RefCountingPointer.h"

#include <string>

namespace commonj {
namespace sdo {

/// Made by XMLHelper::load* (the document read) or XMLHelper::createDocument (a document to
/// save). A document whose root data object is null was not loaded; the helper's errors say
/// why.
class XMLDocument : public RefCountingObject {
public:
    XMLDocument(DataObjectPtr root, std::string rootElementURI, std::string rootElementName);
    ~XMLDocument() override;

    /// The root data object; null when the document could not be loaded.
    DataObjectPtr getRootDataObject() const { return root_; }
    /// The namespace of the root element (empty when it has none).
    const char* getRootElementURI() const { return uri_.c_str(); }
    /// The local name of the root element.
    const char* getRootElementName() const { return name_.c_str(); }

    /// Whether save writes the XML declaration (default true).
    bool getXMLDeclaration() const { return xmlDeclaration_; }
    void setXMLDeclaration(bool write) { xmlDeclaration_ = write; }
    /// The encoding save writes in and names in the declaration (default "UTF-8").
    const char* getEncoding() const { return encoding_.c_str(); }
    void setEncoding(const std::string& encoding) { encoding_ = encoding; }
    /// The version named in the declaration (default "1.0").
    const char* getXMLVersion() const { return version_.c_str(); }
    void setXMLVersion(const std::string& version) { version_ = version; }

private:
    DataObjectPtr root_;
    std::string uri_;
    std::string name_;
    std::string encoding_ = "UTF-8";
    std::string version_ = "1.0";
    bool xmlDeclaration_ = true;
};

} // namespace sdo
} // namespace commonj

#endif
