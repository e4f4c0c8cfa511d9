// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the editor keeps of the user's answers from one start to the next: only whether
// the MOO client sends an empty line after every line ("Ga naar regel"), a property of the
// client the user works with rather than of one document. Everything else the editor does
// stores nothing. Kept with QSettings, in the user's configuration folder.

bool StoredServerDoubled();
void StoreServerDoubled(bool doubled);
