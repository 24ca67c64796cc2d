// Converts between data objects and the SOAP engine's dendrix nodes, with the data-object
// library's XML mapping.
#ifndef COMMONJ_SDO_DENDRIX_DENDRIXHELPER_H
#define COMMONJ_SDO_DENDRIX_DENDRIXHELPER_H

#include "commonj/sdo/RefCountingPointer.h"

#include <dendrix/dendrix_types.h>

#include <memory>

namespace commonj {
namespace sdo_dendrix {

/// The XML of an element is mapped exactly as XMLHelper maps a document: the element is typed
/// by the property of its local name in the type "RootType" of its namespace (xsi:type
/// overrides), children and attributes become properties, undeclared content becomes open
/// content on open types and is skipped (and recorded in the errors) on closed ones, and an
/// element that no namespace declares becomes an OpenDataObject.
///
/// Threads: each getHelper() hands out a helper of the caller's own, to be used by one thread
/// at a time; every conversion works with a mapping of its own, so helpers on several threads
/// may convert at once, with the same factory or different ones (as long as nobody defines
/// types in a factory while it is used).
class DendrixHelper {
public:
    /// A new helper, owned by the caller, who hands it back to releaseHelper. Null only when
    /// memory runs out.
    static DendrixHelper* getHelper();
    /// Frees a helper of getHelper. Null is ignored.
    static void releaseHelper(DendrixHelper* helper);

    /// The data object of node's element, typed by factory's types; the tree stays the
    /// caller's and is only read (namespace declarations of its ancestors count, so the SOAP
    /// body of an envelope can be given as it is). targetNamespaceURI (null or empty: none)
    /// is the namespace whose "RootType" types an element without namespace.
    /// Returns null, with the reason in the errors, when node is null or not an element, or
    /// when the element's type cannot be created (an abstract type, for instance). Content the
    /// types do not allow does not fail the conversion: it is skipped and listed in the errors.
    /// Throws SDONullPointerException when factory is null, and lets through any other
    /// SDORuntimeException that the factory raises.
    sdo::DataObjectPtr toSdo(dendrix_node_t* node, sdo::DataFactoryPtr factory,
                             const char* targetNamespaceURI = nullptr);

    /// A new element named name (a local name without colon) in namespace uri (null or
    /// empty: none) holding the object's properties; the namespaces it uses are declared on
    /// it. The element is a detached root owned by the caller, who frees it with
    /// dendrix_node_free_tree or hands it to a tree (dendrix_node_add_child), which then owns
    /// it. Returns null when object is null, name is not a valid local name, or memory runs
    /// out (the reason is in the errors). Throws the SDORuntimeException that reading the
    /// object raises.
    dendrix_node_t* toDendrixNode(sdo::DataObjectPtr object, const char* uri, const char* name);

    /// Problems met by the last conversion: why it returned null, or content it skipped.
    unsigned int getErrorCount() const;
    /// The message of problem index (from 0), or null when there is none. Valid until the
    /// next conversion.
    const char* getErrorMessage(unsigned int index) const;

    DendrixHelper(const DendrixHelper&) = delete;
    DendrixHelper& operator=(const DendrixHelper&) = delete;

private:
    DendrixHelper();
    ~DendrixHelper();

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace sdo_dendrix
} // namespace commonj

#endif
