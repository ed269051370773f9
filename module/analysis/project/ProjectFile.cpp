/*
 * Reads a JSON project file into ProjectSettings and writes changed settings back into it. For
 * loading, LoadProjectFile passes the parsed root through one ProjectReader, whose methods each
 * check a key and record a failure in shared state that keeps the first message. Their order
 * matters: the test name, number and name lists come first, then the data folder, then the checks
 * that look up files or count entries against those lists. The result is either the settings or an
 * error text. Saving parses the file again, edits a copy of the document and writes the merged
 * text. Both ways share the file reader, the JSON parser and the message templates.
 */
#include "analysis/project/ProjectFile.h"

#include "analysis/project/DataFileNames.h"
#include "analysis/project/ProjectFileText.h"
#include "analysis/project/ProjectTexts.h"

#include "SafeFile.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A project file is a few kilobytes; anything this large is not one.
constexpr long long kMaxProjectFileBytes = 1 << 20;
// Deeper than this no project file nests, and nothing deeper is read.
constexpr int kMaxNesting = 1024;

using TextArgs = std::vector<std::string>;

// One pass over the template, so that a "%2" inside a file name stays as it is.
std::string Substitute(std::string_view text, const TextArgs& args)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const int n = next >= '1' && next <= '9' ? next - '0' : -1;
        // A placeholder without an argument is copied as it stands: with two arguments "%3" and
        // "%0" stay in the text. A placeholder is one digit, so "%10" is argument 1 followed by
        // "0". Arguments are appended without being scanned, so "%1: %2" with "a%2" and "b" gives
        // "a%2: b".
        if (text[i] == '%' && n >= 1 && n <= static_cast<int>(args.size())) {
            out += args[static_cast<std::size_t>(n - 1)];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// These are the keys of the root object; those inside "inversion" are checked where that object is
// read. A key that LoadProjectFile learns to read has to be added here too, or users are told it
// is ignored although it takes effect.
const char* const kKnownKeys[] = {ProjectKey::kDataPath,
                                  ProjectKey::kTestName,
                                  ProjectKey::kTestNo,
                                  ProjectKey::kLanguage,
                                  ProjectKey::kPaths,
                                  ProjectKey::kResponses,
                                  ProjectKey::kFrfAvailable,
                                  ProjectKey::kColors,
                                  ProjectKey::kResponseDofs,
                                  ProjectKey::kPathDofs,
                                  ProjectKey::kFrfBandHz,
                                  ProjectKey::kInversion,
                                  ProjectKey::kValidationResponses,
                                  ProjectKey::kPathColors,
                                  ProjectKey::kPalette,
                                  ProjectKey::kResponseWeighting,
                                  ProjectKey::kMinCoherence};

// The key of each method's parameter in "inversion"; none for the exact one.
const char* ParameterKey(TpaInversionMethod method)
{
    // The null result has to be tested before use, since comparing a std::string with a null
    // pointer is undefined.
    switch (method) {
    case TpaInversionMethod::Tikhonov: return ProjectKey::kAlpha;
    case TpaInversionMethod::Tsvd: return ProjectKey::kThreshold;
    default: return nullptr;
    }
}

// Directions of a universal file's DOF: 0 scalar, ±1..±6 translations and rotations.
constexpr int kMaxDirection = 6;

const json& Absent()
{
    // A default json is null, which is no text, list, object or number, so the type tests after
    // Member all fail quietly. It is static because Member hands out a reference to it. A key
    // written as null looks the same through Member; Has tells the two apart.
    static const json absent;
    return absent;
}

// The member of an object, or a discarded value when it has none (or is no object).
const json& Member(const json& object, const char* key)
{
    if (!object.is_object())
        return Absent();
    const auto found = object.find(key);
    // The reference points into the object passed in, so it is good just as long as that document
    // lives and is not changed.
    return found == object.end() ? Absent() : *found;
}
// A key whose value is null counts as present, so "colors": null is refused as a bad list instead
// of falling back to the defaults.
bool Has(const json& object, const char* key) { return object.is_object() && object.contains(key); }

// A value's text; empty for a value that is no text.
std::string TextOf(const json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }
// A value's items; none for a value that is no list.
const json& ItemsOf(const json& value)
{
    // The empty list is static so that the returned reference outlives the call.
    static const json none = json::array();
    return value.is_array() ? value : none;
}
// The number of a value; `otherwise` for a value that is no number.
double NumberOf(const json& value, double otherwise) { return value.is_number() ? value.get<double>() : otherwise; }

// A JSON number that is a whole number within [low, high].
std::optional<int> WholeNumber(const json& value, int low, int high)
{
    if (!value.is_number())
        return std::nullopt;
    // The value is judged as a double, so 3.0 is accepted as 3 and 2.5 is refused.
    const double number = value.get<double>();
    // The range test has to come first: converting a double outside the range of int is undefined,
    // and the second half does that conversion. Written as a negation, the test refuses a NaN as
    // well.
    if (!(number >= low && number <= high) || number != static_cast<double>(static_cast<int>(number)))
        return std::nullopt;
    return static_cast<int>(number);
}

std::string ReadErrorText(int error, bool english)
{
    // The two codes by which a FIFO, folder or device is refused get the program's own text in the
    // chosen language; the rest get the system's wording, whatever `english` says.
    return error == EINVAL || error == EISDIR ? ProjectTexts::kNotARegularFile.In(english) : std::strerror(error);
}

// The whole of a regular file: a FIFO, folder or device in its place is
// refused at once (EISDIR, EINVAL), never waited on. False with errno set
// when it cannot be read; `size` is the file's size as it was opened, and
// nothing is read when it is over `limit`.
bool ReadRegularFile(const std::string& path, long long limit, std::string& bytes, long long& size)
{
    // From here on this function owns the descriptor, and each way out below closes it.
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0)
        return false;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        // close may overwrite errno, and the callers build their message from it, so it is kept
        // across the call.
        const int error = errno;
        close(fd);
        errno = error;
        return false;
    }
    size = info.st_size;
    bytes.clear();
    // Too large still returns true, with `bytes` empty, so a caller that sets a limit must compare
    // `size` with it before looking at the bytes.
    if (size > limit) {
        close(fd);
        return true;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            // A signal that interrupts the read is no error; the read is simply tried again.
            if (errno == EINTR)
                continue;
            const int error = errno;
            close(fd);
            errno = error;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

bool IsBlank(const std::string& bytes)
{
    // Blank means spaces and the bytes 9 to 13: tab, line feed, vertical tab, form feed and
    // carriage return. An empty file is blank too, as all_of is true for no characters.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Where a text nests lists and objects deeper than kMaxNesting; npos when
// it does not.
std::size_t TooDeepAt(const std::string& text)
{
    // A scan without recursion, run before the parser sees the text. It just counts opening and
    // closing signs and does not match their kinds; the parser judges that afterwards.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets in the rest of it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // 1024 open levels pass and the next one is reported: in a text of nothing but "["
            // that is index 1024, which ParseJson reports as byte 1025.
            if (++depth > kMaxNesting)
                return i;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::string::npos;
}

// Why a text is not JSON and at which byte (from 1); empty when it is,
// with the document in `doc`.
struct JsonProblem {
    // An empty text here is the sign of success, so each failure must fill it.
    std::string what;
    // Stays 0 where the failure has no position, as for a number out of range.
    std::size_t byte = 0;
};
JsonProblem ParseJson(const std::string& text, json& doc)
{
    // The index counts from 0 and the reported byte from 1.
    if (const std::size_t at = TooDeepAt(text); at != std::string::npos)
        return {"too deeply nested document", at + 1};
    // parse_error derives from json::exception, so its handler has to stand first; the other way
    // round, syntax errors would lose their byte position.
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 15: syntax error ..."
        const std::string message = e.what();
        // Cutting after the first ": " drops the library's prefix and its line and column, leaving
        // "syntax error ..."; the position travels in `byte` instead.
        const std::size_t colon = message.find(": ");
        return {colon == std::string::npos ? message : message.substr(colon + 2), e.byte};
    } catch (const json::exception& e) {
        // A number too large for a double.
        const std::string message = e.what();
        // This kind of message has no position part, so just the bracketed identifier in front is
        // cut off.
        const std::size_t bracket = message.find("] ");
        return {bracket == std::string::npos ? message : message.substr(bracket + 2), 0};
    }
    return {};
}

// Collects the first problem found; every check after it is skipped.
class ProjectReader {
public:
    ProjectReader(std::string file, bool english) : m_file(std::move(file)), m_english(english) {}

    // The message itself is the failure flag, so each text passed to fail must come out non-empty,
    // or the failure would go unnoticed.
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    // "%1" is the file name, "%2" on the arguments in order.
    void fail(const BilingualText& text, const TextArgs& args = {})
    {
        // Later checks may still run on a failed reader; their messages are dropped here. After an
        // unreadable file, for instance, the root is null and requiredText finds its key missing,
        // yet the user is shown the read error.
        if (failed())
            return;
        TextArgs all{m_file};
        all.insert(all.end(), args.begin(), args.end());
        m_error = Substitute(text.In(m_english), all);
    }

    // The file's object; its text in `bytes`.
    json readObject(std::string& bytes);
    std::string requiredText(const json& root, const char* key, bool partOfFileName);
    std::vector<std::string> nameList(const json& root, const char* key, int maxCount);
    std::optional<bool> language(const json& root);
    std::string dataFolder(const std::string& dataPath);
    // Needs the data folder, test name, test number and both name lists already stored in
    // `project`.
    std::vector<std::vector<bool>> frfFlags(const json& root, const ProjectSettings& project);
    GraphColors colors(const json& root);
    PathColors pathColors(const json& root);
    void inversion(const json& root, ProjectSettings& project);
    // Needs the response list and, for the lookup of sample files, the data folder, test name and
    // number in `project`.
    std::vector<int> validationResponses(const json& root, const ProjectSettings& project);
    void responseWeighting(const json& root, ProjectSettings& project);
    double minCoherence(const json& root);
    // `count` is the length of the name list the DOFs belong to, and `entry` is what the message
    // calls one item of that list.
    std::vector<MeasurementDof> dofs(const json& root, const char* key, int count, const BilingualText& entry);
    std::optional<FrequencyBand> band(const json& root);

private:
    void checkText(const char* key, const std::string& text, bool partOfFileName);
    std::string m_file;
    bool m_english;
    std::string m_error;
};

json ProjectReader::readObject(std::string& bytes)
{
    // The text is handed back beside the document because the json object holds its keys sorted;
    // their order in the file can be learned just from the bytes.
    long long size = 0;
    if (!ReadRegularFile(m_file, kMaxProjectFileBytes, bytes, size)) {
        // Copied at once, as building the message below may change errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            fail(ProjectTexts::kProjectFileDoesNotExist);
        else if (error == EINVAL || error == EISDIR)
            fail(ProjectTexts::kProjectNotAFile);
        else
            fail(ProjectTexts::kProjectCannotBeRead, {ReadErrorText(error, m_english)});
        return {};
    }
    // This has to come before the blank test: an oversized file leaves `bytes` empty and would
    // otherwise be reported as an empty file. A file of exactly 1048576 bytes is still read.
    if (size > kMaxProjectFileBytes) {
        fail(ProjectTexts::kProjectTooLarge, {std::to_string(size)});
        return {};
    }
    if (IsBlank(bytes)) {
        fail(ProjectTexts::kProjectEmpty);
        return {};
    }
    json doc;
    if (const JsonProblem problem = ParseJson(bytes, doc); !problem.what.empty()) {
        fail(ProjectTexts::kProjectNotJson, {problem.what, std::to_string(problem.byte)});
        return {};
    }
    // A text such as [1, 2] is valid JSON but has no keys to read.
    if (!doc.is_object()) {
        fail(ProjectTexts::kProjectNotAnObject);
        return {};
    }
    return doc;
}

// The keys this program does not know, in the order of the file: a note
// ("comment") or a key of a later version is kept and ignored, and a
// misspelt optional key ("colours") is told, not silently replaced by its
// default.
std::vector<std::string> UnknownKeys(const std::string& bytes)
{
    std::vector<std::string> unknown;
    for (const std::string& key : ObjectKeysInOrder(bytes)) {
        // The comparison is by content and letter case counts, so a known key written with other
        // capitals is reported as unknown.
        const bool known =
            std::any_of(std::begin(kKnownKeys), std::end(kKnownKeys), [&](const char* k) { return key == k; });
        if (!known)
            unknown.push_back(key);
    }
    return unknown;
}

void ProjectReader::checkText(const char* key, const std::string& text, bool partOfFileName)
{
    // The cast matters where char is signed: the bytes of UTF-8 letters beyond ASCII would be
    // negative there, hence below 0x20, and Chinese names would be refused as control characters.
    const bool control =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    // The test name and number become the start of each data file's name, where a "/" would point
    // into another folder. The data path is checked without that rule, as it is a path itself.
    if (control)
        fail(ProjectTexts::kKeyHasControlCharacter, {key});
    else if (partOfFileName && text.find('/') != std::string::npos)
        fail(ProjectTexts::kKeyHasSlash, {key});
}

std::string ProjectReader::requiredText(const json& root, const char* key, bool partOfFileName)
{
    if (!Has(root, key)) {
        fail(ProjectTexts::kMissingRequiredKey, {key});
        return {};
    }
    if (!Member(root, key).is_string()) {
        fail(ProjectTexts::kKeyMustBeText, {key});
        return {};
    }
    const std::string text = TextOf(Member(root, key));
    // There is no return here: an empty text has nothing for checkText to object to, and the
    // failure is already recorded.
    if (text.empty())
        fail(ProjectTexts::kKeyMustNotBeEmpty, {key});
    checkText(key, text, partOfFileName);
    return text;
}

std::vector<std::string> ProjectReader::nameList(const json& root, const char* key, int maxCount)
{
    if (!Has(root, key)) {
        fail(ProjectTexts::kMissingRequiredKey, {key});
        return {};
    }
    const json& array = Member(root, key);
    if (!array.is_array()) {
        fail(ProjectTexts::kKeyMustBeNameList, {key});
        return {};
    }
    const int count = static_cast<int>(array.size());
    // The count is tested before a single name is copied. An empty list passes, and so do empty or
    // repeated names.
    if (count > maxCount) {
        fail(ProjectTexts::kKeyHasTooManyEntries, {key, std::to_string(count), std::to_string(maxCount)});
        return {};
    }
    std::vector<std::string> names;
    // checkText reports through the reader, not by a return value, so the loop condition is what
    // ends the list after a bad name.
    for (int i = 0; i < count && !failed(); ++i) {
        const json& item = array[static_cast<std::size_t>(i)];
        if (!item.is_string()) {
            fail(ProjectTexts::kEntryMustBeText, {key, std::to_string(i + 1)});
            break;
        }
        // A "/" is allowed here because data files carry the number of a response or path, not its
        // name.
        checkText(key, TextOf(item), false);
        names.push_back(TextOf(item));
    }
    return names;
}

std::optional<bool> ProjectReader::language(const json& root)
{
    // No value means that the file does not choose, and ChooseEnglish then falls back to its own
    // default.
    if (!Has(root, ProjectKey::kLanguage))
        return std::nullopt;
    // A value that is no text becomes an empty one, matches neither language and ends in the same
    // message.
    const std::string text = TextOf(Member(root, ProjectKey::kLanguage));
    if (text == "english")
        return true;
    if (text == "chinese")
        return false;
    fail(ProjectTexts::kLanguageInvalid);
    return std::nullopt;
}

// Relative to the project file's folder; absolute and clean, without a
// trailing separator, as the module builds its file names from it.
std::string ProjectReader::dataFolder(const std::string& dataPath)
{
    std::error_code error;
    // The path is made absolute first because a bare file name such as "test.json" has no parent
    // folder of its own.
    const fs::path projectFolder = fs::absolute(fs::path(m_file), error).parent_path();
    // With the project in /work/p, "data/" gives "/work/p/data/", "../d" gives "/work/d", and an
    // absolute data path replaces the project folder altogether. The ".." is resolved in the text
    // alone, without following symbolic links.
    std::string folder = (projectFolder / fs::path(dataPath)).lexically_normal().string();
    // Normalising keeps a trailing separator, and a data path of "." even produces one. The size
    // test leaves the root folder "/" intact.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // The overload with an error code does not throw; a folder that cannot be examined counts as
    // missing.
    if (!fs::is_directory(folder, error))
        fail(ProjectTexts::kDataFolderDoesNotExist, {folder});
    return folder;
}

bool FileExists(const std::string& path)
{
    // With the error code no exception is thrown, and a file whose state cannot be found out
    // counts as absent.
    std::error_code error;
    return fs::exists(path, error);
}

std::vector<std::vector<bool>> ProjectReader::frfFlags(const json& root, const ProjectSettings& project)
{
    const int pathCount = static_cast<int>(project.paths.size());
    const int responseCount = static_cast<int>(project.responses.size());
    // Indexed by path, then response, both from 0, while file names put the response first and
    // count from 1: flags[1][0] stands for the file ending in "#1_2.frf".
    std::vector<std::vector<bool>> flags(pathCount, std::vector<bool>(responseCount, false));
    const json& value = Member(root, ProjectKey::kFrfAvailable);
    // Absent means "auto": the files on disk tell.
    if (!Has(root, ProjectKey::kFrfAvailable) || value == "auto") {
        for (int p = 0; p < pathCount; ++p)
            for (int r = 1; r <= responseCount; ++r)
                flags[p][r - 1] = FileExists(FrfFile(project.dataPath, project.testName, project.testNo, r, p + 1));
        return flags;
    }
    // A list is taken at its word from here on; whether its files exist is not looked up.
    if (!value.is_array()) {
        fail(ProjectTexts::kFrfAvailableInvalid);
        return {};
    }
    const int rowCount = static_cast<int>(value.size());
    if (rowCount != pathCount) {
        fail(ProjectTexts::kFrfAvailableRowCount, {std::to_string(rowCount), std::to_string(pathCount)});
        return {};
    }
    // The break in the inner loop leaves just the current row; the test of failed() is what ends
    // the outer loop.
    for (int p = 0; p < pathCount && !failed(); ++p) {
        const json& row = value[static_cast<std::size_t>(p)];
        if (!row.is_array() || static_cast<int>(row.size()) != responseCount) {
            fail(ProjectTexts::kFrfAvailableRowLength, {std::to_string(p + 1), std::to_string(responseCount)});
            break;
        }
        for (int r = 0; r < responseCount; ++r) {
            const json& v = row[static_cast<std::size_t>(r)];
            // JSON's true and false are not numbers and are refused; 1 and 1.0 are both taken as
            // one.
            const bool zero = v.is_number() && v.get<double>() == 0.0;
            const bool one = v.is_number() && v.get<double>() == 1.0;
            if (!zero && !one) {
                fail(ProjectTexts::kFrfAvailableEntryInvalid, {std::to_string(p + 1), std::to_string(r + 1)});
                break;
            }
            flags[p][r] = one;
        }
    }
    return flags;
}

GraphColors ProjectReader::colors(const json& root)
{
    // The defaults hold when the key is absent. After a bad entry the result may be a mixture of
    // read and default colours, which does no harm since a failed load hands out no settings.
    GraphColors result = DefaultGraphColors();
    if (!Has(root, ProjectKey::kColors))
        return result;
    const json& array = Member(root, ProjectKey::kColors);
    // The length must match exactly because a colour's position decides what it paints, in the
    // order of DefaultGraphColors.
    if (!array.is_array() || array.size() != kProjectGraphColorCount) {
        fail(ProjectTexts::kColorsInvalid, {std::to_string(kProjectGraphColorCount)});
        return result;
    }
    for (int i = 0; i < kProjectGraphColorCount; ++i) {
        // An entry that is no text becomes an empty one, which ParseColorText refuses by its
        // length.
        const std::optional<ProjectColor> color = ParseColorText(TextOf(array[static_cast<std::size_t>(i)]));
        if (!color) {
            fail(ProjectTexts::kColorInvalid, {std::to_string(i + 1)});
            break;
        }
        result[static_cast<std::size_t>(i)] = *color;
    }
    return result;
}

PathColors ProjectReader::pathColors(const json& root)
{
    PathColors result = DefaultPathColors();
    if (Has(root, ProjectKey::kPalette)) {
        const json& palette = Member(root, ProjectKey::kPalette);
        // Comparing a json value of another type with a text is simply unequal, so a number or
        // null is reported here as well.
        if (palette != "distinct" && palette != "classic")
            fail(ProjectTexts::kPaletteInvalid);
        result.classic = palette == "classic";
    }
    if (!Has(root, ProjectKey::kPathColors))
        return result;
    const json& array = Member(root, ProjectKey::kPathColors);
    // Unlike the graph colours, this list may have any length from 1 up to the maximum.
    if (!array.is_array() || array.empty() || array.size() > kProjectMaxPathColors) {
        fail(ProjectTexts::kPathColorsInvalid, {std::to_string(kProjectMaxPathColors)});
        return result;
    }
    // The list replaces the defaults as a whole; without this the colours read would be appended
    // behind them.
    result.colors.clear();
    for (std::size_t i = 0; i < array.size(); ++i) {
        const std::optional<ProjectColor> color = ParseColorText(TextOf(array[i]));
        if (!color) {
            fail(ProjectTexts::kPathColorInvalid, {std::to_string(i + 1)});
            break;
        }
        result.colors.push_back(*color);
    }
    return result;
}

void ProjectReader::inversion(const json& root, ProjectSettings& project)
{
    if (!Has(root, ProjectKey::kInversion))
        return;
    const json& object = Member(root, ProjectKey::kInversion);
    if (!object.is_object()) {
        fail(ProjectTexts::kInversionNotAnObject);
        return;
    }
    const std::string name = TextOf(Member(object, ProjectKey::kMethod));
    const std::optional<TpaInversionMethod> method = InversionMethodOfName(name);
    if (!method) {
        fail(ProjectTexts::kInversionMethodInvalid);
        return;
    }
    const char* parameterKey = ParameterKey(*method);
    // An unknown key is an error here, not a warning as in the root object. The other method's
    // parameter counts as unknown too: the key of Tikhonov's alpha beside Tsvd is refused. The
    // loop runs on after a failure, but the first message stays.
    for (const auto& [key, value] : object.items())
        if (key != ProjectKey::kMethod && !(parameterKey && key == parameterKey))
            fail(ProjectTexts::kInversionUnknownKey, {key, name});
    if (failed())
        return;
    // For a method without a parameter this is the final value.
    project.inversion = {*method, 0.0};
    if (!parameterKey)
        return;
    const bool tikhonov = *method == TpaInversionMethod::Tikhonov;
    const std::string range = (tikhonov ? ProjectTexts::kTikhonovRange : ProjectTexts::kTsvdRange).In(m_english);
    if (!Has(object, parameterKey)) {
        fail(ProjectTexts::kInversionParameterMissing, {parameterKey, name, range});
        return;
    }
    const json& parameter = Member(object, parameterKey);
    // Only Tikhonov's parameter may be a text, which then names a rule for alpha; the numeric
    // parameter stays 0.0. A text for Tsvd falls through to the number check and is refused there.
    if (tikhonov && parameter.is_string()) {
        const std::optional<TpaAlphaRule> rule = AlphaRuleOfName(parameter.get<std::string>());
        if (!rule) {
            fail(ProjectTexts::kAlphaRuleInvalid, {parameter.get<std::string>()});
            return;
        }
        project.inversion = {*method, 0.0, *rule};
        return;
    }
    // The -1.0 merely fills the field for a value that is no number; the is_number test below
    // refuses such a value whatever its range.
    const TpaInversion read{*method, NumberOf(parameter, -1.0)};
    if (!parameter.is_number() || !InversionParameterInRange(read)) {
        fail(ProjectTexts::kInversionParameterInvalid, {parameterKey, range});
        return;
    }
    project.inversion = read;
}

void ProjectReader::responseWeighting(const json& root, ProjectSettings& project)
{
    if (!Has(root, ProjectKey::kResponseWeighting))
        return;
    const json& value = Member(root, ProjectKey::kResponseWeighting);
    const std::string count = std::to_string(project.responses.size());
    if (value.is_string() && (TextOf(value) == "none" || TextOf(value) == "rms")) {
        project.responseWeighting = TextOf(value) == "rms" ? TpaWeighting::Rms : TpaWeighting::None;
        return;
    }
    // There is one weight for each response listed in the project, in that order, whether or not
    // its sample file exists.
    if (!value.is_array() || value.size() != project.responses.size()) {
        fail(ProjectTexts::kResponseWeightingInvalid, {count});
        return;
    }
    std::vector<double> weights;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const double w = NumberOf(value[i], -1.0);
        // Zero is refused along with negative weights, and the negated comparison catches a NaN
        // too.
        if (!value[i].is_number() || !(w > 0.0) || !std::isfinite(w)) {
            fail(ProjectTexts::kResponseWeightInvalid, {std::to_string(i + 1)});
            return;
        }
        weights.push_back(w);
    }
    // Mode and weights are stored together after the last entry has passed, so a bad list leaves
    // both as they were.
    project.responseWeighting = TpaWeighting::Given;
    project.responseWeights = std::move(weights);
}

