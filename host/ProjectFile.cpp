#include "ProjectFile.h"

#include "HostText.h"
#include "ProjectFileText.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>

namespace {

// A project file is a few kilobytes; anything this large is not one.
constexpr qint64 kMaxProjectFileBytes = 1 << 20;

// One pass over the template, so that a "%2" inside a file name stays as it is.
QString Substitute(const QString& text, const QStringList& args)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const int n = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == QLatin1Char('%') && n >= 1 && n <= args.size()) {
            out += args[n - 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

const char* const kKnownKeys[] = {"data_path",
                                  "test_name",
                                  "test_no",
                                  "language",
                                  "paths",
                                  "responses",
                                  "frf_available",
                                  "colors",
                                  "response_dofs",
                                  "path_dofs",
                                  "frf_band_hz",
                                  "inversion",
                                  "validation_responses",
                                  "path_colors",
                                  "palette"};

// Method codes as the host's m_nInversionMethod holds them, with the key of
// each method's parameter.
struct InversionMethodName {
    const char* name;
    const char* parameterKey;
};
constexpr InversionMethodName kInversionMethods[] = {{"exact", nullptr}, {"tikhonov", "alpha"}, {"tsvd", "threshold"}};

// Directions of a universal file's DOF: 0 scalar, ±1..±6 translations and rotations.
constexpr int kMaxDirection = 6;

// A JSON number that is a whole number within [low, high].
std::optional<int> WholeNumber(const QJsonValue& value, int low, int high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!(number >= low && number <= high) || number != static_cast<double>(static_cast<int>(number)))
        return std::nullopt;
    return static_cast<int>(number);
}

// Opens the project file into `file` only when it is a regular file: a FIFO,
// folder or device in its place is refused at once (EISDIR, EINVAL), never waited
// on. False with errno set when it cannot be opened.
bool OpenProjectForReading(const QString& path, QFile& file)
{
    const int fd = OpenRegularFileForReading(path.toStdString());
    return fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

QString ReadErrorText(int error, bool english)
{
    return error == EINVAL || error == EISDIR ? TextQ(HostTexts::kNotARegularFile, english)
                                              : QString::fromLocal8Bit(std::strerror(error));
}

// Collects the first problem found; every check after it is skipped.
class ProjectReader {
public:
    ProjectReader(const QString& file, bool english) : m_file(file), m_english(english) {}

    bool failed() const { return !m_error.isEmpty(); }
    std::string error() const { return m_error.toStdString(); }

    // "%1" is the file name, "%2" on the arguments in order.
    void fail(const BilingualText& text, const QStringList& args = {})
    {
        if (!failed())
            m_error = Substitute(TextQ(text, m_english), QStringList{m_file} + args);
    }

    // The file's object; its text in `bytes`.
    QJsonObject readObject(QByteArray& bytes);
    std::string requiredText(const QJsonObject& root, const char* key, bool partOfFileName);
    std::vector<std::string> nameList(const QJsonObject& root, const char* key, int maxCount);
    std::optional<bool> language(const QJsonObject& root);
    std::string dataFolder(const QString& dataPath);
    std::vector<std::vector<bool>> frfFlags(const QJsonObject& root, const ProjectSettings& project);
    GraphColors colors(const QJsonObject& root);
    PathColors pathColors(const QJsonObject& root);
    void inversion(const QJsonObject& root, ProjectSettings& project);
    std::vector<int> validationResponses(const QJsonObject& root, const ProjectSettings& project);
    std::vector<MeasurementDof> dofs(const QJsonObject& root, const char* key, int count, const BilingualText& entry);
    std::optional<FrequencyBand> band(const QJsonObject& root);

private:
    void checkText(const char* key, const QString& text, bool partOfFileName);
    QString m_file;
    bool m_english;
    QString m_error;
};

QJsonObject ProjectReader::readObject(QByteArray& bytes)
{
    QFile file;
    if (!OpenProjectForReading(m_file, file)) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            fail(HostTexts::kProjectFileDoesNotExist);
        else if (error == EINVAL || error == EISDIR)
            fail(HostTexts::kProjectNotAFile);
        else
            fail(HostTexts::kProjectCannotBeRead, {ReadErrorText(error, m_english)});
        return {};
    }
    if (file.size() > kMaxProjectFileBytes) {
        fail(HostTexts::kProjectTooLarge, {QString::number(file.size())});
        return {};
    }
    bytes = file.readAll();
    if (bytes.trimmed().isEmpty()) {
        fail(HostTexts::kProjectEmpty);
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(HostTexts::kProjectNotJson, {parseError.errorString(), QString::number(parseError.offset)});
        return {};
    }
    if (!doc.isObject())
        fail(HostTexts::kProjectNotAnObject);
    return doc.object();
}

// The keys this program does not know, in the order of the file: a note
// ("comment") or a key of a later version is kept and ignored, and a
// misspelt optional key ("colours") is told, not silently replaced by its
// default.
std::vector<std::string> UnknownKeys(const QByteArray& bytes)
{
    std::vector<std::string> unknown;
    for (const QString& key : ObjectKeysInOrder(bytes)) {
        const bool known = std::any_of(std::begin(kKnownKeys), std::end(kKnownKeys),
                                       [&](const char* k) { return key == QLatin1String(k); });
        if (!known)
            unknown.push_back(key.toStdString());
    }
    return unknown;
}

void ProjectReader::checkText(const char* key, const QString& text, bool partOfFileName)
{
    const bool control = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
    if (control)
        fail(HostTexts::kKeyHasControlCharacter, {QString::fromUtf8(key)});
    else if (partOfFileName && text.contains(QLatin1Char('/')))
        fail(HostTexts::kKeyHasSlash, {QString::fromUtf8(key)});
}

std::string ProjectReader::requiredText(const QJsonObject& root, const char* key, bool partOfFileName)
{
    const QString k = QString::fromUtf8(key);
    if (!root.contains(k)) {
        fail(HostTexts::kMissingRequiredKey, {k});
        return {};
    }
    if (!root.value(k).isString()) {
        fail(HostTexts::kKeyMustBeText, {k});
        return {};
    }
    const QString text = root.value(k).toString();
    if (text.isEmpty())
        fail(HostTexts::kKeyMustNotBeEmpty, {k});
    checkText(key, text, partOfFileName);
    return text.toStdString();
}

std::vector<std::string> ProjectReader::nameList(const QJsonObject& root, const char* key, int maxCount)
{
    const QString k = QString::fromUtf8(key);
    if (!root.contains(k)) {
        fail(HostTexts::kMissingRequiredKey, {k});
        return {};
    }
    if (!root.value(k).isArray()) {
        fail(HostTexts::kKeyMustBeNameList, {k});
        return {};
    }
    const QJsonArray array = root.value(k).toArray();
    if (array.size() > maxCount) {
        fail(HostTexts::kKeyHasTooManyEntries, {k, QString::number(array.size()), QString::number(maxCount)});
        return {};
    }
    std::vector<std::string> names;
    for (int i = 0; i < array.size() && !failed(); ++i) {
        if (!array.at(i).isString()) {
            fail(HostTexts::kEntryMustBeText, {k, QString::number(i + 1)});
            break;
        }
        checkText(key, array.at(i).toString(), false);
        names.push_back(array.at(i).toString().toStdString());
    }
    return names;
}

std::optional<bool> ProjectReader::language(const QJsonObject& root)
{
    if (!root.contains(QLatin1String("language")))
        return std::nullopt;
    const QString text = root.value(QLatin1String("language")).toString();
    if (text == QLatin1String("english"))
        return true;
    if (text == QLatin1String("chinese"))
        return false;
    fail(HostTexts::kLanguageInvalid);
    return std::nullopt;
}

// Relative to the project file's folder; absolute and clean, without a
// trailing separator, as the module builds its file names from it.
std::string ProjectReader::dataFolder(const QString& dataPath)
{
    const QDir projectFolder = QFileInfo(m_file).absoluteDir();
    const QString folder = QDir::cleanPath(projectFolder.absoluteFilePath(dataPath));
    if (!QFileInfo(folder).isDir())
        fail(HostTexts::kDataFolderDoesNotExist, {folder});
    return folder.toStdString();
}

std::vector<std::vector<bool>> ProjectReader::frfFlags(const QJsonObject& root, const ProjectSettings& project)
{
    const int pathCount = static_cast<int>(project.paths.size());
    const int responseCount = static_cast<int>(project.responses.size());
    std::vector<std::vector<bool>> flags(pathCount, std::vector<bool>(responseCount, false));
    const QJsonValue value = root.value(QLatin1String("frf_available"));
    // Absent means "auto": the files on disk tell.
    if (value.isUndefined() || value == QJsonValue(QLatin1String("auto"))) {
        for (int p = 0; p < pathCount; ++p)
            for (int r = 1; r <= responseCount; ++r)
                flags[p][r - 1] = QFileInfo::exists(
                    QString::fromStdString(FrfFileName(project.dataPath, project.testName, project.testNo, p, r)));
        return flags;
    }
    if (!value.isArray()) {
        fail(HostTexts::kFrfAvailableInvalid);
        return {};
    }
    const QJsonArray rows = value.toArray();
    if (rows.size() != pathCount) {
        fail(HostTexts::kFrfAvailableRowCount, {QString::number(rows.size()), QString::number(pathCount)});
        return {};
    }
    for (int p = 0; p < pathCount && !failed(); ++p) {
        const QJsonArray row = rows.at(p).toArray();
        if (!rows.at(p).isArray() || row.size() != responseCount) {
            fail(HostTexts::kFrfAvailableRowLength, {QString::number(p + 1), QString::number(responseCount)});
            break;
        }
        for (int r = 0; r < responseCount; ++r) {
            const QJsonValue v = row.at(r);
            if (v != QJsonValue(0) && v != QJsonValue(1)) {
                fail(HostTexts::kFrfAvailableEntryInvalid, {QString::number(p + 1), QString::number(r + 1)});
                break;
            }
            flags[p][r] = v == QJsonValue(1);
        }
    }
    return flags;
}

GraphColors ProjectReader::colors(const QJsonObject& root)
{
    GraphColors result = DefaultGraphColors();
    const QJsonValue value = root.value(QLatin1String("colors"));
    if (value.isUndefined())
        return result;
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != kGraphColorCount) {
        fail(HostTexts::kColorsInvalid, {QString::number(kGraphColorCount)});
        return result;
    }
    for (int i = 0; i < kGraphColorCount; ++i) {
        const std::optional<COLORREF> color = ParseColorText(array.at(i).toString().toStdString());
        if (!color) {
            fail(HostTexts::kColorInvalid, {QString::number(i + 1)});
            break;
        }
        result[i] = *color;
    }
    return result;
}

