// The results as CSV files in a folder the user picks: one file per loaded
// response, one of the force powers and eigenvalues, one of the
// eigenvectors. Numbers are written with 17 significant digits in the C
// convention (decimal point), whatever locale the application runs under.
#include "data/ResultsExport.h"

#include "afx/folderdialog.h"
#include "data/TextScan.h"
#include "display/TULOView.h"
#include "shell/StatusNote.h"
#include "shell/TULOFORM.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Puts the comma before the number, so the row must already hold its first field; callers start it
// with the line number as plain text.
void AppendNumber(std::string& line, double value)
{
    // The longest text in this format has 24 characters, as in -1.2345678901234567e-100, so the
    // conversion cannot run out of room and its error code is not looked at.
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr;
    line.push_back(',');
    line.append(text, end);
}

// Collects the text of one file and writes it in one go.
class CsvFile {
public:
    void Header(const std::string& names) { m_text = names + "\n"; }
    void Row(std::string row) { m_text += row + "\n"; }
    bool WriteTo(const std::string& path) const
    {
        // Binary mode keeps each line end a single \n on every platform; an existing file of that
        // name is replaced.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        const bool written = std::fwrite(m_text.data(), 1, m_text.size(), file) == m_text.size();
        // fclose stands first so that the file is closed even after a short write. Its result
        // counts too, since buffered bytes may fail to reach the disk only at this point.
        return std::fclose(file) == 0 && written;
    }

private:
    std::string m_text;
};

// Starts with a comma so that it can be appended straight to other column names: prefix "path" and
// count 2 give ",path1_power,path1_re,path1_im,path2_power,path2_re,path2_im". The rows must
// append power, real and imaginary part in this same order.
std::string Triples(const char* prefix, int count)
{
    std::string names;
    for (int j = 1; j <= count; ++j) {
        const std::string name = prefix + std::to_string(j);
        names += "," + name + "_power," + name + "_re," + name + "_im";
    }
    return names;
}

// Builds each file completely in memory, then writes it, stopping at the first failure. It keeps a
// reference to the view, so the view must outlive it, and it reads the arrays without null checks,
// so HasResults must hold beforehand. The dimensions are taken once, at construction.
class ResultsWriter {
public:
    ResultsWriter(const CTULOView& view, std::string folder)
        : v(view), P(view.m_pApp->m_nPathCount), R(view.m_nResponseItems), L(view.m_nLines),
          m_folder(std::move(folder))
    {
    }

    // The name of the file that could not be written, or empty.
    std::string WriteAll()
    {
        // Files written before a failure stay in the folder; nothing is rolled back.
        for (int r = 0; r < R; ++r)
            if (!Write("response_" + std::to_string(ResponseNumber(r)) + ".csv", ResponseFile(r)))
                return m_failed;
        if (!Write("forces.csv", ForcesFile()) || !Write("eigenvectors.csv", EigenvectorFile()))
            return m_failed;
        // Diagnostics of other dimensions are skipped without counting as a failure, so the export
        // still succeeds with one file fewer.
        if (DiagnosticsMatch() && !Write("diagnostics.csv", DiagnosticsFile()))
            return m_failed;
        return {};
    }

private:
    int ResponseNumber(int r) const { return v.ResponseNumber(r); }

    std::string LineStart(int l) const
    {
        std::string row = std::to_string(l);
        AppendNumber(row, l * v.m_dLineSpacing);
        return row;
    }

