// What the module raises as kovu.Error: a refusal or failure of the
// analysis, with the model's message in the project's language.
#pragma once

#include <stdexcept>

namespace kovupy {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kovupy
