// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildTie.h"

void TieChildToThisProcess(qint64) {}
