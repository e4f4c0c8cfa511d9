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
    bool ended_ = false;
};

} // namespace mooparser
