// AccountService: the service interface of AccountComponent.
#ifndef SAMPLE_GRANDLEDGER_ACCOUNTSERVICE_H
#define SAMPLE_GRANDLEDGER_ACCOUNTSERVICE_H

#include "commonj/sdo/SDO.h"

#include <string>

class AccountService {
public:
    virtual ~AccountService() = default;
    // An AccountReport (namespace http://sample/grandledger) of the customer's accounts;
    // throws osoa::sca::ServiceRuntimeException for a customer the ledger does not know.
    virtual commonj::sdo::DataObjectPtr getAccountReport(const std::string& customerID) = 0;
};

#endif