double ProjectReader::minCoherence(const json& root)
{
    // Without the key the threshold is 0.0, the lowest value allowed; both 0 and 1 are valid.
    if (!Has(root, ProjectKey::kMinCoherence))
        return 0.0;
    const json& value = Member(root, ProjectKey::kMinCoherence);
    const double c = NumberOf(value, -1.0);
    if (!value.is_number() || !(c >= 0.0 && c <= 1.0)) {
        fail(ProjectTexts::kMinCoherenceInvalid);
        return 0.0;
    }
    return c;
}

// The responses the module will load: numbers 1, 2, ... as long as their
// sample files exist, as its response list is filled.
int LoadableResponseCount(const ProjectSettings& project)
{
    // The count ends at the first gap: with sample files for responses 1, 2 and 4 it is 2. It
    // cannot exceed the number of responses listed.
    int count = 0;
    while (count < static_cast<int>(project.responses.size()) &&
           FileExists(ResponseSampleFile(project.dataPath, project.testName, project.testNo, count + 1)))
        ++count;
    return count;
}

std::vector<int> ProjectReader::validationResponses(const json& root, const ProjectSettings& project)
{
    if (!Has(root, ProjectKey::kValidationResponses))
        return {};
    const json& array = Member(root, ProjectKey::kValidationResponses);
    if (!array.is_array()) {
        fail(ProjectTexts::kValidationResponsesInvalid);
        return {};
    }
    const int responseCount = static_cast<int>(project.responses.size());
    std::vector<int> numbers;
    for (std::size_t i = 0; i < array.size(); ++i) {
        // A value that is no number reads as 0.0, which lies below the first response; a fraction
        // such as 2.5 fails the comparison with its floor.
        const double n = NumberOf(array[i], 0.0);
        if (!array[i].is_number() || n != std::floor(n) || n < 1 || n > responseCount) {
            fail(ProjectTexts::kValidationResponseInvalid, {std::to_string(i + 1), std::to_string(responseCount)});
            return {};
        }
        numbers.push_back(static_cast<int>(n));
    }
    // Sorting serves two steps below: unique removes just neighbouring duplicates, and
    // binary_search needs the order. [3, 1, 3] becomes [1, 3].
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    const int loadable = LoadableResponseCount(project);
    const auto heldOut = [&](int n) { return std::binary_search(numbers.begin(), numbers.end(), n); };
    // At least one response that can be loaded must be left for the computation. With samples for
    // 1 and 2, holding out [1, 2] is refused, while [1, 3] passes because 2 remains. With no
    // samples at all this starts false, so the project still loads.
    bool every = loadable > 0;
    for (int n = 1; n <= loadable; ++n)
        every = every && heldOut(n);
    if (every)
        fail(ProjectTexts::kValidationHoldsOutEvery, {std::to_string(loadable)});
    return numbers;
}

