// The Python module kovu: the transfer path analysis without a window.

#include "KovuError.h"

#include <pybind11/pybind11.h>

PYBIND11_MODULE(kovu, module)
{
    module.doc() = "Frequency-domain transfer path analysis of a KOVU project.";
    pybind11::register_exception<kovupy::Error>(module, "Error");
}
