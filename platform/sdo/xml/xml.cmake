# The XML side of orvane_sdo: XML Schema types, XML documents and the shared tree mapping.
set(SDO_XML_SRC ${CMAKE_CURRENT_SOURCE_DIR}/src/commonj/sdo)

target_sources(orvane_sdo PRIVATE
  ${SDO_XML_SRC}/HelperProvider.cpp
  ${SDO_XML_SRC}/XMLDocument.cpp
  ${SDO_XML_SRC}/XMLHelper.cpp
  ${SDO_XML_SRC}/XSDHelper.cpp
  ${SDO_XML_SRC}/xml/LibXml.cpp
  ${SDO_XML_SRC}/xml/SchemaSet.cpp
  ${SDO_XML_SRC}/xml/SchemaTypeBuilder.cpp
  ${SDO_XML_SRC}/xml/XMLTreeMapping.cpp
  ${SDO_XML_SRC}/xml/XsdBuiltinTypes.cpp)

orvane_public_headers(orvane_sdo ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src FILES
  ${SDO_XML_SRC}/HelperProvider.h
  ${SDO_XML_SRC}/XMLDocument.h
  ${SDO_XML_SRC}/XMLHelper.h
  ${SDO_XML_SRC}/XSDHelper.h)

# Our own libraries (the SOAP engine's converter) reach the tree mapping through the source
# tree; it is not installed.
set(ORVANE_SDO_XML_INTERNAL_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/src CACHE INTERNAL
  "Include directory of the data-object library's internal XML headers")

if(ORVANE_BUILD_TESTS)
  file(GLOB SDO_XML_TESTS ${CMAKE_CURRENT_SOURCE_DIR}/test/test_xml*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/test/test_xsd*.cpp)
  if(SDO_XML_TESTS)
    orvane_add_test(NAME sdo_xml_test LABEL sdo
      SOURCES ${SDO_XML_TESTS}
      LIBS orvane_sdo LibXml2::LibXml2)
    target_include_directories(sdo_xml_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_compile_definitions(sdo_xml_test PRIVATE
      SDO_XML_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/test/data")
  endif()
endif()
