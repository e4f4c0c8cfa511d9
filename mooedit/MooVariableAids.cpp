// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooVariableAids.h"

#include <QKeyEvent>

#include <string_view>
#include <vector>

#include "MooVariables.h"
#include "RenameVariableDialog.h"
#include "SynEdit.h"
#include "SynEditView.h"

namespace {

using Sci = QsciScintillaBase;

// The places are read again this long after the last edit, so typing stays quick.
constexpr int RereadMs = 300;
// Larger verbs are not read while the user types (as the live check does not check them).
constexpr long LargestRead = 1 << 20;

const long ReadColour = 0xB47850;   // BGR: a grey blue
const long WriteColour = 0x3C64DC;  // BGR: a warm red

}  // namespace

// FView is declared before the indicator fields, so it is already set when their initialisers
// claim indicators through it.
TMooVariableAids::TMooVariableAids(TSynEdit* editor)
    : QObject(editor),
      TSynEditFeature(editor->view()),
      FEditor(editor),
      FView(editor->view()),
      FWriteIndicator(FView->claims().indicator(QStringLiteral("variables: written"))),
      FReadIndicator(FView->claims().indicator(QStringLiteral("variables: read"))),
      FVariables(std::make_unique<mooparser::MooVariables>()) {
  // A read is a light box around the name; a write a full box, darker, so the places
  // that give the value stand out.
  for (const auto& [indicator, style, colour, alpha] :
       {std::tuple{FReadIndicator, long(Sci::INDIC_ROUNDBOX), ReadColour, 50L},
        std::tuple{FWriteIndicator, long(Sci::INDIC_FULLBOX), WriteColour, 70L}}) {
    FView->SendScintilla(Sci::SCI_INDICSETSTYLE, indicator, style);
    FView->SendScintilla(Sci::SCI_INDICSETFORE, indicator, colour);
    FView->SendScintilla(Sci::SCI_INDICSETALPHA, indicator, alpha);
    FView->SendScintilla(Sci::SCI_INDICSETOUTLINEALPHA, indicator, 200L);
    FView->SendScintilla(Sci::SCI_INDICSETUNDER, indicator, 1L);
  }
  FReread.setSingleShot(true);
  FReread.setInterval(RereadMs);
  connect(&FReread, &QTimer::timeout, this, &TMooVariableAids::markAtCaret);
  // With a current reading the marks follow the caret at once. Otherwise the caret only starts the
  // timer if it is idle, so moving about does not keep postponing a read that is already due; only
  // an edit restarts the wait, through stale().
  connect(FView, &QsciScintilla::cursorPositionChanged, this, [this] {
    if (FCurrent) {
      markAtCaret();
    } else if (!FReread.isActive()) {
      FReread.start();
    }
  });
  FReread.start();
}

TMooVariableAids::~TMooVariableAids() { clearMarks(); }

void TMooVariableAids::editAnnounced(long, long, bool) { stale(); }

void TMooVariableAids::textLoaded() {
  // Resetting this first makes clearMarks(), called by stale(), return without touching the new
  // text.
  FMarked = -1;  // the marks went with the old text
  stale();
}

// Only the flag is dropped here: FVariables keeps the old places until current() replaces them, so
// readers must go through current() or placeAtCaret() first.
void TMooVariableAids::stale() {
  FCurrent = false;
  clearMarks();
  FReread.start();
}

// Reads at most once per edit, whether the timer, a caret move or F2 asks first; stopping the
// timer cancels the read that is no longer needed. The returned reference is to FVariables itself,
// so its contents change with the next reading.
const mooparser::MooVariables& TMooVariableAids::current() {
  if (FCurrent) return *FVariables;
  FCurrent = true;
  FReread.stop();
  const long length = FView->SendScintilla(Sci::SCI_GETLENGTH);
  // The empty result counts as current too, so an oversized text is not measured again until it
  // changes. A text of exactly LargestRead bytes is still read.
  if (length > LargestRead) {
    *FVariables = {};
    return *FVariables;
  }
  // The document's own bytes, read where they lie: the places are Scintilla's positions.
  const char* text =
      reinterpret_cast<const char*>(FView->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
  std::vector<std::string_view> lines;
  lines.reserve(size_t(FView->physicalLineCount()));
  // Splits at LF only, so a CR before it stays in the line. The text after the last LF is always a
  // line of its own, even if empty: "a\nb\n" gives "a", "b" and "", and an empty document gives
  // one empty line.
  for (long from = 0;;) {
    const std::string_view rest(text + from, size_t(length - from));
    const size_t lf = rest.find('\n');
    lines.push_back(rest.substr(0, lf));
    if (lf == std::string_view::npos) break;
    from += long(lf) + 1;
  }
  *FVariables = mooparser::findVariables(lines);
  return *FVariables;
}

int TMooVariableAids::placeAtCaret() {
  const mooparser::MooVariables& variables = current();
  if (variables.occurrences.empty()) return -1;
  const TBufferCoord caret = FEditor->caretXY();
  const mooparser::VariableOccurrence* place =
      variables.at(uint32_t(caret.Line - 1), uint32_t(caret.Char - 1));
  // The place found lies inside the occurrences vector, so the pointer difference is its index,
  // which callers use on FVariables right after this call.
  return place ? int(place - variables.occurrences.data()) : -1;
}

void TMooVariableAids::markAtCaret() {
  const int place = placeAtCaret();
  const int variable = place >= 0 ? FVariables->occurrences[size_t(place)].variable : -1;
  // Moving between two places of the same variable, or between spots that are on none, ends here
  // without repainting.
  if (variable == FMarked) return;
  clearMarks();
  FMarked = variable;
  if (variable < 0) return;
  for (const mooparser::VariableOccurrence& o : FVariables->occurrences) {
    if (o.variable != variable) continue;
    // Scintilla fills and clears whichever indicator is current, so it has to be selected before
    // each range call.
    FView->SendScintilla(Sci::SCI_SETINDICATORCURRENT,
                         long(o.write ? FWriteIndicator : FReadIndicator));
    FView->SendScintilla(Sci::SCI_INDICATORFILLRANGE, FView->lineStart(int(o.line)) + o.column,
                         long(o.length));
  }
}

void TMooVariableAids::clearMarks() {
  // Nothing is marked, so the two clears over the whole document are skipped; stale() comes here
  // on every edit.
  if (FMarked < 0) return;
  FMarked = -1;
  const long length = FView->SendScintilla(Sci::SCI_GETLENGTH);
  for (int indicator : {FWriteIndicator, FReadIndicator}) {
    FView->SendScintilla(Sci::SCI_SETINDICATORCURRENT, long(indicator));
    FView->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0L, length);
  }
}