    // One row per frequency line. The append order below has to follow the header exactly, since
    // nothing checks that the two agree. There are as many components as paths, so both groups
    // have P triples.
    CsvFile ResponseFile(int r) const
    {
        CsvFile csv;
        csv.Header("line,frequency_hz,target_power,total_power,total_re,total_im" + Triples("path", P) +
                   Triples("comp", P));
        for (int l = 0; l < L; ++l) {
            std::string row = LineStart(l);
            AppendNumber(row, TargetPowerRow(v, r)[l]);
            AppendNumber(row, TotalPowerRow(v, r)[l]);
            AppendNumber(row, v.m_ppTotalRe[r][l]);
            AppendNumber(row, v.m_ppTotalIm[r][l]);
            for (int p = 0; p < P; ++p) {
                AppendNumber(row, PathPowerRow(v, p, r)[l]);
                AppendNumber(row, v.m_pppContribRe[p][r][l]);
                AppendNumber(row, v.m_pppContribIm[p][r][l]);
            }
            for (int i = 0; i < P; ++i) {
                AppendNumber(row, ComponentPowerRow(v, i, r)[l]);
                AppendNumber(row, v.m_pppCompContribRe[i][r][l]);
                AppendNumber(row, v.m_pppCompContribIm[i][r][l]);
            }
            csv.Row(row);
        }
        return csv;
    }

    // These quantities do not depend on the response, so one file serves them all: P force powers,
    // then P eigenvalues per line.
    CsvFile ForcesFile() const
    {
        std::string names = "line,frequency_hz";
        for (int j = 1; j <= P; ++j)
            names += ",force" + std::to_string(j) + "_power";
        for (int j = 1; j <= P; ++j)
            names += ",eig" + std::to_string(j);
        CsvFile csv;
        csv.Header(names);
        for (int l = 0; l < L; ++l) {
            std::string row = LineStart(l);
            for (int p = 0; p < P; ++p)
                AppendNumber(row, ForcePowerRow(v, p)[l]);
            for (int i = 0; i < P; ++i)
                AppendNumber(row, v.m_ppEigenValue[i][l]);
            csv.Row(row);
        }
        return csv;
    }

    // Long format, one row per line, component and path: 100 lines and 3 paths give 900 rows.
    // Components and paths are numbered from 1 in the file but from 0 in the arrays, while the
    // line stays zero-based as in the other files.
    CsvFile EigenvectorFile() const
    {
        CsvFile csv;
        csv.Header("line,component,path,re,im");
        for (int l = 0; l < L; ++l)
            for (int i = 0; i < P; ++i)
                for (int q = 0; q < P; ++q) {
                    std::string row = std::to_string(l) + "," + std::to_string(i + 1) + "," + std::to_string(q + 1);
                    AppendNumber(row, v.m_pppEigVecRe[i][q][l]);
                    AppendNumber(row, v.m_pppEigVecIm[i][q][l]);
                    csv.Row(row);
                }
        return csv;
    }

    // The diagnostics carry their own dimensions; this must hold before DiagnosticsFile indexes
    // them with L and P.
    bool DiagnosticsMatch() const { return v.Diagnostics().nLines == L && v.Diagnostics().nPaths == P; }

    // Per line the conditioning of the inversion, then for every response
    // held out of it the error of its prediction.
    CsvFile DiagnosticsFile() const
    {
        const TpaDiagnostics& d = v.Diagnostics();
        std::string names = "line,frequency_hz,condition";
        for (int i = 1; i <= P; ++i)
            names += ",sv" + std::to_string(i);
        names += ",kept";
        // Collected while the header is built, so that every row writes its errors in the order of
        // the named columns.
        std::vector<int> validation;
        for (int r = 0; r < R; ++r)
            if (v.IsValidationResponse(r)) {
                validation.push_back(r);
                names += ",validation" + std::to_string(ResponseNumber(r)) + "_error_db";
            }
        CsvFile csv;
        csv.Header(names);
        for (int l = 0; l < L; ++l) {
            std::string row = LineStart(l);
            AppendNumber(row, d.condition[l]);
            for (int i = 0; i < P; ++i)
                AppendNumber(row, d.SingularValue(l, i));
            row += "," + std::to_string(d.kept[l]);
            // Compares the same two powers that the response file lists as total_power and
            // target_power.
            for (int r : validation)
                AppendNumber(row, ValidationErrorDb(v.m_ppTotalPower[r][l], v.m_ppResponsePower[r][l]));
            csv.Row(row);
        }
        return csv;
    }

