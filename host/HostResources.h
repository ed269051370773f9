// The host's own resources: its menus (shown while no analysis document is
// open) and the logo icon 996 that result pages draw.
#pragma once

#include "afx/resource.h"

#include <string>

class QIcon;

constexpr UINT kHostMenuChinese = 128;
constexpr UINT kHostMenuEnglish = 129;
constexpr UINT kLogoIcon = 996;

const ResourceTable& HostResources();
inline UINT HostMenuId(bool english) { return english ? kHostMenuEnglish : kHostMenuChinese; }

// The text of a command in the host's menu of that language, without its
// mnemonic and accelerator ("随机采样(&R)" gives "随机采样"); empty when absent.
std::string HostCommandName(bool english, UINT commandId);

// A window icon made from an icon group found through the resource chain.
QIcon IconFromResource(UINT id);
