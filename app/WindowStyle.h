// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application's style as the main window wants it: the platform's own, with tool bar
// separators 8 pixels wide and the tool bar's extension arrows drawn in code.
void InstallWindowStyle();