// Absent: no DOFs. Present: one [node, direction] per entry of the list it
// belongs to, as an import of universal files writes them.
std::vector<MeasurementDof> ProjectReader::dofs(const json& root, const char* key, int count,
                                                const BilingualText& entry)
{
    // After a failure the name lists may be empty, so `count` could be wrong and comparing against
    // it would mean nothing.
    if (!Has(root, key) || failed())
        return {};
    const json& array = Member(root, key);
    if (!array.is_array() || static_cast<int>(array.size()) != count) {
        fail(ProjectTexts::kDofsInvalid, {key, std::to_string(count), entry.In(m_english)});
        return {};
    }
    std::vector<MeasurementDof> result;
    for (std::size_t i = 0; i < array.size(); ++i) {
        // ItemsOf matters for an object of two members: its size is 2 as well, but indexing it by
        // number would throw. As an empty list it fails the size test instead.
        const json& pair = ItemsOf(array[i]);
        const std::optional<int> node =
            pair.size() == 2 ? WholeNumber(pair[0], 0, std::numeric_limits<int>::max()) : std::nullopt;
        const std::optional<int> direction =
            pair.size() == 2 ? WholeNumber(pair[1], -kMaxDirection, kMaxDirection) : std::nullopt;
        // [12, -3] is node 12 in direction -3; [12, 7] is refused for its direction and [12] for
        // its length.
        if (!array[i].is_array() || !node || !direction) {
            fail(ProjectTexts::kDofInvalid, {key, std::to_string(i + 1)});
            return {};
        }
        result.push_back({*node, *direction});
    }
    return result;
}