QString TMooVariableAids::nameAtCaret() {
  const int place = placeAtCaret();
  if (place < 0) return {};
  const mooparser::VariableOccurrence& o = FVariables->occurrences[size_t(place)];
  return QString::fromLatin1(FEditor->line(int(o.line)).mid(int(o.column), int(o.length)));
}

QString TMooVariableAids::refusalAtCaret(const QString& name) {
  const int place = placeAtCaret();
  if (place < 0) return QStringLiteral("De cursor staat niet op een variabele");
  const QByteArray bytes = name.toLatin1();
  // A character outside Latin-1 does not survive the round trip, so such a name is refused here
  // instead of being written altered.
  if (QString::fromLatin1(bytes) != name)
    return QStringLiteral("'%1' is geen geldige naam voor een variabele").arg(name);
  return QString::fromStdString(mooparser::renameRefusal(
      *FVariables, FVariables->occurrences[size_t(place)].variable, bytes.toStdString()));
}

QString TMooVariableAids::renameAtCaret(const QString& name) {
  const QString refusal = refusalAtCaret(name);
  if (!refusal.isEmpty()) return refusal;
  // An empty refusal implies that the caret is on a place, so this index is not -1.
  const int place = placeAtCaret();
  // A copy, because the replacements below make the reading stale and a new reading would
  // overwrite FVariables while these places are still needed.
  const std::vector<mooparser::VariableOccurrence> all = FVariables->occurrences;
  const int variable = all[size_t(place)].variable;
  const QByteArray bytes = name.toLatin1();
  const TBufferCoord caret = FEditor->caretXY();
  // How far into the old name the caret stands, taken before the edits move it.
  const int caretOffset = caret.Char - 1 - int(all[size_t(place)].column);
  FEditor->beginUndoBlock();
  // From the last place to the first, so the places before each stay where they were.
  for (auto o = all.rbegin(); o != all.rend(); ++o) {
    if (o->variable != variable) continue;
    const int line = int(o->line) + 1;
    FEditor->setCaretXY({line, int(o->column) + 1});
    FEditor->setSelectionEnd({line, int(o->column + o->length) + 1});
    FEditor->replaceSelection(bytes);
  }
  FEditor->endUndoBlock();
  // The caret stays in its name, the places before it on its line having changed too.
  int column = int(all[size_t(place)].column);
  // Each earlier place of the variable on this line shifts the caret's name by the difference in
  // length. Renaming "ab" to "long" at columns 0 and 5, with the caret one character into the
  // second, gives column 5 + 2 = 7 and caret position 7 + 1 + 1 = 9.
  for (const mooparser::VariableOccurrence& o : all) {
    if (&o == &all[size_t(place)]) break;
    if (o.variable == variable && o.line == all[size_t(place)].line)
      column += int(bytes.size()) - int(o.length);
  }
  // If the new name is shorter than the caret's offset, the caret lands just after it.
  FEditor->setCaretXY({caret.Line, column + std::min<int>(caretOffset, int(bytes.size())) + 1});
  return {};
}

void TMooVariableAids::rename() {
  const QString old = nameAtCaret();
  if (old.isEmpty()) {
    emit notice(current().compiled
                    ? QStringLiteral("Hernoemen: de cursor staat niet op een variabele")
                    : QStringLiteral("Hernoemen: eerst moeten de fouten in de code weg"));
    return;
  }
  // The old name is tried first, so a variable for which even that is refused gets its reason
  // without a dialog opening.
  const QString refused = refusalAtCaret(old);
  if (!refused.isEmpty()) {
    emit notice(QStringLiteral("Niet hernoemd: ") + refused);
    return;
  }
  auto refusal = [this](const QString& name) { return refusalAtCaret(name); };
  QString name;
  if (FAsk) {
    name = FAsk(old, refusal);
  } else {
    TRenameVariableDialog dialog(FView->window(), old, refusal);
    if (dialog.exec() == QDialog::Accepted) name = dialog.name();
  }
  // Cancelling leaves the name empty and ends silently, as does keeping the old one. The
  // comparison is case-sensitive, so a change of case alone goes on.
  if (name.isEmpty() || name == old) return;
  // The name is checked again inside, against the text and caret as they are once the question has
  // been answered.
  const QString why = renameAtCaret(name);
  emit notice(why.isEmpty() ? QStringLiteral("'%1' hernoemd tot '%2'").arg(old, name)
                            : QStringLiteral("Niet hernoemd: ") + why);
}

bool TMooVariableAids::keyFilter(QKeyEvent* key) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() != Qt::Key_F2 || mods != Qt::NoModifier) return false;
  key->accept();
  // Other events for this key are taken as well, but only the press starts a rename.
  if (key->type() == QEvent::KeyPress) rename();
  return true;
}
