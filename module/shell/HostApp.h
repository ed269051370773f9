// The contract between the host and the module, the one header of the
// module the host includes: the control, command and resource ids (from
// resources/resource.h), the way a response entry names its response
// number, and the host application object as the module reads it. The host
// fills its fields from its project before it calls InitTULODLL; the module
// writes only m_pTpaTemplate and m_strResponseProbe.
#pragma once

#include "afx/doc.h"
#include "analysis/project/ProjectPalette.h"
#include "compute/Inversion.h"
#include "resources/resource.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

constexpr int kMaxPaths = 50;
constexpr int kMaxResponses = 50;
constexpr int kGraphColorCount = 9;
// The colours paths and components are drawn in: one a path, in turn, and
// from the end of the palette on the same colours again with another line
// style (dashed, dotted, ...).
constexpr int kMaxPathColors = kMaxPaths;
// Okabe and Ito's colours for colour-blind readers (their yellow darkened
// for white paper, their black left to the target), then well-separated
// darker ones. None is a default target or total colour.
inline constexpr const auto& kDefaultPathColors = kProjectDefaultPathColors;
static_assert(sizeof(COLORREF) == sizeof(ProjectColor));
constexpr int kDefaultPathColorCount = static_cast<int>(std::size(kDefaultPathColors));

// The panel's response combo box lists one entry per loaded response,
// "2 (Driver ear)": its leading whole number (after white space, with an
// optional sign) is the response number, 0 when it has none or it is out of
// int's range.
inline int ResponseNumberOfEntry(std::string_view entry)
{
    const auto space = entry.find_first_not_of(" \t\n\v\f\r");
    entry.remove_prefix(space == std::string_view::npos ? entry.size() : space);
    // from_chars takes a minus of its own, not a plus, and no second sign.
    if (entry.size() > 1 && entry[0] == '+' && entry[1] != '-' && entry[1] != '+')
        entry.remove_prefix(1);
    int number = 0;
    const auto result = std::from_chars(entry.data(), entry.data() + entry.size(), number);
    return result.ec == std::errc() ? number : 0;
}

// The display style radio buttons, in the order of the panel's style values 0 to 4.
inline constexpr UINT kDisplayStyleRadios[] = {IDC_STYLE_BITMAP, IDC_STYLE_SPECTRUM, IDC_STYLE_VECTOR,
                                               IDC_STYLE_SOURCE_FORCE, IDC_STYLE_DECOMPOSITION};

// The message the view sends to the main frame once a document is loaded
// (wParam 2, lParam 0).
constexpr UINT WM_TPA_DOCUMENT_LOADED = WM_USER + 55;

class CHostApp : public CWinApp {
public:
    CHostApp() { std::copy(std::begin(kDefaultPathColors), std::end(kDefaultPathColors), m_crPathColor); }

    int m_bEnglish = 0;
    CString m_strDataPath; // no trailing separator
    CString m_strTestName;
    CString m_strTestNo;
    int m_nPathCount = 0;
    int m_nResponseCount = 0;
    CString m_strExcitation[kMaxPaths];            // path p = 0 .. m_nPathCount-1
    CString m_strMeasPoint[kMaxResponses + 1];     // response r = 1 .. m_nResponseCount
    int m_bFrfFlag[kMaxPaths][kMaxResponses] = {}; // [path][response number - 1]
    // Measurement DOFs (node and direction) of the responses and paths,
    // where the project names them; exports of results carry them.
    int m_bResponseDofKnown[kMaxResponses + 1] = {}; // response r = 1 .. m_nResponseCount
    int m_nResponseNode[kMaxResponses + 1] = {};
    int m_nResponseDirection[kMaxResponses + 1] = {};
    int m_bPathDofKnown[kMaxPaths] = {}; // path p = 0 .. m_nPathCount-1
    int m_nPathNode[kMaxPaths] = {};
    int m_nPathDirection[kMaxPaths] = {};
    COLORREF m_crGraph[kGraphColorCount] = {};
    CDocTemplate* m_pTpaTemplate = nullptr;
    // What the last document's control panel found of the response files,
    // then how many files its load did not take, in the host's language, for
    // the status bar once the document is loaded.
    CString m_strResponseProbe;
    // How the forces are identified; read at every Compute: the exact
    // least-squares inversion, Tikhonov (parameter alpha) or truncated SVD
    // (parameter tau).
    TpaInversionMethod m_nInversionMethod = TpaInversionMethod::Exact;
    double m_dInversionParameter = 0.0;
    // [response number - 1]: held out of the identification, to validate it.
    int m_bValidationResponse[kMaxResponses] = {};
    // The paths' and components' colours, m_crPathColor[0 .. m_nPathColorCount - 1]
    // (1 to kMaxPathColors of them); with m_bClassicPalette instead graph
    // colours 3, 7, 9 and 8 in turn, all solid.
    int m_bClassicPalette = 0;
    int m_nPathColorCount = kDefaultPathColorCount;
    COLORREF m_crPathColor[kMaxPathColors] = {};
    // Printing and the report draw with black pens, as on a monochrome
    // printer, instead of the screen's colours.
    int m_bPrintBlack = 0;
    // How the responses are weighted in the identification; with Given,
    // m_dResponseWeight[response number - 1].
    TpaWeighting m_nResponseWeighting = TpaWeighting::None;
    double m_dResponseWeight[kMaxResponses] = {};
    // Tikhonov: alpha as m_dInversionParameter, or chosen line by line.
    TpaAlphaRule m_nAlphaRule = TpaAlphaRule::Fixed;
    // FRFs of a lower coherence are left out of the identification line by
    // line; 0 leaves none out.
    double m_dMinCoherence = 0.0;
};

// The host application object; the module's single way to reach the host.
inline CHostApp* GetHostApp() { return static_cast<CHostApp*>(AfxGetApp()); }
