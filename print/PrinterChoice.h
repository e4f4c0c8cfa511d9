// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the system's print dialog has anything to print on. Qt's own dialog (POSIX
// systems) always offers a PDF file; the Windows dialog needs an installed printer and,
// without one, Qt does not show it at all. A POSIX and a Windows source.
bool PrintDialogHasPrinter();
