// The results as CSV files in a folder the user picks: one file per loaded
// response, one of the force powers and eigenvalues, one of the
// eigenvectors, one of the inversion's conditioning. Numbers are written with 17 significant digits in the C
// convention (decimal point), whatever locale the application runs under.
// The files appear together or not at all, and one export at a time
// writes into a folder.
#include "analysis/ResultsExport.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/ModelArrays.h"
#include "analysis/TpaModel.h"
#include "compute/TpaEngine.h"
#include "compute/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

void AppendNumber(std::string& text, double value)
{
    char number[40];
    number[0] = ',';
    const auto end = std::to_chars(number + 1, number + sizeof number, value, std::chars_format::general, 17).ptr;
    text.append(number, end);
}

void AppendInteger(std::string& text, int value)
{
    char number[16];
    const auto end = std::to_chars(number, number + sizeof number, value).ptr;
    text.append(number, end);
}

// The column name of a table entry for path or component number n.
std::string ColumnName(const TpaArray& a, int n)
{
    char name[64];
    std::snprintf(name, sizeof name, a.column, n);
    return name;
}

// The text of each file is made of pieces (a header, runs of lines) that
// the process's workers format at the same time; the pieces are written in
// order, a few megabytes per write, each file to its temporary file.
class ResultsWriter {
public:
    ResultsWriter(const TpaModel& model, const AnalysisSettings& settings, FolderOutput& output)
        : v(model), m_settings(settings), P(settings.m_nPathCount), R(settings.m_nResponseItems), L(model.m_nLines),
          m_output(output)
    {
        BindModelArrays(const_cast<TpaModel&>(model), m_ws);
        m_ws.nPaths = P;
        m_ws.nResponses = R;
        m_ws.nLines = L;
        PlanColumns();
    }

    // False when a file could not be written (the output says which).
    bool WriteAll()
    {
        PlanFiles();
        CWorkerPoolLease lease;
        CWorkerPool& pool = lease.Pool();
        // Formatted a batch at a time, so the text in memory stays a few
        // pieces per worker; a batch is written by a thread of its own
        // while the workers format the next.
        const std::size_t batch = 2 * static_cast<std::size_t>(pool.ThreadCount());
        std::vector<std::string> texts[2] = {std::vector<std::string>(batch), std::vector<std::string>(batch)};
        std::thread writer;
        // Set by the writer thread while this one formats the next batch.
        std::atomic<bool> written = true;
        for (std::size_t first = 0, turn = 0; first < m_pieces.size() && written; first += batch, turn ^= 1) {
            const std::size_t count = std::min(m_pieces.size() - first, batch);
            std::vector<std::string>& text = texts[turn];
            pool.Run(
                static_cast<int>(count), 1, [&](int i, int) { Format(m_pieces[first + i], text[i]); }, nullptr);
            if (writer.joinable())
                writer.join();
            if (!written)
                break;
            writer = std::thread([this, &text, &written, first, count] {
                for (std::size_t i = 0; i < count && written; ++i)
                    written = Write(m_pieces[first + i], text[i]);
            });
        }
        if (writer.joinable())
            writer.join();
        return written;
    }

private:
    enum class Kind { Response, Forces, Eigenvectors, Diagnostics };
    struct Piece {
        std::size_t file; // index into m_names
        Kind kind;
        int response;         // for Kind::Response
        int firstLine, lines; // lines of the piece; a file's first piece has the header too
        bool first, last;
    };

    // Lines of the eigenvector file per piece: P x P rows each.
    static constexpr int kEigenvectorLines = 32;
    // Lines of a response file per piece.
    static constexpr int kResponseLines = 256;

    void AddFile(const std::string& name, Kind kind, int response, int linesPerPiece)
    {
        const std::size_t file = m_names.size();
        m_names.push_back(name);
        for (int l = 0; l < L || l == 0; l += linesPerPiece) {
            const int lines = std::max(0, std::min(linesPerPiece, L - l));
            m_pieces.push_back({file, kind, response, l, lines, l == 0, l + linesPerPiece >= L});
        }
    }

    void PlanFiles()
    {
        for (int r = 0; r < R; ++r)
            AddFile("response_" + std::to_string(ResponseNumber(r)) + ".csv", Kind::Response, r, kResponseLines);
        AddFile("forces.csv", Kind::Forces, 0, L);
        AddFile("eigenvectors.csv", Kind::Eigenvectors, 0, kEigenvectorLines);
        // Worked out here, before the workers read it (the exact method's
        // conditioning is computed at the first asking).
        m_diagnostics = &v.Diagnostics(m_settings);
        if (m_diagnostics->nLines == L && m_diagnostics->nPaths == P) {
            for (int r = 0; r < R; ++r)
                if (v.IsValidationResponse(r))
                    m_validation.push_back(r);
            AddFile("diagnostics.csv", Kind::Diagnostics, 0, L);
        }
    }

    int ResponseNumber(int r) const { return m_settings.ResponseNumber(r); }

