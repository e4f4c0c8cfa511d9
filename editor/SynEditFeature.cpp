// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynEditFeature.h"

#include "SynEditView.h"

// Registers a feature with its view until destruction; if the view goes first, detaching is
// skipped.
TSynEditFeature::TSynEditFeature(TSynEditView* view) : FAttachedTo(view) {
  view->attachFeature(this);
}

TSynEditFeature::~TSynEditFeature() {
  if (FAttachedTo) FAttachedTo->detachFeature(this);
}