    // On failure keeps the full path, not just the name, because WriteAll hands it on for the
    // message to the user.
    bool Write(const std::string& name, const CsvFile& csv)
    {
        const std::string path = m_folder + "/" + name;
        if (csv.WriteTo(path))
            return true;
        m_failed = path;
        return false;
    }

    const CTULOView& v;
    const int P, R, L;
    std::string m_folder;
    std::string m_failed;
};

} // namespace

// These accessors check neither indices nor pointers; HasResults vouches for the arrays, the
// caller for the index.
const double* TargetPowerRow(const CTULOView& view, int r) { return view.m_ppResponsePower[r]; }
const double* TotalPowerRow(const CTULOView& view, int r) { return view.m_ppTotalPower[r]; }
// The path is the first index of the array and the response the second; the component array below
// is laid out alike.
const double* PathPowerRow(const CTULOView& view, int p, int r) { return view.m_pppContribPower[p][r]; }
const double* ComponentPowerRow(const CTULOView& view, int k, int r) { return view.m_pppCompContribPower[k][r]; }
const double* ForcePowerRow(const CTULOView& view, int p) { return view.m_ppForcePower[p]; }

// Every array the files are made of; a computation has run on them.
bool CTULOView::HasResults() const
{
    const CTULOView& v = *this;
    // Without an application P becomes 0 and fails the range test below.
    const int P = v.m_pApp ? v.m_pApp->m_nPathCount : 0;
    if (!v.m_bComputed || P < 1 || P > kMaxPaths || v.m_nLines < 1 || !v.m_ppResponsePower || !v.m_ppTotalPower ||
        !v.m_ppTotalRe || !v.m_ppTotalIm || !v.m_ppForcePower || !v.m_ppEigenValue)
        return false;
    // Runs only after P is known to be within kMaxPaths, the bound of these per-path arrays.
    for (int p = 0; p < P; ++p)
        if (!v.m_pppContribPower[p] || !v.m_pppContribRe[p] || !v.m_pppContribIm[p] || !v.m_pppCompContribPower[p] ||
            !v.m_pppCompContribRe[p] || !v.m_pppCompContribIm[p] || !v.m_pppEigVecRe[p] || !v.m_pppEigVecIm[p])
            return false;
    return true;
}

void CTULOView::ShowNothingToExport() const
{
    const bool english = m_pApp && m_pApp->m_bEnglish;
    AfxMessageBox(english ? "Nothing to export: no results have been computed yet." : "没有可输出的结果: 尚未计算。",
                  MB_OK);
}

// Returns the path of the first file that could not be written, or an empty string on success. It
// does not test HasResults itself, so callers do that first.
std::string CTULOView::WriteResultFiles(const std::string& folder) const
{
    return ResultsWriter(*this, folder).WriteAll();
}

void CTULOView::OnExportResults()
{
    const bool english = m_pApp && m_pApp->m_bEnglish;
    // Tested before the folder is asked for, so the user does not pick one in vain.
    if (!HasResults()) {
        ShowNothingToExport();
        return;
    }
    CString folder;
    if (!AfxBrowseForFolder(this, english ? "Folder for the results" : "选择结果文件夹", folder,
                            english ? "%s: the folder cannot be made." : "%s: 无法创建文件夹。"))
        return;
    const std::string failed = WriteResultFiles(folder.str());
    if (!failed.empty()) {
        CString text;
        text.Format(english ? "Cannot write the file %s." : "无法写入文件 %s。", failed.c_str());
        // The text is already in the user's language, so both language formats are a plain "%s".
        ShowStatusNote("%s", "%s", text);
        AfxMessageBox(text, MB_OK);
        return;
    }
    ShowStatusNote("Results written to %s: response_<n>.csv, forces.csv, eigenvectors.csv",
                   "结果已写入 %s: response_<n>.csv, forces.csv, eigenvectors.csv", folder);
}