PathColors ProjectReader::pathColors(const QJsonObject& root)
{
    PathColors result = DefaultPathColors();
    const QJsonValue palette = root.value(QLatin1String("palette"));
    if (!palette.isUndefined()) {
        if (palette != QLatin1String("distinct") && palette != QLatin1String("classic"))
            fail(HostTexts::kPaletteInvalid);
        result.classic = palette == QLatin1String("classic");
    }
    const QJsonValue value = root.value(QLatin1String("path_colors"));
    if (value.isUndefined())
        return result;
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.isEmpty() || array.size() > kMaxPathColors) {
        fail(HostTexts::kPathColorsInvalid, {QString::number(kMaxPathColors)});
        return result;
    }
    result.colors.clear();
    for (int i = 0; i < array.size(); ++i) {
        const std::optional<COLORREF> color = ParseColorText(array.at(i).toString().toStdString());
        if (!color) {
            fail(HostTexts::kPathColorInvalid, {QString::number(i + 1)});
            break;
        }
        result.colors.push_back(*color);
    }
    return result;
}

void ProjectReader::inversion(const QJsonObject& root, ProjectSettings& project)
{
    const QJsonValue value = root.value(QLatin1String("inversion"));
    if (value.isUndefined())
        return;
    if (!value.isObject()) {
        fail(HostTexts::kInversionNotAnObject);
        return;
    }
    const QJsonObject object = value.toObject();
    const QString name = object.value(QLatin1String("method")).toString();
    int method = -1;
    for (int m = 0; m < static_cast<int>(std::size(kInversionMethods)); ++m)
        if (name == QLatin1String(kInversionMethods[m].name))
            method = m;
    if (method < 0) {
        fail(HostTexts::kInversionMethodInvalid);
        return;
    }
    const char* parameterKey = kInversionMethods[method].parameterKey;
    for (const QString& key : object.keys())
        if (key != QLatin1String("method") && !(parameterKey && key == QLatin1String(parameterKey)))
            fail(HostTexts::kInversionUnknownKey, {key, name});
    if (failed())
        return;
    project.inversionMethod = method;
    if (!parameterKey)
        return;
    const QString k = QString::fromUtf8(parameterKey);
    const QJsonValue parameter = object.value(k);
    const bool tikhonov = method == 1;
    const QString range = TextQ(tikhonov ? HostTexts::kTikhonovRange : HostTexts::kTsvdRange, m_english);
    if (parameter.isUndefined()) {
        fail(HostTexts::kInversionParameterMissing, {k, name, range});
        return;
    }
    const double a = parameter.toDouble(-1.0);
    const bool inRange = parameter.isDouble() && a >= 0.0 && (tikhonov || a < 1.0);
    if (!inRange) {
        fail(HostTexts::kInversionParameterInvalid, {k, range});
        return;
    }
    project.inversionParameter = a;
}

