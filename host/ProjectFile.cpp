/*
 * Copies project settings into the fixed-size host fields, and path colours in both directions.
 * ApplyProject writes the path and response arrays to their full length, with neutral values past
 * the project's own entries, so that nothing of an earlier project remains. It takes the path and
 * response counts as they are; the settings must already keep within kMaxPaths and kMaxResponses.
 */
#include "ProjectFile.h"

#include <algorithm>
#include <iterator>

// The project file's limits are the module's.
static_assert(kProjectMaxPaths == kMaxPaths && kProjectMaxResponses == kMaxResponses);
static_assert(kProjectGraphColorCount == kGraphColorCount && kProjectMaxPathColors == kMaxPathColors);
// Colours are copied without conversion, so both sides must pack them alike. Three different
// components make a swapped order fail too.
static_assert(RGB(1, 2, 3) == ProjectRgb(1, 2, 3));

void ApplyPathColors(const PathColors& colors, CHostApp& app)
{
    const PathColors chosen = colors.colors.empty() ? DefaultPathColors() : colors;
    app.m_nPathColorCount = std::min(static_cast<int>(chosen.colors.size()), kMaxPathColors);
    std::copy_n(chosen.colors.begin(), app.m_nPathColorCount, app.m_crPathColor);
    // The flag comes from the given colours even when the default palette has replaced an empty
    // list.
    app.m_bClassicPalette = colors.classic;
}

PathColors PathColorsOf(const CHostApp& app)
{
    // Keeps the range inside the array whatever the field holds: a count of -1 gives an empty
    // list.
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
    // Slot 0 stays empty, because responses count from 1 here: project.responses[0] goes to slot
    // 1.
    for (int r = 0; r <= kMaxResponses; ++r)
        app.m_strMeasPoint[r] = r >= 1 && r <= app.m_nResponseCount ? project.responses[r - 1] : std::string();
    // The two bounds are tested first, so frfAvailable is not read past the project's paths and
    // responses.
    for (int p = 0; p < kMaxPaths; ++p)
        for (int i = 0; i < kMaxResponses; ++i)
            app.m_bFrfFlag[p][i] = p < app.m_nPathCount && i < app.m_nResponseCount && project.frfAvailable[p][i];
    // The list may be shorter than the responses; those without an entry are marked unknown, with
    // node and direction 0. The path arrays below do the same but count from slot 0.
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
    app.m_nInversionMethod = project.inversion.method;
    app.m_dInversionParameter = project.inversion.parameter;
    app.m_nAlphaRule = project.inversion.alphaRule;
    app.m_nResponseWeighting = project.responseWeighting;
    // Weights count from slot 0, and a response without one gets 1.0.
    for (int r = 0; r < kMaxResponses; ++r)
        app.m_dResponseWeight[r] =
            r < static_cast<int>(project.responseWeights.size()) ? project.responseWeights[static_cast<std::size_t>(r)] : 1.0;
    app.m_dMinCoherence = project.minCoherence;
    // Cleared first, since the loop below only sets flags. Response 5 sets slot 4; numbers outside
    // 1 to kMaxResponses are passed over.
    std::fill(std::begin(app.m_bValidationResponse), std::end(app.m_bValidationResponse), 0);
    for (int n : project.validationResponses)
        if (n >= 1 && n <= kMaxResponses)
            app.m_bValidationResponse[n - 1] = 1;
}
