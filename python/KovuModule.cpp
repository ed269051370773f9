// The Python module kovu: the transfer path analysis without a window.

#include "Analysis.h"
#include "KovuError.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace py = pybind11;

namespace {

constexpr const char* kAnalysisDoc = R"(A project loaded as the window loads it: its response waves and FRFs.

Analysis(path, language=None) reads the project file and its data files;
language "english" or "chinese" instead of the project's own for messages.
Raises kovu.Error (naming the file) when the project or a data file is
refused. Shapes below: P paths, R responses loaded, L frequency lines.)";

constexpr const char* kComputeDoc = R"(compute(time=None, inversion=None, validation=None)

Runs the analysis over the project's settings, without the interpreter's
lock. time=(t0, t1) in seconds, else the whole wave; inversion "exact",
("tikhonov", alpha) or ("tsvd", threshold), else the project's; validation
a list of response numbers (from 1) held out of the identification, else
the project's. Raises kovu.Error with the model's message when the
computation is refused or fails ("No Solution", non-finite results).)";

// A result array under its name, with its documentation.
void ResultProperty(py::class_<kovupy::Analysis>& cls, const char* name, const char* doc)
{
    // The getter captures the pointer and not the characters, so name has to outlive the module,
    // as the string literals passed below do. The same text serves as the Python attribute and as
    // the key given to Result, so it must match a key set in ResultArrays exactly; the compiler
    // does not check this.
    cls.def_property_readonly(
        name, [name](const kovupy::Analysis& a) { return a.Result(name); }, doc);
}

} // namespace

// The first argument must equal the name the extension is imported under, because Python looks for
// an init function derived from it.
PYBIND11_MODULE(kovu, module)
{
    module.doc() = "Frequency-domain transfer path analysis of a KOVU project.";
    // Translation goes by C++ type: kovupy::Error arrives in Python as kovu.Error, while the
    // std::invalid_argument thrown by the row copiers is no kovupy::Error and arrives as
    // ValueError.
    py::register_exception<kovupy::Error>(module, "Error");

    py::class_<kovupy::Analysis> analysis(module, "Analysis", kAnalysisDoc);
    // The std::optional conversion comes from pybind11/stl.h, so None becomes an empty optional.
    // The path has to be a str or bytes; a pathlib.Path does not convert and gives a TypeError.
    analysis.def(py::init<const std::string&, const std::optional<std::string>&>(), py::arg("path"),
                 py::arg("language") = py::none());
    // inversion is taken as a plain Python object because it may be a string or a tuple;
    // InversionOf sorts out the forms.
    analysis.def(
        "compute",
        [](kovupy::Analysis& a, const std::optional<std::pair<double, double>>& time, const py::object& inversion,
           const std::optional<std::vector<int>>& validation) {
            // Left empty for None, so that Compute can tell "use the project's inversion" from an
            // explicit choice.
            std::optional<TpaInversion> method;
            if (!inversion.is_none())
                method = kovupy::InversionOf(inversion, a.English());
            // Reached only after InversionOf has accepted the value, so a malformed inversion
            // raises before any computation starts.
            a.Compute(time, method, validation);
        },
        py::arg("time") = py::none(), py::arg("inversion") = py::none(), py::arg("validation") = py::none(),
        kComputeDoc);
    analysis.def("export", &kovupy::Analysis::Export, py::arg("folder"),
                 "export(folder): the results' CSV files into folder (made when missing), all or none.");
    ResultProperty(analysis, "frequencies", "(L,) Hz: line l at l times the line spacing.");
    ResultProperty(analysis, "target_power", "(R, L) measured response power per line, in the response's unit squared.");
    ResultProperty(analysis, "total_power", "(R, L) power of the sum of the path contributions per line.");
    ResultProperty(analysis, "total", "(R, L) complex: the sum of the path contributions (its power is total_power).");
    ResultProperty(analysis, "contribution_power", "(P, R, L) power of path p's contribution to response r per line.");
    ResultProperty(analysis, "contribution", "(P, R, L) complex: path p's contribution to response r.");
    ResultProperty(analysis, "force_power", "(P, L) identified force power per line, in the force's unit squared.");
    ResultProperty(analysis, "eigenvalues", "(P, L) principal component powers of the forces, largest first.");
    ResultProperty(analysis, "eigenvectors",
                   "(P, P, L) complex, [component, path, line]: the principal components' force shapes.");
    // In singular_values the lines come first, (L, P), whereas the result arrays above have them
    // last.
    analysis.def_property_readonly("diagnostics", &kovupy::Analysis::Diagnostics,
                                   "dict: condition (L,) condition number of the FRF matrix per line (inf when "
                                   "singular); singular_values (L, P), largest first; kept (L,) singular values "
                                   "used; validation_error_db {response number: (L,) dB of predicted over "
                                   "measured power}.");
    // Lists count from 0 but response numbers from 1: responses[0] is held out by validation=[1].
    analysis.def_property_readonly("paths", &kovupy::Analysis::Paths, "The path names, path p + 1 at [p].");
    analysis.def_property_readonly("responses", &kovupy::Analysis::Responses,
                                   "The names of the responses loaded, response r + 1 at [r].");
    analysis.def_property_readonly("frames", &kovupy::Analysis::Frames, "Frames averaged by the last computation.");
    analysis.def_property_readonly("line_spacing", &kovupy::Analysis::LineSpacing, "Hz between lines.");
    // The vector is converted to a new Python list at each read, so changing that list leaves the
    // object's messages alone.
    analysis.def_property_readonly("messages", &kovupy::Analysis::Messages,
                                   "The model's messages of the load or the last computation (warnings).");
}