// The responses the module will load: numbers 1, 2, ... as long as their
// sample files exist, as its response list is filled.
int LoadableResponseCount(const ProjectSettings& project)
{
    int count = 0;
    while (count < static_cast<int>(project.responses.size()) &&
           QFileInfo::exists(QString::fromStdString(project.dataPath + "/" + project.testName + project.testNo + "#R" +
                                                    std::to_string(count + 1) + ".sts")))
        ++count;
    return count;
}

std::vector<int> ProjectReader::validationResponses(const QJsonObject& root, const ProjectSettings& project)
{
    const QJsonValue value = root.value(QLatin1String("validation_responses"));
    if (value.isUndefined())
        return {};
    if (!value.isArray()) {
        fail(HostTexts::kValidationResponsesInvalid);
        return {};
    }
    const int responseCount = static_cast<int>(project.responses.size());
    std::vector<int> numbers;
    const QJsonArray array = value.toArray();
    for (int i = 0; i < array.size(); ++i) {
        const double n = array.at(i).toDouble(0.0);
        if (!array.at(i).isDouble() || n != std::floor(n) || n < 1 || n > responseCount) {
            fail(HostTexts::kValidationResponseInvalid, {QString::number(i + 1), QString::number(responseCount)});
            return {};
        }
        numbers.push_back(static_cast<int>(n));
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    const int loadable = LoadableResponseCount(project);
    const auto heldOut = [&](int n) { return std::binary_search(numbers.begin(), numbers.end(), n); };
    bool every = loadable > 0;
    for (int n = 1; n <= loadable; ++n)
        every = every && heldOut(n);
    if (every)
        fail(HostTexts::kValidationHoldsOutEvery, {QString::number(loadable)});
    return numbers;
}

// Absent: no DOFs. Present: one [node, direction] per entry of the list it
// belongs to, as an import of universal files writes them.
std::vector<MeasurementDof> ProjectReader::dofs(const QJsonObject& root, const char* key, int count,
                                                const BilingualText& entry)
{
    const QString k = QString::fromUtf8(key);
    const QJsonValue value = root.value(k);
    if (value.isUndefined() || failed())
        return {};
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != count) {
        fail(HostTexts::kDofsInvalid, {k, QString::number(count), TextQ(entry, m_english)});
        return {};
    }
    std::vector<MeasurementDof> result;
    for (int i = 0; i < array.size(); ++i) {
        const QJsonArray pair = array.at(i).toArray();
        const std::optional<int> node =
            pair.size() == 2 ? WholeNumber(pair.at(0), 0, std::numeric_limits<int>::max()) : std::nullopt;
        const std::optional<int> direction =
            pair.size() == 2 ? WholeNumber(pair.at(1), -kMaxDirection, kMaxDirection) : std::nullopt;
        if (!array.at(i).isArray() || !node || !direction) {
            fail(HostTexts::kDofInvalid, {k, QString::number(i + 1)});
            return {};
        }
        result.push_back({*node, *direction});
    }
    return result;
}

