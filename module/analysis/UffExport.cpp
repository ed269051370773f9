// The results as one universal file: a dataset 58 record (auto spectrum,
// real double ordinates) for every power the CSV export writes, in a fixed
// order, so that other analysis programs read them with their DOFs.
#include "analysis/UffResults.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/ResultsExport.h"
#include "analysis/TpaModel.h"

#include "uff/Uff.h"

#include <string>
#include <vector>

namespace {

constexpr int kAutoSpectrum = 2;
constexpr int kRealDouble = 4;
constexpr int kSpecificFrequency = 18;
constexpr int kSpecificGeneral = 1;

struct Dof {
    int node = 0;
    int direction = 0;
};

// Gathers the records in m_records through Add. It keeps references to the model and the settings,
// so both must outlive it.
class RecordMaker {
public:
    RecordMaker(const TpaModel& model, const AnalysisSettings& settings) : v(model), app(settings), L(model.m_nLines) {}

    // Per response the target, the total, the flagged paths and P components, then one force per
    // path. With 2 responses and 3 paths, all flagged, that is 2 * (2 + 3 + 3) + 3 = 19 records.
    std::vector<uff::Record58> All()
    {
        const int P = app.m_nPathCount;
        for (int r = 0; r < app.m_nResponseItems; ++r) {
            const int number = app.ResponseNumber(r);
            const std::string name = ResponseName(number);
            const Dof dof = ResponseDof(number);
            const std::string unit = v.m_strResponseUnit[r];
            Add("Target: " + name, dof, dof, unit, TargetPowerRow(v, r));
            Add("Total: " + name, dof, dof, unit, TotalPowerRow(v, r));
            // A path not flagged for this response gets no record, so the ids of all later records
            // move up by one.
            for (int p = 0; p < P; ++p)
                if (app.m_bFrfFlag[p][r])
                    Add("Path: " + app.m_strExcitation[p] + " -> " + name, dof, PathDof(p), unit,
                        PathPowerRow(v, p, r));
            for (int k = 0; k < P; ++k)
                Add("Component " + std::to_string(k + 1) + " -> " + name, dof, dof, unit, ComponentPowerRow(v, k, r));
        }
        for (int p = 0; p < P; ++p)
            Add("Force: " + app.m_strExcitation[p], PathDof(p), PathDof(p), v.m_strPathUnit[p],
                ForcePowerRow(v, p));
        // Moves the records out, so All is good for one call per object.
        return std::move(m_records);
    }

private:
    std::string ResponseName(int number) const
    {
        // Response numbers count from 1 and index the settings' tables unshifted; a number outside
        // them is written out as the name.
        return number >= 1 && number <= kTpaMaxResponses ? app.m_strMeasPoint[number] : std::to_string(number);
    }
    // Where the project names no DOF, the response and path numbers stand in.
    Dof ResponseDof(int number) const
    {
        // The range check has to come first, as it guards the table lookups after it.
        if (number >= 1 && number <= kTpaMaxResponses && app.m_bResponseDofKnown[number])
            return {app.m_nResponseNode[number], app.m_nResponseDirection[number]};
        return {number, 0};
    }
    Dof PathDof(int p) const
    {
        if (app.m_bPathDofKnown[p])
            return {app.m_nPathNode[p], app.m_nPathDirection[p]};
        // Paths count from 0 here, so path 0 becomes node 1 with direction 0.
        return {p + 1, 0};
    }

    void Add(const std::string& id, Dof response, Dof reference, const std::string& unit, const double* row)
    {
        uff::Record58 record;
        record.idLines[0] = id;
        record.idLines[1] = app.m_strTestName + " " + app.m_strTestNo;
        record.functionType = kAutoSpectrum;
        // Taken before the record is appended, so ids run 1, 2, 3 in file order.
        record.functionId = static_cast<int>(m_records.size()) + 1;
        record.responseNode = response.node;
        record.responseDirection = response.direction;
        record.referenceNode = reference.node;
        record.referenceDirection = reference.direction;
        record.ordinateType = kRealDouble;
        // With even spacing only start and step are stored: at a step of 0.5 Hz, value 3 belongs
        // to 1.5 Hz.
        record.evenAbscissa = true;
        record.abscissaMin = 0.0;
        record.abscissaStep = v.m_dLineSpacing;
        record.abscissa.specificDataType = kSpecificFrequency;
        record.abscissa.label = "Frequency";
        record.abscissa.unitLabel = "Hz";
        record.ordinate.specificDataType = kSpecificGeneral;
        record.ordinate.label = "Power";
        record.ordinate.unitLabel = SquaredUnit(unit);
        // Copies L values, so the row must hold that many; the record then no longer depends on
        // the model's arrays.
        record.values.assign(row, row + L);
        m_records.push_back(std::move(record));
    }

    const TpaModel& v;
    const AnalysisSettings& app;
    const int L;
    std::vector<uff::Record58> m_records;
};

} // namespace

// Brackets keep a compound unit whole under the square: "N" gives "N^2", "m/s" gives "(m/s)^2". A
// missing unit stays "NONE", unsquared.
std::string SquaredUnit(const std::string& unit)
{
    if (unit.empty() || unit == "NONE")
        return "NONE";
    const bool plain = unit.find_first_of("/*^ ()-.") == std::string::npos;
    return plain ? unit + "^2" : "(" + unit + ")^2";
}

// The rows are read unchecked, so call this only once the model has results for these settings.
std::vector<uff::Record58> UffResultRecords(const TpaModel& model, const AnalysisSettings& settings)
{
    return RecordMaker(model, settings).All();
}