std::optional<FrequencyBand> ProjectReader::band(const json& root)
{
    if (!Has(root, ProjectKey::kFrfBandHz) || failed())
        return std::nullopt;
    const json& pair = Member(root, ProjectKey::kFrfBandHz);
    // The order of the tests keeps the indexing valid: the items are touched once the value is
    // known to be a list of two.
    const bool numbers = pair.is_array() && pair.size() == 2 && pair[0].is_number() && pair[1].is_number();
    const double first = numbers ? pair[0].get<double>() : 0.0;
    const double last = numbers ? pair[1].get<double>() : 0.0;
    // [20, 500] and the single frequency [50, 50] pass, [500, 20] does not. Testing `last` for
    // being finite covers `first` too, which is no larger.
    if (!numbers || !(first >= 0.0) || !(last >= first) || !std::isfinite(last)) {
        fail(ProjectTexts::kFrfBandInvalid);
        return std::nullopt;
    }
    return FrequencyBand{first, last};
}

int HexDigit(char c)
{
    // Both letter cases are accepted; -1 marks any other character, and callers must test for it
    // before calculating.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

ProjectLoadResult LoadProjectFile(const std::string& path, bool englishMessages)
{
    // The messages follow the caller's language, not the file's own, which is not known until the
    // file has been read.
    ProjectReader reader(path, englishMessages);
    std::string bytes;
    const json root = reader.readObject(bytes);

    ProjectSettings project;
    project.projectFile = path;
    // The keys are taken from the raw text, so this waits until the text has proved to be a JSON
    // object.
    if (!reader.failed())
        project.unknownKeys = UnknownKeys(bytes);
    // The path as written stays a local; project.dataPath receives the absolute folder made from
    // it below.
    const std::string dataPath = reader.requiredText(root, ProjectKey::kDataPath, false);
    project.testName = reader.requiredText(root, ProjectKey::kTestName, true);
    project.testNo = reader.requiredText(root, ProjectKey::kTestNo, true);
    project.english = reader.language(root);
    project.paths = reader.nameList(root, ProjectKey::kPaths, kProjectMaxPaths);
    project.responses = reader.nameList(root, ProjectKey::kResponses, kProjectMaxResponses);
    // The steps behind these tests look at the disk or lean on values read before, so they are
    // left out once something has failed. The unguarded ones work on the document alone.
    if (!reader.failed())
        project.dataPath = reader.dataFolder(dataPath);
    // Must follow the data folder: in "auto" mode the names of the FRF files are built from it.
    if (!reader.failed())
        project.frfAvailable = reader.frfFlags(root, project);
    project.colors = reader.colors(root);
    project.pathColors = reader.pathColors(root);
    project.responseDofs = reader.dofs(root, ProjectKey::kResponseDofs, static_cast<int>(project.responses.size()),
                                       ProjectTexts::kDofOfResponse);
    project.pathDofs =
        reader.dofs(root, ProjectKey::kPathDofs, static_cast<int>(project.paths.size()), ProjectTexts::kDofOfPath);
    project.frfBand = reader.band(root);
    reader.inversion(root, project);
    if (!reader.failed())
        project.validationResponses = reader.validationResponses(root, project);
    if (!reader.failed())
        reader.responseWeighting(root, project);
    if (!reader.failed())
        project.minCoherence = reader.minCoherence(root);

    // The settings may be half filled at this point, so a failure returns the message without
    // them.
    if (reader.failed())
        return {std::nullopt, reader.error()};
    return {std::move(project), {}};
}

GraphColors DefaultGraphColors()
{
    // The order is that of the file's colour list: entry 1 there is the page background. Inserting
    // or moving a colour would change the meaning of lists already saved.
    return {
        ProjectRgb(0xF7, 0xF7, 0xF2), // page background: warm off-white
        ProjectRgb(0xFF, 0xFF, 0xFF), // plot fill
        ProjectRgb(0x10, 0x10, 0x10), // target: the measured response
        ProjectRgb(0xB4, 0xB4, 0xB4), // grid and ticks
        ProjectRgb(0x20, 0x20, 0x28), // text
        ProjectRgb(0xD0, 0x20, 0x20), // total sum and cursor
        ProjectRgb(0x1F, 0x5F, 0xC0), // curves: blue,
        ProjectRgb(0x1E, 0x8C, 0x3A), //   green,
        ProjectRgb(0xE0, 0x7A, 0x10), //   orange
    };
}

PathColors DefaultPathColors()
{
    // The false selects the palette that the file calls "distinct".
    return {{std::begin(kProjectDefaultPathColors), std::end(kProjectDefaultPathColors)}, false};
}

std::optional<ProjectColor> ParseColorText(std::string_view text)
{
    // Exactly "#RRGGBB"; the fixed length is what keeps the indexing below inside the text.
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // For "#1F5FC0" and i = 1 the digits are text[3] and text[4], "5" and "F": 5 * 16 + 15 =
        // 95.
        rgb[i] = hi * 16 + lo;
    }
    return ProjectRgb(rgb[0], rgb[1], rgb[2]);
}

