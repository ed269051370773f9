// The host application object as the module reads it. The host fills these
// fields from its project before it calls InitTULODLL; the module writes
// only m_pTpaTemplate and m_strResponseProbe.
#pragma once

#include "afx/doc.h"

constexpr int kMaxPaths = 50;
constexpr int kMaxResponses = 50;
constexpr int kGraphColorCount = 9;

// The message the view sends to the main frame once a document is loaded
// (wParam 2, lParam 0).
constexpr UINT WM_TPA_DOCUMENT_LOADED = WM_USER + 55;

class CHostApp : public CWinApp {
public:
    int m_bEnglish = 0;
    CString m_strDataPath; // no trailing separator
    CString m_strTestName;
    CString m_strTestNo;
    int m_nPathCount = 0;
    int m_nResponseCount = 0;
    CString m_strExcitation[kMaxPaths];       // path p = 0 .. m_nPathCount-1
    CString m_strMeasPoint[kMaxResponses + 1]; // response r = 1 .. m_nResponseCount
    int m_bFrfFlag[kMaxPaths][kMaxResponses] = {}; // [path][response number - 1]
    // Measurement DOFs (node and direction) of the responses and paths,
    // where the project names them; exports of results carry them.
    int m_bResponseDofKnown[kMaxResponses + 1] = {}; // response r = 1 .. m_nResponseCount
    int m_nResponseNode[kMaxResponses + 1] = {};
    int m_nResponseDirection[kMaxResponses + 1] = {};
    int m_bPathDofKnown[kMaxPaths] = {};             // path p = 0 .. m_nPathCount-1
    int m_nPathNode[kMaxPaths] = {};
    int m_nPathDirection[kMaxPaths] = {};
    COLORREF m_crGraph[kGraphColorCount] = {};
    CDocTemplate* m_pTpaTemplate = nullptr;
    // What the last document's control panel found of the response files,
    // in the host's language, for the status bar once the document is loaded.
    CString m_strResponseProbe;
    // How the forces are identified; read at every Compute. Method 0 is the
    // exact least-squares inversion, 1 Tikhonov (parameter alpha), 2
    // truncated SVD (parameter tau).
    int m_nInversionMethod = 0;
    double m_dInversionParameter = 0.0;
    // [response number - 1]: held out of the identification, to validate it.
    int m_bValidationResponse[kMaxResponses] = {};
};

// The host application object; the module's single way to reach the host.
inline CHostApp* GetHostApp() { return static_cast<CHostApp*>(AfxGetApp()); }
