// Serves one HTTP request: a SOAP message dispatched to its service, or a WSDL file.
#pragma once

#include "http_server.h"

#include <dendrix/dendrix_parser.h>
#include <ostrak/ostrak_conf.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_svc_skeleton.h>

#include <string>
#include <vector>

namespace ostrak {

class RequestProcessor {
public:
    // env and conf are borrowed and must outlive the processor; each request runs with a
    // child environment of env, and its message is parsed within xml_limits.
    RequestProcessor(const ostrak_env_t* env, ostrak_conf_t* conf,
                     const dendrix_parser_limits_t& xml_limits);

    // Safe to call from several threads at once.
    HttpResponse process(const HttpRequest& request) const;

private:
    HttpResponse serveWsdl(const ostrak_env_t* env, const HttpRequest& request) const;
    struct Describer {
        const ostrak_svc_t* svc;
        ostrak_svc_get_wsdl_file_func_t wsdlFile;
    };
    std::string describedWsdlFile(const ostrak_env_t* env, const Describer& describer,
                                  const std::string& name) const;

    const ostrak_env_t* env_;
    ostrak_conf_t* conf_;
    dendrix_parser_limits_t xml_limits_;
    // The services whose libraries tell the WSDL file of a service, in name order.
    std::vector<Describer> describers_;
};

} // namespace ostrak
