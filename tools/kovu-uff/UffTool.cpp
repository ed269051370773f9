/*
 * Runs the command line: RunUffTool picks the command from the first argument and hands the whole
 * list to RunInfo or RunImport, which parse the rest themselves. RunInfo reads each file and
 * prints its records as text or as one JSON array, while RunImport fills UffImportOptions, checks
 * them and leaves the work to ImportUffProject. Results go to out and complaints to err, so the
 * output can be piped or parsed even when something fails. Each function returns the exit status,
 * and wrong arguments end in BadArguments before any file is read.
 */
#include "UffTool.h"

#include "DataFiles.h"
#include "UffImport.h"
#include "UffTexts.h"
#include "uff/Uff.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kUsage =
    "usage: kovu-uff info [--json] FILE...\n"
    "       kovu-uff import --out DIR [--test-name NAME] [--test-no NO] [--language english|chinese]\n"
    "                       [--replace] FILE...\n"
    "info lists every record of the universal files; import makes DIR/project.json and DIR/data/\n"
    "from their time responses (function type 1) and FRFs (function type 4). It replaces a\n"
    "project.json or data files of the same names already in DIR only with --replace.\n";

// Returns the exit status for bad arguments, so a caller can report and leave in one return
// statement.
int BadArguments(std::ostream& err, const std::string& message)
{
    err << "kovu-uff: " << message << "\n" << kUsage;
    return 2;
}

// JSON has no notation for NaN or infinity, so such a value is written as null to keep the output
// parsable.
std::string JsonNumber(double value) { return std::isfinite(value) ? FormatReal(value) : std::string("null"); }

// The header is optional; it is passed on as a pointer, null when absent, and the name then lacks
// the DOFs. The text is in English, as is the rest of the tool's own output.
std::string ByteCountWarning(const std::string& file, const uff::RecordInfo& info)
{
    return RecordName(file, info.index, info.header ? &*info.header : nullptr, true) + ": " + ByteCountNote(info, true);
}

// Builds one object by appending to a string. The keys from function_type to id1 appear only when
// the record has a header, and error and warning only when there is something to say, so a reader
// of the JSON must expect them to be missing. Both the 0-based index and the 1-based record number
// are given; the second matches the number in messages.
std::string JsonRecord(const std::string& file, const uff::RecordInfo& info)
{
    std::string text = "{\"file\": " + JsonQuote(file) + ", \"index\": " + std::to_string(info.index) +
                       ", \"record\": " + std::to_string(info.index + 1) +
                       ", \"dataset\": " + std::to_string(info.dataset);
    if (info.header) {
        const uff::Record58& h = *info.header;
        // Both helpers put the comma in front of the key, which works because the dataset is
        // already written before them.
        const auto number = [&](const char* key, long long value) {
            text += std::string(", \"") + key + "\": " + std::to_string(value);
        };
        const auto quoted = [&](const char* key, const std::string& value) {
            text += std::string(", \"") + key + "\": " + JsonQuote(value);
        };
        number("function_type", h.functionType);
        number("ordinate_type", h.ordinateType);
        number("points", info.points);
        text +=
            ", \"abscissa_min\": " + JsonNumber(h.abscissaMin) + ", \"abscissa_step\": " + JsonNumber(h.abscissaStep);
        quoted("response_name", h.responseName);
        number("response_node", h.responseNode);
        number("response_direction", h.responseDirection);
        quoted("reference_name", h.referenceName);
        number("reference_node", h.referenceNode);
        number("reference_direction", h.referenceDirection);
        quoted("ordinate_unit", h.ordinate.unitLabel);
        quoted("denominator_unit", h.denominator.unitLabel);
        quoted("id1", h.idLines[0]);
    }
    if (!info.error.empty())
        text += ", \"error\": " + JsonQuote(info.error);
    if (info.ByteCountDisagrees())
        text += ", \"warning\": " + JsonQuote(ByteCountWarning(file, info));
    return text + "}";
}

