// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrinterChoice.h"

#include <QPrinterInfo>

bool PrintDialogHasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }
