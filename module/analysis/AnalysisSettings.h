// The settings an analysis runs on, as typed values: what the host's
// project and the panel's response list say, handed to the model afresh at
// every load, computation and export. Members are named as the host's.
#pragma once

#include "compute/Inversion.h"
#include "compute/TpaEngine.h"

#include <string>

struct AnalysisSettings {
    std::string m_strDataPath; // no trailing separator
    std::string m_strTestName;
    std::string m_strTestNo;
    int m_nPathCount = 0;
    // The panel's response list: its entries and the whole number each
    // starts with (0 when it has none), as the data files are named.
    int m_nResponseItems = 0;
    int m_nEntryNumber[kTpaMaxResponses] = {};
    std::string m_strExcitation[kTpaMaxPaths];           // path p = 0 .. m_nPathCount-1
    std::string m_strMeasPoint[kTpaMaxResponses + 1];    // response r = 1 .. responses
    int m_bFrfFlag[kTpaMaxPaths][kTpaMaxResponses] = {}; // [path][response list entry]
    // Measurement DOFs (node and direction) of the responses and paths,
    // where the project names them.
    int m_bResponseDofKnown[kTpaMaxResponses + 1] = {};
    int m_nResponseNode[kTpaMaxResponses + 1] = {};
    int m_nResponseDirection[kTpaMaxResponses + 1] = {};
    int m_bPathDofKnown[kTpaMaxPaths] = {};
    int m_nPathNode[kTpaMaxPaths] = {};
    int m_nPathDirection[kTpaMaxPaths] = {};
    TpaInversion m_inversion;
    // [response list entry]: held out of the identification, to validate it.
    int m_bValidationResponse[kTpaMaxResponses] = {};
    // How the responses are weighted; with Given, [response list entry].
    TpaWeighting m_nResponseWeighting = TpaWeighting::None;
    double m_dResponseWeight[kTpaMaxResponses] = {};
    // FRFs of a lower coherence are left out line by line; 0: none.
    double m_dMinCoherence = 0.0;

    // The point number of response entry r: its entry's number when that is
    // a response of the tables, r + 1 otherwise.
    int ResponseNumber(int r) const
    {
        const int number = r >= 0 && r < m_nResponseItems && r < kTpaMaxResponses ? m_nEntryNumber[r] : 0;
        return number >= 1 && number <= kTpaMaxResponses ? number : r + 1;
    }
};
