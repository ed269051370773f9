// The project's way into the host fields the module reads.
#include "ProjectFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two paths, three responses, as a load gives them.
ProjectSettings SmallProject()
{
    // Both tests that use this project depend on its shape: two paths put path slots 2 and up past
    // the end, and three responses do the same for response slot 4.
    ProjectSettings project;
    project.dataPath = "/data/small";
    project.paths = {"Engine mount left", "Engine mount right"};
    project.responses = {"Driver ear", "Passenger ear", "Rear seat"};
    // One row per path and one column per response, so the true in the second row pairs "Engine
    // mount right" with "Driver ear".
    project.frfAvailable = {{false, true, false}, {true, false, false}};
    project.colors = DefaultGraphColors();
    return project;
}

TEST(ApplyProjectTest, CarriesTheInversionSettings)
{
    ProjectSettings project = SmallProject();
    project.inversion = {TpaInversionMethod::Tsvd, 0.25};
    // Responses are numbered from 1 here, while the host's flags count from 0: {1, 3} sets flags 0
    // and 2. The flag preset below belongs to response 2, which is not in the list.
    project.validationResponses = {1, 3};
    CHostApp app;
    app.m_bValidationResponse[1] = 1; // left over: cleared
    ApplyProject(project, app);
    EXPECT_EQ(app.m_nInversionMethod, TpaInversionMethod::Tsvd);
    EXPECT_EQ(app.m_dInversionParameter, 0.25);
    EXPECT_EQ(std::vector<int>(app.m_bValidationResponse, app.m_bValidationResponse + 4),
              (std::vector<int>{1, 0, 1, 0}));
}

// The module sees the DOFs through the host fields, with a flag where the
// project names none.
TEST(ApplyProjectTest, CarriesTheDofsToTheHostFields)
{
    ProjectSettings project;
    project.paths = {"Mount left", "Mount right"};
    project.responses = {"Driver ear", "Seat", "Floor"};
    project.frfAvailable = {{true, true, true}, {true, true, true}};
    // The second and third directions are negative and zero. Both must arrive unchanged, with the
    // known flag set, so a direction of 0 does not mean that the DOF is missing.
    project.responseDofs = {{12, 3}, {13, -2}, {14, 0}};
    CHostApp app;
    ApplyProject(project, app);
    // Response slots start at 1, so slot 0 stays unknown and responseDofs[r - 1] lands in slot r.
    // Path slots start at 0.
    EXPECT_EQ(app.m_bResponseDofKnown[0], 0);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(app.m_bResponseDofKnown[r], 1) << r;
        EXPECT_EQ(app.m_nResponseNode[r], project.responseDofs[r - 1].node) << r;
        EXPECT_EQ(app.m_nResponseDirection[r], project.responseDofs[r - 1].direction) << r;
    }
    EXPECT_EQ(app.m_bResponseDofKnown[4], 0);
    EXPECT_EQ(app.m_bPathDofKnown[0], 0);

    // The same app is filled again, still with three responses but no DOFs for them, so what the
    // first call wrote has to be reset.
    project.responseDofs.clear();
    project.pathDofs = {{101, 1}, {102, -1}};
    ApplyProject(project, app);
    EXPECT_EQ(app.m_bResponseDofKnown[1], 0) << "a project without DOFs clears those of the one before";
    EXPECT_EQ(app.m_nResponseNode[1], 0);
    EXPECT_EQ(app.m_bPathDofKnown[1], 1);
    EXPECT_EQ(app.m_nPathNode[1], 102);
    EXPECT_EQ(app.m_nPathDirection[1], -1);
    EXPECT_EQ(app.m_bPathDofKnown[2], 0);
}

TEST(ApplyProjectTest, FillsTheHostFieldsAndClearsWhatALargerProjectLeft)
{
    ProjectSettings large = SmallProject();
    large.paths = {"n0", "n1", "n2", "n3", "n4"};
    large.responses = {"n0", "n1", "n2", "n3"};
    // Every flag of the larger project is set, so a zero expected below where the small project
    // has no entry can only come from clearing.
    large.frfAvailable.assign(5, std::vector<bool>(4, true));
    const ProjectSettings small = SmallProject();
    CHostApp app;
    ApplyProject(large, app);
    ApplyProject(small, app);

    EXPECT_EQ(app.m_strDataPath, small.dataPath.c_str());
    EXPECT_EQ(app.m_nPathCount, 2);
    EXPECT_EQ(app.m_nResponseCount, 3);
    EXPECT_EQ(app.m_strExcitation[1], "Engine mount right");
    EXPECT_EQ(app.m_strExcitation[2], "");
    EXPECT_EQ(app.m_strMeasPoint[0], "");
    EXPECT_EQ(app.m_strMeasPoint[1], "Driver ear");
    EXPECT_EQ(app.m_strMeasPoint[3], "Rear seat");
    EXPECT_EQ(app.m_strMeasPoint[4], "");
    // Flag columns count from 0, unlike the response names above: row 0 is {false, true, false}
    // followed by one cleared column.
    const int expectedFlags[5][4] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int p = 0; p < 5; ++p)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(app.m_bFrfFlag[p][i] != 0, expectedFlags[p][i] != 0) << p << "," << i;
    EXPECT_EQ(app.m_crGraph[5], DefaultGraphColors()[5]);
}

} // namespace
