// SPDX-License-Identifier: GPL-3.0-or-later
// The wording the parser's messages share and the rule that keeps one fault to one
// message: how a token is spelled, quoted and named ("... gevonden"), reports that stop
// the parse once the message list is full, and the errors raised where the code cannot
// go on. Texts that belong to one construct stay beside the code that reads it.

#include "MooParser.h"

#include "MooBuiltins.h"
#include "MooDiagnostics.h"
#include "MooLexer.h"
#include "MooParserInternal.h"

namespace mooparser {

namespace {

// Counted in bytes: a text of 40 bytes is quoted whole, one of 41 is cut to its first 40 and gets
// "...".
constexpr std::size_t kMaxQuotedLength = 40;

}  // namespace

const char* spelling(Tok t) {
  switch (t) {
    case Tok::If: return "if";
    case Tok::Else: return "else";
    case Tok::ElseIf: return "elseif";
    case Tok::EndIf: return "endif";
    case Tok::For: return "for";
    case Tok::In: return "in";
    case Tok::EndFor: return "endfor";
    case Tok::Fork: return "fork";
    case Tok::EndFork: return "endfork";
    case Tok::Return: return "return";
    case Tok::While: return "while";
    case Tok::EndWhile: return "endwhile";
    case Tok::Try: return "try";
    case Tok::Except: return "except";
    case Tok::Finally: return "finally";
    case Tok::EndTry: return "endtry";
    case Tok::Any: return "ANY";
    case Tok::Break: return "break";
    case Tok::Continue: return "continue";
    case Tok::EqEq: return "==";
    case Tok::NotEq: return "!=";
    case Tok::LessEq: return "<=";
    case Tok::GreaterEq: return ">=";
    case Tok::AndAnd: return "&&";
    case Tok::OrOr: return "||";
    case Tok::DotDot: return "..";
    case Tok::Arrow: return "=>";
    case Tok::Assign: return "=";
    case Tok::Less: return "<";
    case Tok::Greater: return ">";
    case Tok::Bang: return "!";
    case Tok::Plus: return "+";
    case Tok::Minus: return "-";
    case Tok::Star: return "*";
    case Tok::Slash: return "/";
    case Tok::Percent: return "%";
    case Tok::Caret: return "^";
    case Tok::Question: return "?";
    case Tok::Pipe: return "|";
    case Tok::Dot: return ".";
    case Tok::Colon: return ":";
    case Tok::LBracket: return "[";
    case Tok::RBracket: return "]";
    case Tok::LParen: return "(";
    case Tok::RParen: return ")";
    case Tok::LBrace: return "{";
    case Tok::RBrace: return "}";
    case Tok::Comma: return ",";
    case Tok::Semicolon: return ";";
    case Tok::At: return "@";
    case Tok::Dollar: return "$";
    case Tok::Backquote: return "`";
    case Tok::Quote: return "'";
    default: return "?";
  }
}

std::string MooParser::quoted(const Token& token) const {
  std::string_view text;
  switch (token.kind) {
    case Tok::Int:
    case Tok::Float:
    case Tok::Str:
    case Tok::Obj:
    case Tok::ErrorLit:
    case Tok::Ident:
    case Tok::Invalid: text = FLexer.text(token); break;
    default: text = spelling(token.kind); break;
  }
  std::string out(1, '\'');
  out.append(text.substr(0, kMaxQuotedLength));
  if (text.size() > kMaxQuotedLength) out.append("...");
  out.push_back('\'');
  return out;
}

std::string MooParser::found(const Token& token) const {
  switch (token.kind) {
    case Tok::Eof: return "einde van de code bereikt";
    case Tok::Str: return "tekenreeks " + quoted(token) + " gevonden";
    case Tok::Invalid: return "ongeldig teken " + quoted(token) + " gevonden";
    default:
      if (isReservedWord(token.kind)) return "sleutelwoord " + quoted(token) + " gevonden";
      return quoted(token) + " gevonden";
  }
}

void MooParser::report(int32_t line, std::string text, const Token* at) {
  if (at != nullptr && at->kind != Tok::Eof && at->line == line && at->length > 0)
    FDiagnostics.add(line, std::move(text), at->column + 1, at->length);
  else
    FDiagnostics.add(line, std::move(text));
  if (enough()) throw StopParsing{};
}

void MooParser::reportSyntax(const Token& at, std::string text) {
  // One message per token; none while an earlier error still echoes, nor
  // right after a token the lexer already complained about.
  if (FHaveReported && FLastReportedIndex == at.index) return;
  FHaveReported = true;
  FLastReportedIndex = at.index;
  const bool echo = FQuiet || at.lexFault || (FPreviousFault && at.index > 0);
  FQuiet = true;
  if (echo) return;
  if (at.kind == Tok::Invalid) {
    std::string_view t = FLexer.text(at);
    text = "ongeldig teken " + quoted(at) +
           (t == "&" ? " (bedoelt u '&&'?)"
            : static_cast<unsigned char>(t[0]) >= 0x80
                ? " buiten een tekenreeks (de server laat de code vanaf dit "
                  "teken zonder melding weg)"
                : "");
  }
  report(at.line, std::move(text), &at);
}

void MooParser::syntaxError(std::string text) {
  reportSyntax(peek(), std::move(text));
  throw SyntaxError{};
}

void MooParser::nameExpected(const char* after) {
  if (isReservedWord(peek().kind) || at(Tok::ErrorLit))
    syntaxError(std::string("naam verwacht na '") + after + "', maar " + found(peek()) +
                " (een sleutelwoord kan alleen als (\"naam\") worden gebruikt)");
  failExpected(std::string("naam of '(' verwacht na '") + after + "'");
}

void MooParser::reportUnknownFunction(const Token& name) {
  const std::string_view text = FLexer.text(name);
  std::string message = "onbekende ingebouwde functie " + quoted(name);
  const Tok keyword = likelyKeyword(text, true);
  const std::string_view builtin = nearestBuiltin(text);
  if (keyword != Tok::Eof) {
    message += std::string(" (bedoelt u '") + spelling(keyword) + "'?)";
    FTypoCall = TypoCall{name.index, peek().index - 1};
    FTypoKeyword = keyword;
  } else if (!builtin.empty())
    message += " (bedoelde je '" + std::string(builtin) + "'?)";
  report(FPreviousLine, std::move(message), &name);
}

// The server gives up on the whole program here, and so do we; after a syntax
// error it has stopped long before, so there is nothing to say.
void MooParser::tooDeep(int32_t line) {
  if (!FHaveReported)
    report(line, "te diep genest voor de server: zijn parser houdt hoogstens " +
                     std::to_string(kMaxStackSymbols) +
                     " open haakjes, operatoren en blokdelen tegelijk bij");
  throw StopParsing{};
}

// Error paths live out of line, so that the recursive parse functions keep
// small stack frames.
void MooParser::failExpected(std::string_view expected) {
  syntaxError(std::string(expected) + ", maar " + found(peek()));
}

void MooParser::failExpected(Tok kind) { failExpected(quoted(Token{kind}) + " verwacht"); }

void MooParser::reportCloserExpected(Block kind, int32_t openerLine, const Token& word) {
  reportSyntax(word, "'" + std::string(spelling(closerOf(kind))) + "' verwacht voor de '" +
                         openerOf(kind) + "' van regel " + std::to_string(openerLine) + ", maar " +
                         found(word));
}

}  // namespace mooparser
