// SPDX-License-Identifier: GPL-3.0-or-later
// Statements and blocks: the body of the program or of a block, each statement word
// (if, for, while, fork, try, return, break, continue) and the expression statement, with
// the compiler's checks on loop names and except arms.

#include "MooParser.h"

#include "MooLexer.h"
#include "MooParserInternal.h"

namespace mooparser {

namespace {

constexpr int kMaxExceptArms = 255;

bool isCloser(Tok t) {
  return t == Tok::EndIf || t == Tok::EndFor || t == Tok::EndWhile || t == Tok::EndFork ||
         t == Tok::EndTry;
}

// The block opener that a continuing or closing word belongs to.
const char* openerTaking(Tok t) {
  switch (t) {
    case Tok::Else:
    case Tok::ElseIf:
    case Tok::EndIf: return "if";
    case Tok::EndFor: return "for";
    case Tok::EndWhile: return "while";
    case Tok::EndFork: return "fork";
    default: return "try";
  }
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Parses statements up to the word that continues or closes the block and
// returns that word without taking it. Returns Eof when the text ends, when a
// word that belongs to an enclosing block closes this one implicitly, or when
// a wrong closer was taken in place of this block's own.
Tok MooParser::parseBody(Block kind, const Token& opener) {
  pushSymbol();  // the body's list of statements, empty so far
  const int32_t body = FHeight;
  FFrames.push_back(Frame{kind, opener.line, opener.column});
  struct Pop {
    std::vector<Frame>& frames;
    ~Pop() { frames.pop_back(); }
  } pop{FFrames};

  int32_t first = -1, last = -1;
  struct Done {
    int32_t& out;
    int32_t& first;
    ~Done() { out = first; }
  } done{FBodyFirst, first};
  for (;; reducedTo(body)) {
    const Token& word = peek();
    const Tok t = word.kind;
    if (startsStatement(t)) {
      const int32_t node = statement();
      if (kind == Block::Program && FStatementSink != nullptr && FTree != nullptr)
        handOver(node);
      else
        append(first, last, node);
      continue;
    }
    if (blockTakes(kind, t)) return t;
    if (t == Tok::Eof) {
      if (kind != Block::Program) reportCloserExpected(kind, opener.line, word);
      return Tok::Eof;
    }
    if (isClauseWord(t) && kind != Block::Program) {
      if (belongsOutside(word, opener.column)) {
        reportCloserExpected(kind, opener.line, word);
        return Tok::Eof;
      }
      if (isCloser(t)) {
        reportCloserExpected(kind, opener.line, word);
        advance();
        return Tok::Eof;
      }
    }
    const uint64_t start = word.index;
    if (isClauseWord(t))
      reportSyntax(word, quoted(word) + " zonder bijbehorende '" + openerTaking(t) + "'");
    if (t == Tok::Else || t == Tok::ElseIf) {
      // Most likely the line with the if was lost; read on as its arm.
      const Token opener = word;
      finishIf(opener, t);
      continue;
    }
    if (t == Tok::Except || t == Tok::Finally) {
      const Token opener = word;
      finishTry(opener, t);
      continue;
    }
    if (isClauseWord(t))
      ;  // reported above
    else if (t == Tok::Any)
      reportSyntax(word, kAnyMisplaced);
    else
      reportSyntax(word, "opdracht verwacht, maar " + found(word));
    recover(start);
  }
}

int32_t MooParser::statement() {
  const int32_t base = FHeight;
  const uint64_t start = peek().index;
  int32_t node = -1;
  bool echoes = false;
  try {
    switch (peek().kind) {
      case Tok::Semicolon: advance(); break;
      case Tok::If: node = parseIf(); break;
      case Tok::For: node = parseFor(); break;
      case Tok::While: node = parseWhile(); break;
      case Tok::Fork: node = parseFork(); break;
      case Tok::Try: node = parseTry(); break;
      case Tok::Return: {
        const Token keyword = advance();
        int32_t value = -1;
        if (!accept(Tok::Semicolon)) {
          value = parseExpr().node;
          expectSemicolon();
        }
        node = addNode(SyntaxKind::Return, keyword, value);
        break;
      }
      case Tok::Break:
      case Tok::Continue: node = parseLoopExit(); break;
      default: {
        const Token first = peek();
        const Expr e = parseExpr();
        if (!at(Tok::Semicolon) && peek().lineStart && FTypoCall.index == first.index &&
            FTypoCall.close + 1 == peek().index) {
          // "frk (0)", "eseif (x)": a misspelled word with a head, already
          // reported as an unknown function. Go on as that word.
          takeMisspelledHead(first, FTypoKeyword);
          break;
        }
        if (!at(Tok::Semicolon) && e.kind == ExprKind::Variable && first.lineStart &&
            peek().lineStart && peek().index == first.index + 1) {
          // A lone word on its own line: most likely a misspelled "else",
          // "endif" and the like. Read it as that word, so that the
          // block structure stays intact.
          const Tok keyword = likelyKeyword(FLexer.text(first), false);
          if (keyword != Tok::Eof) {
            reportSyntax(peek(), "';' verwacht, maar " + found(peek()) + " (" + quoted(first) +
                                     " op regel " + std::to_string(first.line) +
                                     " is geen sleutelwoord; bedoelt u '" + spelling(keyword) +
                                     "'?)");
            Token replacement = first;
            replacement.kind = keyword;
            pushBack(replacement);
            // What the word closes or continues is the same fault: the
            // server stopped after the word, and so does the message.
            echoes = true;
            break;
          }
        }
        expectSemicolon();
        node = addNode(SyntaxKind::ExprStmt, first, e.node);
        break;
      }
    }
    FQuiet = echoes;
  } catch (const SyntaxError&) {
    recover(start);
  }
  reducedTo(base);
  return node;
}

int32_t MooParser::parseParenthesizedCondition() {
  expect(Tok::LParen);
  const int32_t condition = parseExpr().node;
  expect(Tok::RParen);
  return condition;
}

int32_t MooParser::parseIf() {
  const int32_t base = FHeight;
  const Token keyword = advance();
  int32_t condition = -1;
  try {
    condition = parseParenthesizedCondition();
  } catch (const SyntaxError&) {
    recoverHeader(keyword.line);
  }
  reducedTo(base + 4);  // if ( condition )
  const int32_t arm = addNode(SyntaxKind::IfArm, keyword, condition);
  const int32_t node = addNode(SyntaxKind::If, keyword, arm);
  const Tok end = parseBody(Block::If, keyword);
  if (arm >= 0) nodeAt(arm).b = FBodyFirst;
  finishIf(keyword, end, node, arm);
  return node;
}

// The elseif and else arms and the endif of an if whose first body ended at
// END. Also takes an else or elseif that has lost its if.
void MooParser::finishIf(const Token& keyword, Tok end, int32_t ifNode, int32_t arm) {
  bool sawElse = false;
  int32_t first = arm;
  pushSymbol();  // the elseif arms, none so far
  const int32_t elseifs = FHeight;
  for (;;) {
    reducedTo(sawElse ? elseifs + 1 : elseifs);
    if (end == Tok::ElseIf) {
      if (sawElse && misplacedAfterElse(keyword)) return;
      const Token word = advance();
      int32_t condition = -1;
      if (!word.headDone) {
        try {
          condition = parseParenthesizedCondition();
        } catch (const SyntaxError&) {
          recoverHeader(word.line);
        }
      }
      reducedTo(elseifs + 4);  // elseif ( condition )
      const int32_t next = addNode(SyntaxKind::ElseIfArm, word, condition);
      append(first, arm, next);
      end = parseBody(Block::If, keyword);
      if (next >= 0) nodeAt(next).b = FBodyFirst;
    } else if (end == Tok::Else) {
      if (sawElse && misplacedAfterElse(keyword)) return;
      const Token word = advance();
      sawElse = true;
      const int32_t next = addNode(SyntaxKind::ElseArm, word);
      append(first, arm, next);
      end = parseBody(Block::If, keyword);
      if (next >= 0) nodeAt(next).b = FBodyFirst;
    } else {
      if (!sawElse) pushSymbol();  // no else part
      if (end == Tok::EndIf) setEnd(ifNode, advance());
      return;
    }
  }
}

int32_t MooParser::parseFor() {
  const int32_t base = FHeight;
  const Token keyword = advance();
  std::string_view name;
  Token variable;
  int32_t from = -1, to = -1;
  bool range = false;
  try {
    if (!at(Tok::Ident)) failExpected("naam van de lusvariabele verwacht na 'for'");
    variable = advance();
    name = FLexer.text(variable);
    expect(Tok::In);
    if (accept(Tok::LParen)) {
      from = parseExpr().node;
      expect(Tok::RParen);
    } else if (accept(Tok::LBracket)) {
      range = true;
      from = parseExpr().node;
      expect(Tok::DotDot);
      to = parseExpr().node;
      expect(Tok::RBracket);
    } else {
      failExpected("'(' of '[' verwacht na 'in'");
    }
  } catch (const SyntaxError&) {
    recoverHeader(keyword.line);
  }
  reducedTo(base + (range ? 8 : 6));  // for x in ( list ) or for x in [ from .. to ]
  pushSymbol();                       // the server's marker for the loop's name
  FLoops.push_back(Loop{name, false});
  const Tok end = parseBody(Block::For, keyword);
  FLoops.pop_back();
  const int32_t node = addNode(range ? SyntaxKind::ForRange : SyntaxKind::ForList, keyword, from,
                               to, FBodyFirst, &variable);
  if (end == Tok::EndFor) setEnd(node, advance());
  return node;
}

int32_t MooParser::parseWhile() {
  const int32_t base = FHeight;
  const Token keyword = advance();
  std::string_view name;
  Token label;
  int32_t condition = -1;
  try {
    if (at(Tok::Ident)) {
      label = advance();
      name = FLexer.text(label);
    }
    condition = parseParenthesizedCondition();
  } catch (const SyntaxError&) {
    recoverHeader(keyword.line);
  }
  reducedTo(base + (name.empty() ? 4 : 5));  // while [name] ( condition )
  pushSymbol();                              // the server's marker for the loop's name
  FLoops.push_back(Loop{name, false});
  const Tok end = parseBody(Block::While, keyword);
  FLoops.pop_back();
  const int32_t node = addNode(SyntaxKind::While, keyword, condition, FBodyFirst, -1, &label);
  if (end == Tok::EndWhile) setEnd(node, advance());
  return node;
}

int32_t MooParser::parseFork() {
  const int32_t base = FHeight;
  const Token keyword = advance();
  Token task;
  int32_t delay = -1;
  try {
    if (at(Tok::Ident)) task = advance();  // receives the task id; not a loop name
    delay = parseParenthesizedCondition();
  } catch (const SyntaxError&) {
    recoverHeader(keyword.line);
  }
  reducedTo(base + (task.kind == Tok::Ident ? 5 : 4));  // fork [task] ( delay )
  pushSymbol();                                         // the server's marker for its scope
  // break and continue cannot reach loops outside the fork body.
  FLoops.push_back(Loop{{}, true});
  const Tok end = parseBody(Block::Fork, keyword);
  FLoops.pop_back();
  const int32_t node = addNode(SyntaxKind::Fork, keyword, delay, FBodyFirst, -1, &task);
  if (end == Tok::EndFork) setEnd(node, advance());
  return node;
}

int32_t MooParser::parseTry() {
  const Token keyword = advance();
  const Tok end = parseBody(Block::Try, keyword);
  const int32_t node = addNode(SyntaxKind::Try, keyword, FBodyFirst);
  if (end == Tok::EndTry) {
    reportSyntax(peek(), "'except' of 'finally' verwacht, maar 'endtry' gevonden");
    advance();
    return node;
  }
  finishTry(keyword, end, node);
  return node;
}

// The except arms or the finally part and the endtry of a try whose body
// ended at END. Also takes an except or finally that has lost its try.
void MooParser::finishTry(const Token& keyword, Tok end, int32_t tryNode) {
  // The server's stack holds try and its body below the arms, then the arms so far.
  const int32_t excepts = FHeight + 1;
  int32_t first = -1, last = -1;
  int arms = 0;
  bool sawFinally = false;
  bool caughtAny = false;
  bool reportedArms = false;
  for (;;) {
    if (end == Tok::Except) {
      reducedTo(arms == 0 ? excepts - 1 : excepts);
      const Token word = advance();
      if (arms > 0) pushSymbol();  // the server's marker where it checks the arms so far
      if (sawFinally)
        reportSyntax(word,
                     "'endtry' verwacht, maar 'except' gevonden: 'except' en "
                     "'finally' gaan niet samen in een 'try'");
      if (caughtAny && !reportedArms) {
        reportedArms = true;
        report(word.line, "onbereikbare 'except': een eerdere 'except' vangt al ANY", &word);
      }
      if (++arms > kMaxExceptArms && !reportedArms) {
        reportedArms = true;
        // The server takes a 256th arm, but then cannot list the verb.
        report(word.line,
               "te veel 'except'-takken in een 'try' (hoogstens 255: een 256e neemt "
               "de server aan, maar dan kan hij het werkwoord niet meer tonen)",
               &word);
      }
      Token variable;
      int32_t codes = -1;
      if (!word.headDone) {
        try {
          if (at(Tok::Ident))
            variable = advance();
          else
            pushSymbol();  // no variable
          expect(Tok::LParen);
          if (parseCodes(codes)) caughtAny = true;
          expect(Tok::RParen);
        } catch (const SyntaxError&) {
          recoverHeader(word.line);
        }
      }
      reducedTo(excepts + (arms == 1 ? 4 : 6));  // [marker] name ( codes )
      const int32_t arm = addNode(SyntaxKind::ExceptArm, word, codes, -1, -1, &variable);
      append(first, last, arm);
      end = parseBody(Block::Try, keyword);
      if (arm >= 0) nodeAt(arm).b = FBodyFirst;
      reducedTo(excepts);
    } else if (end == Tok::Finally) {
      reducedTo(excepts - 1);
      const Token word = advance();
      if (sawFinally || arms > 0)
        reportSyntax(word, "'endtry' verwacht, maar 'finally' gevonden: " +
                               std::string(sawFinally ? "een 'try' heeft hoogstens een "
                                                        "'finally'"
                                                      : "'except' en 'finally' gaan "
                                                        "niet samen in een 'try'"));
      sawFinally = true;
      const int32_t arm = addNode(SyntaxKind::FinallyArm, word);
      append(first, last, arm);
      end = parseBody(Block::Try, keyword);
      if (arm >= 0) nodeAt(arm).b = FBodyFirst;
    } else {
      if (tryNode >= 0) nodeAt(tryNode).b = first;
      if (end == Tok::EndTry) setEnd(tryNode, advance());
      return;
    }
  }
}

int32_t MooParser::parseLoopExit() {
  const Token keyword = advance();
  const char* word = keyword.kind == Tok::Break ? "break" : "continue";
  std::string_view name;
  Token label;
  if (at(Tok::Ident)) {
    label = advance();
    name = FLexer.text(label);
  }
  expectSemicolon();
  // The server judges the loop name once the ';' is read.
  const int32_t line = FPreviousLine;
  const int32_t node =
      addNode(keyword.kind == Tok::Break ? SyntaxKind::Break : SyntaxKind::Continue, keyword, -1,
              -1, -1, &label);

  bool crossedFork = false;
  for (auto it = FLoops.rbegin(); it != FLoops.rend(); ++it) {
    if (it->barrier) {
      crossedFork = true;
      break;
    }
    if (name.empty() || equalsIgnoringCase(it->name, name)) return node;
  }
  const std::string forkNote = crossedFork ? " (een 'fork'-blok sluit de lussen erbuiten af)" : "";
  if (name.empty())
    report(line, std::string("'") + word + "' staat niet binnen een lus" + forkNote);
  else
    report(line, std::string("'") + word + " " + std::string(name) +
                     "': er is geen omsluitende lus met de naam '" + std::string(name) + "'" +
                     forkNote);
  return node;
}

}  // namespace mooparser
