// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrinterChoice.h"

bool PrintDialogHasPrinter() { return true; }