    // The exported rows of a file, one per column, and the columns' names
    // (each after a comma).
    struct Columns {
        std::string names;
        std::vector<const double*> rows;
        void Add(const std::string& name, const double* row)
        {
            names += "," + name;
            rows.push_back(row);
        }
    };

    // The columns of every file, in the order of the table of workspace
    // arrays: a response file's own rows, then per path and per component
    // theirs; the forces and eigenvalues; an eigenvector's parts.
    void PlanColumns()
    {
        const TpaExtents extents = ExtentsOf(m_ws);
        auto exported = [](const TpaArray& a, TpaCount table, TpaCount rows) {
            return a.life == TpaLife::Result && a.column && a.table == table && a.rows == rows;
        };
        m_responseColumns.resize(static_cast<std::size_t>(R));
        for (int r = 0; r < R; ++r)
            for (TpaCount table : {TpaCount::One, TpaCount::Paths, TpaCount::Components})
                for (int i = 0; i < extents.Of(table); ++i)
                    for (const TpaArray& a : kTpaArrays)
                        if (exported(a, table, TpaCount::Responses))
                            m_responseColumns[r].Add(ColumnName(a, i + 1), TpaArrayIn(m_ws, a, i)[r]);
        for (const TpaArray& a : kTpaArrays)
            if (exported(a, TpaCount::One, TpaCount::Paths) || exported(a, TpaCount::One, TpaCount::Components))
                for (int i = 0; i < extents.Of(a.rows); ++i)
                    m_forceColumns.Add(ColumnName(a, i + 1), TpaArrayIn(m_ws, a, 0)[i]);
        m_eigenvectorColumns.resize(static_cast<std::size_t>(P) * P);
        for (int i = 0; i < P; ++i)
            for (int q = 0; q < P; ++q)
                for (const TpaArray& a : kTpaArrays)
                    if (exported(a, TpaCount::Components, TpaCount::Paths))
                        m_eigenvectorColumns[static_cast<std::size_t>(i) * P + q].Add(a.column,
                                                                                      TpaArrayIn(m_ws, a, i)[q]);
    }

    static void AppendColumns(const Columns& columns, int l, std::string& text)
    {
        for (const double* row : columns.rows)
            AppendNumber(text, row[l]);
    }

    void Format(const Piece& piece, std::string& text) const
    {
        text.clear();
        switch (piece.kind) {
        case Kind::Response:
            if (piece.first)
                text += "line,frequency_hz" + m_responseColumns[piece.response].names + "\n";
            for (int l = piece.firstLine; l < piece.firstLine + piece.lines; ++l)
                ResponseRow(piece.response, l, text);
            break;
        case Kind::Forces:
            if (piece.first)
                text += ForcesHeader();
            for (int l = piece.firstLine; l < piece.firstLine + piece.lines; ++l)
                ForcesRow(l, text);
            break;
        case Kind::Eigenvectors:
            if (piece.first)
                text += "line,component,path" + (P > 0 ? m_eigenvectorColumns[0].names : std::string()) + "\n";
            for (int l = piece.firstLine; l < piece.firstLine + piece.lines; ++l)
                EigenvectorRows(l, text);
            break;
        case Kind::Diagnostics:
            if (piece.first)
                text += DiagnosticsHeader();
            for (int l = piece.firstLine; l < piece.firstLine + piece.lines; ++l)
                DiagnosticsRow(l, text);
            break;
        }
    }

    void LineStart(int l, std::string& text) const
    {
        AppendInteger(text, l);
        AppendNumber(text, l * v.m_dLineSpacing);
    }

    void ResponseRow(int r, int l, std::string& text) const
    {
        LineStart(l, text);
        AppendColumns(m_responseColumns[r], l, text);
        text.push_back('\n');
    }

    std::string ForcesHeader() const { return "line,frequency_hz" + m_forceColumns.names + "\n"; }

    void ForcesRow(int l, std::string& text) const
    {
        LineStart(l, text);
        AppendColumns(m_forceColumns, l, text);
        text.push_back('\n');
    }

    void EigenvectorRows(int l, std::string& text) const
    {
        for (int i = 0; i < P; ++i)
            for (int q = 0; q < P; ++q) {
                AppendInteger(text, l);
                text.push_back(',');
                AppendInteger(text, i + 1);
                text.push_back(',');
                AppendInteger(text, q + 1);
                AppendColumns(m_eigenvectorColumns[static_cast<std::size_t>(i) * P + q], l, text);
                text.push_back('\n');
            }
    }

    // Per line the conditioning of the inversion, then for every response
    // held out of it the error of its prediction.
    std::string DiagnosticsHeader() const
    {
        std::string names = "line,frequency_hz,condition";
        for (int i = 1; i <= P; ++i)
            names += ",sv" + std::to_string(i);
        names += ",kept";
        if (AlphaPerLine())
            names += ",alpha";
        for (int r : m_validation)
            names += ",validation" + std::to_string(ResponseNumber(r)) + "_error_db";
        return names + "\n";
    }

    // The column of the alpha chosen per line, only where it was.
    bool AlphaPerLine() const { return m_diagnostics->alpha.size() == static_cast<std::size_t>(m_diagnostics->nLines); }