std::optional<FrequencyBand> ProjectReader::band(const QJsonObject& root)
{
    const QJsonValue value = root.value(QLatin1String("frf_band_hz"));
    if (value.isUndefined() || failed())
        return std::nullopt;
    const QJsonArray pair = value.toArray();
    const bool numbers = value.isArray() && pair.size() == 2 && pair.at(0).isDouble() && pair.at(1).isDouble();
    const double first = numbers ? pair.at(0).toDouble() : 0.0;
    const double last = numbers ? pair.at(1).toDouble() : 0.0;
    if (!numbers || !(first >= 0.0) || !(last >= first) || !std::isfinite(last)) {
        fail(HostTexts::kFrfBandInvalid);
        return std::nullopt;
    }
    return FrequencyBand{first, last};
}

int HexDigit(char c)
{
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
    ProjectReader reader(QString::fromStdString(path), englishMessages);
    QByteArray bytes;
    const QJsonObject root = reader.readObject(bytes);

    ProjectSettings project;
    project.projectFile = path;
    if (!reader.failed())
        project.unknownKeys = UnknownKeys(bytes);
    const std::string dataPath = reader.requiredText(root, "data_path", false);
    project.testName = reader.requiredText(root, "test_name", true);
    project.testNo = reader.requiredText(root, "test_no", true);
    project.english = reader.language(root);
    project.paths = reader.nameList(root, "paths", kMaxPaths);
    project.responses = reader.nameList(root, "responses", kMaxResponses);
    if (!reader.failed())
        project.dataPath = reader.dataFolder(QString::fromStdString(dataPath));
    if (!reader.failed())
        project.frfAvailable = reader.frfFlags(root, project);
    project.colors = reader.colors(root);
    project.pathColors = reader.pathColors(root);
    project.responseDofs =
        reader.dofs(root, "response_dofs", static_cast<int>(project.responses.size()), HostTexts::kDofOfResponse);
    project.pathDofs = reader.dofs(root, "path_dofs", static_cast<int>(project.paths.size()), HostTexts::kDofOfPath);
    project.frfBand = reader.band(root);
    reader.inversion(root, project);
    if (!reader.failed())
        project.validationResponses = reader.validationResponses(root, project);

    if (reader.failed())
        return {std::nullopt, reader.error()};
    return {std::move(project), {}};
}

