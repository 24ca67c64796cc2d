/* A SOAP fault received by the client, as data: its code and subcodes as qualified names, its
 * reasons by language and its detail element. */
#ifndef OSTRAK_SOAP_FAULT_H
#define OSTRAK_SOAP_FAULT_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_qname.h>

OSTRAK_EXTERN_C_BEGIN

/* A fault record belongs to the service client that received it (see
 * ostrak_svc_client_get_soap_fault) and stays valid until the next send on that client or
 * until the client is freed; everything the functions below hand out is borrowed from it. */

/* The SOAP version of the fault message (OSTRAK_SOAP_VERSION_11 or _12); 0 for null. */
int ostrak_soap_fault_get_soap_version(const ostrak_env_t* env, const ostrak_soap_fault_t* fault);

/* The fault code, its prefix resolved: namespace URI and local name, e.g.
 * {http://www.w3.org/2003/05/soap-envelope}Sender or, in SOAP 1.1,
 * {http://schemas.xmlsoap.org/soap/envelope/}Client. Its prefix is "". Null for null. */
const ostrak_qname_t* ostrak_soap_fault_get_code(const ostrak_env_t* env,
                                                 const ostrak_soap_fault_t* fault);

/* SOAP 1.2 subcodes, outermost first (SOAP 1.1 faults have none): their number, and the
 * subcode at index (null when out of range). */
int ostrak_soap_fault_get_subcode_count(const ostrak_env_t* env, const ostrak_soap_fault_t* fault);
const ostrak_qname_t* ostrak_soap_fault_get_subcode(const ostrak_env_t* env,
                                                    const ostrak_soap_fault_t* fault, int index);

/* The reason text in the preferred language lang (an xml:lang tag such as "en" or "de-CH";
 * compared without regard to case, and "en" also takes "en-GB"), else the first reason; null
 * or "" as lang takes the first. "" when the fault gives no reason; null for null. */
const char* ostrak_soap_fault_get_reason(const ostrak_env_t* env, const ostrak_soap_fault_t* fault,
                                         const char* lang);

/* The fault's detail element (SOAP 1.1 detail, SOAP 1.2 Detail), whose children the service
 * put there, or null when there is none. Borrowed from the response. */
dendrix_node_t* ostrak_soap_fault_get_detail(const ostrak_env_t* env,
                                             const ostrak_soap_fault_t* fault);

OSTRAK_EXTERN_C_END

#endif