std::string TextRecord(const std::string& file, const uff::RecordInfo& info)
{
    std::string text = file + "  record " + std::to_string(info.index + 1) + ": ";
    // Other datasets get a short line and return here, so what follows deals with dataset 58
    // alone.
    if (info.dataset != 58)
        return text + DatasetText(info.dataset, true) + (info.binary ? " binary" : "") + ", not read\n";
    text += std::string("dataset 58") + (info.binary ? "b" : "");
    if (info.header) {
        const uff::Record58& h = *info.header;
        // An uneven abscissa has no single step, so the word "uneven" stands in its place; the
        // JSON form writes the step field as it is.
        text += ", " + FunctionTypeText(h.functionType, true) +
                (IsImportedFunctionType(h.functionType) ? "" : ", not supported by the import") + ", ordinate type " +
                std::to_string(h.ordinateType) + ", " + std::to_string(info.points) + " points, abscissa from " +
                FormatReal(h.abscissaMin) + " step " +
                (h.evenAbscissa ? FormatReal(h.abscissaStep) : std::string("uneven")) + ", response \"" +
                h.responseName + "\" " + std::to_string(h.responseNode) + " " + std::to_string(h.responseDirection) +
                ", reference \"" + h.referenceName + "\" " + std::to_string(h.referenceNode) + " " +
                std::to_string(h.referenceDirection) + ", units \"" + h.ordinate.unitLabel + "\" / \"" +
                h.denominator.unitLabel + "\", id1 \"" + h.idLines[0] + "\"";
    }
    if (!info.error.empty())
        text += "; error: " + info.error;
    if (info.ByteCountDisagrees())
        text += "; warning: " + ByteCountNote(info, true);
    return text + "\n";
}

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    bool json = false;
    std::vector<std::string> files;
    // Starts at 1 because args[0] is the command itself. Options and files may be mixed in any
    // order.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // The rfind call with position 0 tests for a leading "--" only, so a name such as "-a.uff"
        // counts as a file.
        if (args[i] == "--json")
            json = true;
        else if (args[i].rfind("--", 0) == 0)
            return BadArguments(err, "unknown option " + args[i]);
        else
            files.push_back(args[i]);
    }
    if (files.empty())
        return BadArguments(err, "info needs at least one FILE");
    bool allRead = true;
    // Kept across all files, since their records share one array and only the very first goes
    // without a leading comma.
    bool first = true;
    if (json)
        out << "[";
    for (const std::string& file : files) {
        const uff::FileContents contents = uff::ReadFile(file);
        // A file error does not end the run: whatever the listing holds is still printed, the next
        // files are read, and the exit status becomes 1.
        if (!contents.error.empty()) {
            err << "kovu-uff: " << contents.error << "\n";
            allRead = false;
        }
        long long broken = 0;
        for (const uff::RecordInfo& info : contents.listing) {
            // Errors of all records in a file go to err before its listing is printed; they also
            // stand in the listing, beside the record concerned.
            if (!info.error.empty()) {
                err << "kovu-uff: " << info.error << "\n";
                ++broken;
            }
            // A byte count that disagrees is only a warning and leaves the exit status alone.
            if (info.ByteCountDisagrees())
                err << "kovu-uff: warning: " << ByteCountWarning(file, info) << "\n";
        }
        if (broken > 0) {
            err << "kovu-uff: " << file << ": " << broken << (broken == 1 ? " record cannot" : " records cannot")
                << " be read whole\n";
            allRead = false;
        }
        for (const uff::RecordInfo& info : contents.listing) {
            if (json) {
                out << (first ? "\n  " : ",\n  ") << JsonRecord(file, info);
                first = false;
            } else {
                out << TextRecord(file, info);
            }
        }
    }
    // Closes the array in step with the separators: no records at all give "[]", otherwise the
    // bracket stands on its own line.
    if (json)
        out << (first ? "]\n" : "\n]\n");
    return allRead ? 0 : 1;
}

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    UffImportOptions options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--out" || arg == "--test-name" || arg == "--test-no" || arg == "--language";
        // Checked once for all options with a value, so that each ++i below stays within the
        // arguments. The next argument is taken as the value whatever it looks like, and a
        // repeated option overwrites the earlier value.
        if (takesValue && i + 1 >= args.size())
            return BadArguments(err, arg + " needs a value");
        if (arg == "--out") {
            options.outDir = args[++i];
        } else if (arg == "--test-name") {
            options.testName = args[++i];
        } else if (arg == "--test-no") {
            options.testNo = args[++i];
        } else if (arg == "--replace") {
            options.replace = true;
        } else if (arg == "--language") {
            const std::string& language = args[++i];
            if (language != "english" && language != "chinese")
                return BadArguments(err, "--language must be english or chinese, not '" + language + "'");
            // Sets the language of the project only; messages keep the default of
            // UffImportOptions, English.
            options.englishProject = language == "english";
        } else if (arg.rfind("--", 0) == 0) {
            return BadArguments(err, "unknown option " + arg);
        } else {
            options.files.push_back(arg);
        }
    }
    // Also catches an empty value given to --out.
    if (options.outDir.empty())
        return BadArguments(err, "import needs --out DIR");
    if (options.files.empty())
        return BadArguments(err, "import needs at least one FILE");
    // Loops over pointers so that the message below can tell by address which of the two options
    // is at fault. The defaults pass the test, so it only stops values the user gave.
    for (const std::string* part : {&options.testName, &options.testNo}) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xE4 would be negative
        // there, fall below 0x20 and make Chinese names count as control characters.
        const bool bad =
            part->empty() || part->find_first_of("/\\") != std::string::npos ||
            std::any_of(part->begin(), part->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        if (bad)
            return BadArguments(err, std::string(part == &options.testName ? "--test-name" : "--test-no") +
                                         " must be a non-empty text without \"/\", \"\\\" or control characters");
    }
    const UffImportResult result = ImportUffProject(options);
    if (!result.ok) {
        // The error text can run over several lines, as it also carries what was left out and the
        // warnings.
        err << "kovu-uff: " << result.error << "\n";
        return 1;
    }
    out << result.summary;
    return 0;
}

} // namespace

int RunUffTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Must come before the tests below, which read args[0].
    if (args.empty())
        return BadArguments(err, "a command is needed");
    // Help that was asked for goes to out with status 0, whereas the same usage text after a
    // mistake goes to err with status 2.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << kUsage;
        return 0;
    }
    if (args[0] == "info")
        return RunInfo(args, out, err);
    if (args[0] == "import")
        return RunImport(args, out, err);
    return BadArguments(err, "unknown command " + args[0]);
}
