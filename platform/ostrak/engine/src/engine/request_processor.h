// Serves one HTTP request: a SOAP message dispatched to its service, or a WSDL file.
#pragma once

#include "http_server.h"

#include <dendrix/dendrix_parser.h>
#include <ostrak/ostrak_conf.h>
#include <ostrak/ostrak_env.h>

namespace ostrak {

class RequestProcessor {
public:
    // env and conf are borrowed and must outlive the processor; each request runs with a
    // child environment of env, and its message is parsed within xml_limits.
    RequestProcessor(const ostrak_env_t* env, ostrak_conf_t* conf,
                     const dendrix_parser_limits_t& xml_limits)
        : env_(env), conf_(conf), xml_limits_(xml_limits) {}

    // Safe to call from several threads at once.
    HttpResponse process(const HttpRequest& request) const;

private:
    HttpResponse serveWsdl(const ostrak_env_t* env, const HttpRequest& request) const;

    const ostrak_env_t* env_;
    ostrak_conf_t* conf_;
    dendrix_parser_limits_t xml_limits_;
};

} // namespace ostrak
