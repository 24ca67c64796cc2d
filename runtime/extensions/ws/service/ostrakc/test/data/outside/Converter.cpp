// A data object of a type defined here becomes an engine node and is read back.
#include <commonj/sdo/SDO.h>
#include <commonj/sdo_dendrix/DendrixHelper.h>
#include <dendrix/dendrix.h>
#include <ostrak/ostrak_util.h>

#include <cstdio>
#include <cstring>

int main() {
    using namespace commonj::sdo;
    ostrak_env_t* env = ostrak_env_create_all(nullptr, OSTRAK_LOG_LEVEL_ERROR);
    DataFactoryPtr factory = DataFactory::getDataFactory();
    factory->addType("urn:outside", "Note");
    factory->addPropertyToType("urn:outside", "Note", "text", Type::SDOTypeNamespaceURI, "String");
    DataObjectPtr note = factory->create("urn:outside", "Note");
    note->setCString("text", "kept");

    commonj::sdo_dendrix::DendrixHelper* helper = commonj::sdo_dendrix::DendrixHelper::getHelper();
    dendrix_node_t* node = helper->toDendrixNode(note, "urn:outside", "note");
    char* xml = node != nullptr ? dendrix_node_to_string(env, node) : nullptr;
    DataObjectPtr back = node != nullptr ? helper->toSdo(node, factory) : DataObjectPtr();
    const bool same = xml != nullptr && back && std::strcmp(back->getCString("text"), "kept") == 0;
    std::printf("%s\n", xml != nullptr ? xml : "(no node)");
    OSTRAK_FREE(env, xml);
    dendrix_node_free_tree(env, node);
    commonj::sdo_dendrix::DendrixHelper::releaseHelper(helper);
    ostrak_env_free(env);
    return same ? 0 : 1;
}
