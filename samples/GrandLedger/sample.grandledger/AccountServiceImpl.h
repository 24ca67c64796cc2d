// AccountServiceImpl: the implementation of AccountComponent, over a small built-in ledger.
#ifndef SAMPLE_GRANDLEDGER_ACCOUNTSERVICEIMPL_H
#define SAMPLE_GRANDLEDGER_ACCOUNTSERVICEIMPL_H

#include "AccountService.h"

class AccountServiceImpl : public AccountService {
public:
    commonj::sdo::DataObjectPtr getAccountReport(const std::string& customerID) override;
};

#endif