    void DiagnosticsRow(int l, std::string& text) const
    {
        const TpaDiagnostics& d = *m_diagnostics;
        LineStart(l, text);
        AppendNumber(text, d.condition[l]);
        for (int i = 0; i < P; ++i)
            AppendNumber(text, d.SingularValue(l, i));
        text.push_back(',');
        AppendInteger(text, d.kept[l]);
        if (AlphaPerLine())
            AppendNumber(text, d.alpha[l]);
        for (int r : m_validation)
            AppendNumber(text, ValidationErrorDb(TotalPowerRow(v, r)[l], TargetPowerRow(v, r)[l]));
        text.push_back('\n');
    }

    // Appends a piece to its file, made with its first piece and finished
    // (flushed and closed, so one file at a time is open) with its last.
    bool Write(const Piece& piece, const std::string& text)
    {
        if (piece.first)
            m_file = m_output.NewFile(m_names[piece.file]);
        if (!m_file)
            return false;
        if (!m_file->Write(text) || (piece.last && m_file->Finish())) {
            m_output.Fail(m_file->Target(), m_file->Failure());
            return false;
        }
        if (piece.last)
            m_file = nullptr;
        return true;
    }

    const TpaModel& v;
    const AnalysisSettings& m_settings;
    const int P, R, L;
    FolderOutput& m_output;
    std::vector<std::string> m_names; // in the folder
    std::vector<Piece> m_pieces;
    SafeFile* m_file = nullptr; // owned by m_output
    const TpaDiagnostics* m_diagnostics = nullptr;
    std::vector<int> m_validation;          // response items held out of the inversion
    TpaWorkspace m_ws;                      // the model's arrays, only read
    std::vector<Columns> m_responseColumns; // [r]
    Columns m_forceColumns;
    std::vector<Columns> m_eigenvectorColumns; // [i * P + q]
};

} // namespace

FolderOutput::FolderOutput(std::string folder) : m_folder(std::move(folder)), m_lock(m_folder, kFolderWaitSeconds) {}

// A lock that could not be had for any reason but another program holding
// it is the first file's failure: nothing can be written there.
SafeFile* FolderOutput::NewFile(const std::string& name)
{
    const std::string target = m_folder + "/" + name;
    if (!m_lock.Held())
        Fail(FolderBusy(m_lock.Failure()) ? m_folder : target, m_lock.Failure());
    if (m_failure)
        return nullptr;
    auto file = std::make_unique<SafeFile>(target);
    if (file->Failed()) {
        Fail(target, file->Failure());
        return nullptr;
    }
    m_files.push_back(std::move(file));
    return m_files.back().get();
}

void FolderOutput::AddFinished(std::unique_ptr<SafeFile> file)
{
    if (file)
        m_files.push_back(std::move(file));
}

// A writer that stopped without a failure of the file's own stopped before the end.
void FolderOutput::Fail(const std::string& path, const WriteFailure& failure)
{
    if (!m_failure)
        m_failure = {path, failure ? failure : WriteFailure{WriteFailure::Step::kWrite, 0}};
}

OutputFailure FolderOutput::Commit()
{
    if (!m_lock.Held())
        Fail(m_folder, m_lock.Failure());
    if (!m_failure) {
        std::vector<SafeFile*> files;
        for (const std::unique_ptr<SafeFile>& file : m_files)
            files.push_back(file.get());
        std::string failed;
        if (const WriteFailure failure = CommitTogether(files, &failed))
            Fail(failed, failure);
    }
    m_files.clear(); // and with them every temporary file still there
    return m_failure;
}

bool WriteResultFiles(const TpaModel& model, const AnalysisSettings& settings, FolderOutput& output)
{
    return ResultsWriter(model, settings, output).WriteAll();
}

const double* TargetPowerRow(const TpaModel& model, int r) { return model.m_ppResponsePower[r]; }
const double* TotalPowerRow(const TpaModel& model, int r) { return model.m_ppTotalPower[r]; }
const double* PathPowerRow(const TpaModel& model, int p, int r) { return model.m_pppContribPower[p][r]; }
const double* ComponentPowerRow(const TpaModel& model, int k, int r) { return model.m_pppCompContribPower[k][r]; }
const double* ForcePowerRow(const TpaModel& model, int p) { return model.m_ppForcePower[p]; }

// Every array the files are made of; a computation has run on them.
bool TpaModel::HasResults(const AnalysisSettings& settings) const
{
    const int P = settings.m_nPathCount;
    if (!m_bComputed || P < 1 || P > kTpaMaxPaths || m_nLines < 1)
        return false;
    // The workspace is only read here.
    TpaWorkspace ws;
    BindModelArrays(const_cast<TpaModel&>(*this), ws);
    ws.nPaths = P;
    ws.nResponses = std::clamp(settings.m_nResponseItems, 0, kTpaMaxResponses);
    ws.nLines = m_nLines;
    return TpaArraysPresent(ws, TpaLife::Result);
}
