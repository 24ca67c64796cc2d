# XML load and save of the data-object library against libxml2's own parse and dump.
if(TARGET orvane_sdo)
  orvane_add_bench(NAME sdo_xml_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdo_xml_bench.cpp
    LIBS orvane_sdo LibXml2::LibXml2)
endif()
