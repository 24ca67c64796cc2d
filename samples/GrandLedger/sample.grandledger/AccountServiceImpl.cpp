// AccountServiceImpl: the implementation of AccountComponent, over a small built-in ledger.
#include "AccountServiceImpl.h"

#include "osoa/sca/sca.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr const char* ledgerNamespace = "http://sample/grandledger";

struct Account {
    const char* number;
    const char* kind; // one of the schema's AccountKind values
    long cents;
};

struct Customer {
    const char* id;
    const char* name;
    std::vector<Account> accounts;
};

const std::vector<Customer>& ledger() {
    static const std::vector<Customer> customers = {
        {"C-1001", "Ada Lovelace",
         {{"DE-100-01", "checking", 254312}, {"DE-100-02", "savings", 1200000},
          {"DE-100-03", "brokerage", 3875050}}},
        {"C-1002", "Charles Babbage",
         {{"DE-200-01", "checking", -4520}, {"DE-200-02", "loan", -2500000}}},
        {"C-1003", "Grace Hopper", {}},
    };
    return customers;
}

// Cents as a decimal text with two places ("-45.20").
std::string amount(long cents) {
    const long whole = (cents < 0 ? -cents : cents) / 100;
    const long part = (cents < 0 ? -cents : cents) % 100;
    return std::string(cents < 0 ? "-" : "") + std::to_string(whole) + "." +
           (part < 10 ? "0" : "") + std::to_string(part);
}

std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

} // namespace

commonj::sdo::DataObjectPtr AccountServiceImpl::getAccountReport(const std::string& customerID) {
    const Customer* customer = nullptr;
    for (const Customer& candidate : ledger()) {
        if (customerID == candidate.id) {
            customer = &candidate;
        }
    }
    if (customer == nullptr) {
        throw osoa::sca::ServiceRuntimeException("ServiceRuntimeException",
                                                 osoa::sca::ServiceRuntimeException::Error,
                                                 ("Unknown customer: " + customerID).c_str());
    }
    osoa::sca::ComponentContext context = osoa::sca::ComponentContext::getCurrent();
    commonj::sdo::DataFactoryPtr factory = context.getDataFactory();
    commonj::sdo::DataObjectPtr report = factory->create(ledgerNamespace, "AccountReport");
    report->setCString("customerID", customer->id);
    report->setCString("customerName", customer->name);
    report->setCString("date", today().c_str());
    report->setCString("currency", context.getProperties()->getCString("currency"));
    long total = 0;
    commonj::sdo::DataObjectList& accounts = report->getList("account");
    for (const Account& account : customer->accounts) {
        commonj::sdo::DataObjectPtr entry = factory->create(ledgerNamespace, "Account");
        entry->setCString("number", account.number);
        entry->setCString("kind", account.kind);
        entry->setCString("balance", amount(account.cents).c_str());
        accounts.append(entry);
        total += account.cents;
    }
    report->setCString("total", amount(total).c_str());
    return report;
}
