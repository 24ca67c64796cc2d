// calculator_client: calls the Calculator sample's service from the command line.
#include "sample.calculator/Calculator.h"

#include "commonj/sdo/SDORuntimeException.h"
#include "osoa/sca/sca.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// Returns 2 so that main can pass the result straight on as its exit status, distinct from the 1
// given after a caught exception.
int usage() {
    std::cerr << "usage: calculator_client add|sub|mul|div <a> <b>\n";
    return 2;
}

// strtod leaves end at the first character it did not use: "12x" stops at the x and is refused,
// and empty text leaves end equal to text and is refused too.
bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        return usage();
    }
    const std::string operation = argv[1];
    double a = 0;
    double b = 0;
    if (!parseNumber(argv[2], a) || !parseNumber(argv[3], b)) {
        return usage();
    }
    try {
        osoa::sca::CompositeContext context = osoa::sca::CompositeContext::getCurrent();
        // static_cast does no check at run time, so the located service must really have the
        // Calculator interface.
        auto* calculator = static_cast<Calculator*>(
            context.locateService("CalculatorComponent/CalculatorService"));
        double result = 0;
        if (operation == "add") {
            result = calculator->add(a, b);
        } else if (operation == "sub") {
            result = calculator->sub(a, b);
        } else if (operation == "mul") {
            result = calculator->mul(a, b);
        } else if (operation == "div") {
            result = calculator->div(a, b);
        } else {
            // An unknown operation is noticed only after the service was located, so an exception
            // from the lookup gives 1 before a bad name can give 2.
            return usage();
        }
        std::cout << operation << "(" << a << ", " << b << ") = " << result << "\n";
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