GraphColors DefaultGraphColors()
{
    return {
        RGB(0xF7, 0xF7, 0xF2), // page background: warm off-white
        RGB(0xFF, 0xFF, 0xFF), // plot fill
        RGB(0x10, 0x10, 0x10), // target: the measured response
        RGB(0xB4, 0xB4, 0xB4), // grid and ticks
        RGB(0x20, 0x20, 0x28), // text
        RGB(0xD0, 0x20, 0x20), // total sum and cursor
        RGB(0x1F, 0x5F, 0xC0), // curves: blue,
        RGB(0x1E, 0x8C, 0x3A), //   green,
        RGB(0xE0, 0x7A, 0x10), //   orange
    };
}

PathColors DefaultPathColors() { return {{std::begin(kDefaultPathColors), std::end(kDefaultPathColors)}, false}; }

std::optional<COLORREF> ParseColorText(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        rgb[i] = hi * 16 + lo;
    }
    return RGB(rgb[0], rgb[1], rgb[2]);
}

std::string ColorText(COLORREF color)
{
    return QString::asprintf("#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color)).toStdString();
}

std::string FrfFileName(const std::string& dataPath, const std::string& testName, const std::string& testNo,
                        int pathIndex, int responseNumber)
{
    return dataPath + "/" + testName + testNo + "#" + std::to_string(responseNumber) + "_" +
           std::to_string(pathIndex + 1) + ".frf";
}

bool ChooseEnglish(std::optional<bool> commandLine, std::optional<bool> project)
{
    return commandLine.value_or(project.value_or(true));
}

std::string UnknownKeysWarning(const ProjectSettings& project, bool english)
{
    if (project.unknownKeys.empty())
        return {};
    QStringList quoted;
    for (const std::string& key : project.unknownKeys)
        quoted << QStringLiteral("\"%1\"").arg(QString::fromStdString(key));
    const BilingualText& text =
        project.unknownKeys.size() == 1 ? HostTexts::kUnknownKeyIgnored : HostTexts::kUnknownKeysIgnored;
    return Substitute(TextQ(text, english),
                      {QString::fromStdString(project.projectFile), quoted.join(QStringLiteral(", "))})
        .toStdString();
}

void ApplyPathColors(const PathColors& colors, CHostApp& app)
{
    const PathColors chosen = colors.colors.empty() ? DefaultPathColors() : colors;
    app.m_nPathColorCount = std::min(static_cast<int>(chosen.colors.size()), kMaxPathColors);
    std::copy_n(chosen.colors.begin(), app.m_nPathColorCount, app.m_crPathColor);
    app.m_bClassicPalette = colors.classic;
}

PathColors PathColorsOf(const CHostApp& app)
{
    const int count = std::clamp(app.m_nPathColorCount, 0, kMaxPathColors);
    return {{app.m_crPathColor, app.m_crPathColor + count}, app.m_bClassicPalette != 0};
}

void ApplyProject(const ProjectSettings& project, CHostApp& app)
{
    app.m_strDataPath = project.dataPath;
    app.m_strTestName = project.testName;
    app.m_strTestNo = project.testNo;
    app.m_nPathCount = static_cast<int>(project.paths.size());
    app.m_nResponseCount = static_cast<int>(project.responses.size());
    for (int p = 0; p < kMaxPaths; ++p)
        app.m_strExcitation[p] = p < app.m_nPathCount ? project.paths[p] : std::string();
    for (int r = 0; r <= kMaxResponses; ++r)
        app.m_strMeasPoint[r] = r >= 1 && r <= app.m_nResponseCount ? project.responses[r - 1] : std::string();
    for (int p = 0; p < kMaxPaths; ++p)
        for (int i = 0; i < kMaxResponses; ++i)
            app.m_bFrfFlag[p][i] = p < app.m_nPathCount && i < app.m_nResponseCount && project.frfAvailable[p][i];
    for (int r = 0; r <= kMaxResponses; ++r) {
        const bool known = r >= 1 && r <= static_cast<int>(project.responseDofs.size());
        app.m_bResponseDofKnown[r] = known;
        app.m_nResponseNode[r] = known ? project.responseDofs[r - 1].node : 0;
        app.m_nResponseDirection[r] = known ? project.responseDofs[r - 1].direction : 0;
    }
    for (int p = 0; p < kMaxPaths; ++p) {
        const bool known = p < static_cast<int>(project.pathDofs.size());
        app.m_bPathDofKnown[p] = known;
        app.m_nPathNode[p] = known ? project.pathDofs[p].node : 0;
        app.m_nPathDirection[p] = known ? project.pathDofs[p].direction : 0;
    }
    std::copy(project.colors.begin(), project.colors.end(), app.m_crGraph);
    ApplyPathColors(project.pathColors, app);
    app.m_nInversionMethod = project.inversionMethod;
    app.m_dInversionParameter = project.inversionParameter;
    std::fill(std::begin(app.m_bValidationResponse), std::end(app.m_bValidationResponse), 0);
    for (int n : project.validationResponses)
        if (n >= 1 && n <= kMaxResponses)
            app.m_bValidationResponse[n - 1] = 1;
}

namespace {

// Reads the project file, lets edit change its entries and writes it in one
// go, with only the values edit changed written anew (see EditedObjectText).
// change names the change in the messages ("the colours" / "颜色"); they
// name the file too.
std::string RewriteProjectFile(const std::string& path, bool english, const BilingualText& change,
                               const std::function<void(QJsonObject&)>& edit)
{
    const QString file = QString::fromStdString(path);
    const QString what = TextQ(change, english);
    auto why = [&](const BilingualText& text, const QString& detail) {
        return TextQ(text, english).arg(file, detail, what).toStdString();
    };
    QFile in;
    if (!OpenProjectForReading(file, in))
        return why(HostTexts::kSaveCannotRead, ReadErrorText(errno, english));
    const QByteArray bytes = in.readAll();
    in.close();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return why(HostTexts::kSaveNotAnObject, parseError.errorString());
    QJsonObject root = doc.object();
    edit(root);
    const QByteArray text = EditedObjectText(bytes, doc.object(), root);
    if (const WriteFailure failure = WriteWholeFile(path, std::string_view(text.constData(), text.size())))
        return WriteFailureText(failure, path, english);
    return {};
}

} // namespace

const char* InversionMethodKey(int method)
{
    return method >= 0 && method < static_cast<int>(std::size(kInversionMethods)) ? kInversionMethods[method].name
                                                                                  : "exact";
}

std::string SaveInversionSettings(const std::string& path, int method, double parameter,
                                  const std::vector<int>& validationResponses, bool english)
{
    return RewriteProjectFile(path, english, HostTexts::kInversionSettingsChange, [&](QJsonObject& root) {
        QJsonObject inversion{{QStringLiteral("method"), QString::fromUtf8(InversionMethodKey(method))}};
        if (method > 0 && method < static_cast<int>(std::size(kInversionMethods)))
            inversion.insert(QString::fromUtf8(kInversionMethods[method].parameterKey), parameter);
        root.insert(QStringLiteral("inversion"), inversion);
        if (validationResponses.empty()) {
            root.remove(QStringLiteral("validation_responses"));
            return;
        }
        QJsonArray numbers;
        for (int n : validationResponses)
            numbers.append(n);
        root.insert(QStringLiteral("validation_responses"), numbers);
    });
}

std::string SaveProjectColors(const std::string& path, const GraphColors& colors, bool englishMessages,
                              const std::optional<PathColors>& pathColors)
{
    auto colorList = [](auto begin, auto end) {
        QJsonArray array;
        for (auto color = begin; color != end; ++color)
            array.append(QString::fromStdString(ColorText(*color)));
        return array;
    };
    return RewriteProjectFile(path, englishMessages, HostTexts::kColoursChange, [&](QJsonObject& root) {
        root.insert(QLatin1String("colors"), colorList(colors.begin(), colors.end()));
        if (!pathColors)
            return;
        root.insert(QLatin1String("path_colors"), colorList(pathColors->colors.begin(), pathColors->colors.end()));
        root.insert(QLatin1String("palette"),
                    pathColors->classic ? QLatin1String("classic") : QLatin1String("distinct"));
    });
}
