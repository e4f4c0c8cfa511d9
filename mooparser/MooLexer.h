// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MooToken.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace mooparser {

class MooDiagnostics;

// Cuts verb code into tokens on demand, one pass over the bytes. The lines
// are read as one text in which every line ends with a newline; only /* */
// comments carry state from one line to the next. Lexical faults (malformed
// numbers, missing quotes, an unterminated comment) are reported as they are
// met and the token is still delivered, so that parsing goes on.
//
// Inside a comment the server's lexer lets a star take the character after
// it along, so "*/" closes a comment only when its star is not taken by a
// star before it: "**/" does not close one, "***/" does. Such a "*/" that
// closes nothing is remembered, to explain the comment that swallows code or
// never ends.
class MooLexer {
public:
    MooLexer(std::span<const std::string_view> lines, int32_t firstLineNumber,
             MooDiagnostics& diagnostics);

    Token next();
    std::string_view text(const Token& token) const;

private:
    Token make(Tok kind, uint32_t begin, uint32_t end);
    void lexNumber(Token& token);
    void lexString(Token& token);
    void lexObject(Token& token);
    void checkIntegerRange(const Token& token);
    void endComment();
    void reportEndOfText();
    void lineNumberOf(uint32_t lineIndex, int32_t& out) const;

    std::span<const std::string_view> lines_;
    int32_t firstLineNumber_;
    MooDiagnostics& diagnostics_;
    uint32_t line_ = 0;
    uint32_t column_ = 0;
    uint64_t tokenIndex_ = 0;
    int64_t lastTokenLine_ = -1;
    bool inComment_ = false;
    uint32_t commentLine_ = 0;
    uint32_t commentColumn_ = 0;
    // The first "*/" inside the open comment that did not close it: its line
    // index and the column and length of its stars and slash; length 0: none.
    uint32_t falseCloseLine_ = 0;
    uint32_t falseCloseColumn_ = 0;
    uint32_t falseCloseLength_ = 0;
    // The kinds of the last three tokens, to tell a minus that negates a number.
    Tok lastKind_ = Tok::Eof;
    Tok kindBeforeLast_ = Tok::Eof;
    Tok kindTwoBack_ = Tok::Eof;
    bool ended_ = false;
};

} // namespace mooparser
