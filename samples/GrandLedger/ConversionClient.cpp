// conversion_client: converts an amount with GrandLedger's ConversionComponent, which calls
// the Calculator sample's SOAP service through composite references with binding.ws.
#include "sample.grandledger/Conversion.h"

#include "commonj/sdo/SDORuntimeException.h"
#include "osoa/sca/sca.h"

#include <cstdlib>
#include <iostream>

namespace {

int usage() {
    std::cerr << "usage: conversion_client <amount> <rate>\n";
    return 2;
}

bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char* argv[]) {
    double amount = 0;
    double rate = 0;
    if (argc != 3 || !parseNumber(argv[1], amount) || !parseNumber(argv[2], rate)) {
        return usage();
    }
    try {
        osoa::sca::CompositeContext context = osoa::sca::CompositeContext::getCurrent();
        auto* conversion = static_cast<Conversion*>(
            context.locateService("ConversionComponent/ConversionService"));
        std::cout << "convert(" << amount << ", " << rate
                  << ") through the Calculator's WSDL = " << conversion->convert(amount, rate)
                  << "\n";
        std::cout << "convert(" << amount << ", " << rate
                  << ") through its address alone = "
                  << conversion->convertWithoutWsdl(amount, rate) << "\n";
        return 0;
    } catch (const orvane::sca::OrvaneRuntimeException& e) {
        e.PrintSelf(std::cerr);
        std::cerr << "\n";
        return 1;
    } catch (const commonj::sdo::SDORuntimeException& e) {
        e.PrintSelf(std::cerr);
        std::cerr << "\n";
        return 1;
    }
}
