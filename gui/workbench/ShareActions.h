// Share links in the workbench: Copy Share Link puts a link holding the
// whole tactic on show on the clipboard; Open Link... asks for a link (the
// clipboard's, when it holds one) and opens its tactic as a new document.
#pragma once

#include "tactics/Common.h"

#include <functional>
#include <string>

class TWorkbenchHost;

// How a link's tactic opens as a new document (native order, and the name
// the link gave it, cleaned; empty when none). The program sets it (the
// workbench cannot make windows of its own kind); unset, Open Link says so.
using TSharedTacticOpener = std::function<void(const tTactics& Native, const std::string& Name)>;
void SetSharedTacticOpener(TSharedTacticOpener Opener);

// Gives the host's Copy Share Link and Open Link... their runs.
void InstallShareActions(TWorkbenchHost& Host);

// The link Copy Share Link copies for the tactic on show: the fragment
// alone, since the page may be anywhere (Open Link... of the page takes it).
std::string WorkbenchShareLink(TWorkbenchHost& Host);
// Opens Link's tactic through the opener; false, after the error box said
// why, when the link holds none.
bool OpenSharedLink(const std::string& Link);
