/* The dendrix XML object model in one include. */
#ifndef DENDRIX_H
#define DENDRIX_H

#include <dendrix/dendrix_element.h>
#include <dendrix/dendrix_namespace.h>
#include <dendrix/dendrix_node.h>
#include <dendrix/dendrix_output.h>
#include <dendrix/dendrix_parser.h>
#include <dendrix/dendrix_types.h>
#include <dendrix/dendrix_xml_writer.h>

#endif