std::string ColorText(ProjectColor color)
{
    // Room for "#", six digits and the terminating zero. The digits come out in capitals, so
    // "#1f5fc0" read from a file is saved as "#1F5FC0", the same colour.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

bool ChooseEnglish(std::optional<bool> commandLine, std::optional<bool> project)
{
    // The command line wins over the project file, and English is used when neither chooses.
    return commandLine.value_or(project.value_or(true));
}

std::string UnknownKeysWarning(const ProjectSettings& project, bool english)
{
    if (project.unknownKeys.empty())
        return {};
    std::string quoted;
    // The separator goes in front of each key but the first: a and b become "a", "b" with their
    // quotes.
    for (const std::string& key : project.unknownKeys)
        quoted += (quoted.empty() ? "\"" : ", \"") + key + "\"";
    const BilingualText& text =
        project.unknownKeys.size() == 1 ? ProjectTexts::kUnknownKeyIgnored : ProjectTexts::kUnknownKeysIgnored;
    return Substitute(text.In(english), {project.projectFile, quoted});
}

namespace {

// Reads the project file, lets edit change its entries and writes it in one
// go, with only the values edit changed written anew (see EditedObjectText).
// change names the change in the messages ("the colours" / "颜色"); they
// name the file too.
std::string RewriteProjectFile(const std::string& path, bool english, const BilingualText& change,
                               const std::function<void(json&)>& edit)
{
    const std::string what = change.In(english);
    auto why = [&](const BilingualText& text, const std::string& detail) {
        // In these templates "%1" is the file, "%2" the detail and "%3" the name of the change.
        return Substitute(text.In(english), {path, detail, what});
    };
    std::string bytes;
    long long size = 0;
    // With the largest possible limit the size test cannot strike, so a true result here means the
    // whole file was read.
    if (!ReadRegularFile(path, std::numeric_limits<long long>::max(), bytes, size))
        return why(ProjectTexts::kSaveCannotRead, ReadErrorText(errno, english));
    json before;
    const JsonProblem problem = ParseJson(bytes, before);
    // The file is left untouched unless it holds an object. For valid JSON of another kind the
    // detail is the name of its type, such as "array".
    if (!problem.what.empty() || !before.is_object())
        return why(ProjectTexts::kSaveNotAnObject, problem.what.empty() ? before.type_name() : problem.what);
    // The edit works on a copy because EditedObjectText needs both states to tell which values
    // changed.
    json after = before;
    edit(after);
    const std::string text = EditedObjectText(bytes, before, after);
    // A WriteFailure converts to true when something went wrong; the empty string returned below
    // means success.
    if (const WriteFailure failure = WriteWholeFile(path, text))
        return WriteFailureText(failure, path, english);
    return {};
}

} // namespace

std::string SaveInversionSettings(const std::string& path, const TpaInversion& inversion,
                                  const std::vector<int>& validationResponses, bool english)
{
    return RewriteProjectFile(path, english, ProjectTexts::kInversionSettingsChange, [&](json& root) {
        // A new object replaces the old entry as a whole. Were the old one edited, the parameter
        // of the former method would stay behind, and inversion() would refuse it at the next
        // load.
        json object = json::object();
        object[ProjectKey::kMethod] = InversionMethodName(inversion.method);
        // With a rule for alpha its name is written in place of a number, which inversion() reads
        // back as text. A method without a parameter key gets the method name alone.
        if (inversion.AlphaPerLine())
            object[ProjectKey::kAlpha] = AlphaRuleName(inversion.alphaRule);
        else if (const char* parameterKey = ParameterKey(inversion.method))
            object[parameterKey] = inversion.parameter;
        root[ProjectKey::kInversion] = object;
        // An empty list is saved by removing the key, which loads as the same empty list.
        if (validationResponses.empty()) {
            root.erase(ProjectKey::kValidationResponses);
            return;
        }
        root[ProjectKey::kValidationResponses] = validationResponses;
    });
}

std::string SaveProjectColors(const std::string& path, const GraphColors& colors, bool englishMessages,
                              const std::optional<PathColors>& pathColors)
{
    auto colorList = [](auto begin, auto end) {
        json array = json::array();
        for (auto color = begin; color != end; ++color)
            array.push_back(ColorText(*color));
        return array;
    };
    return RewriteProjectFile(path, englishMessages, ProjectTexts::kColoursChange, [&](json& root) {
        root[ProjectKey::kColors] = colorList(colors.begin(), colors.end());
        // Without path colours the list and palette already in the file stay as they are.
        if (!pathColors)
            return;
        root[ProjectKey::kPathColors] = colorList(pathColors->colors.begin(), pathColors->colors.end());
        // These two words have to match the ones that pathColors() accepts.
        root[ProjectKey::kPalette] = pathColors->classic ? "classic" : "distinct";
    });
}
