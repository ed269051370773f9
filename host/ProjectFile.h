// The project file's way into the host fields the module reads. The file
// itself is read and written by the model's room (analysis/project/).
#pragma once

#include "shell/HostApp.h"

#include "analysis/project/ProjectFile.h"

// The host fields of the path colours (the first kMaxPathColors of them;
// none gives the default palette's), and the path colours of those fields.
void ApplyPathColors(const PathColors& colors, CHostApp& app);
PathColors PathColorsOf(const CHostApp& app);

// Fills the host fields the module reads. Call only while no analysis
// document is open: the module reads the counts again when it closes one.
void ApplyProject(const ProjectSettings& project, CHostApp& app);
