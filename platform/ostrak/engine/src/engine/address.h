// Service and operation names of a request address, as std::strings.
#pragma once

#include <ostrak/ostrak_env.h>

#include <string>

namespace ostrak {

// The names of an address under /ostrak/services/ (operation empty when it names none);
// false, with the environment's error set, for any other address.
bool serviceAndOperation(const ostrak_env_t* env, const char* address, std::string& service,
                         std::string& operation);

} // namespace ostrak
