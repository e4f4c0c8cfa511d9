// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooCommentFinder.h"

#include "MooDiagnostics.h"
#include "MooLexer.h"
#include "MooLexical.h"

#include <algorithm>

namespace mooparser {

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Splits the text between two tokens (from line/column up to endLine/endColumn)
// into its comments.
class Gap {
public:
    Gap(std::span<const std::string_view> lines, std::vector<MooComment>& out)
        : lines_(lines), out_(out)
    {
    }

    void split(uint32_t line, uint32_t column, uint32_t endLine, uint32_t endColumn)
    {
        line_ = line;
        column_ = column;
        endLine_ = endLine;
        endColumn_ = endColumn;
        for (;;) {
            while (!atEnd() && (column_ >= lines_[line_].size() || isSpace(current())))
                step();
            if (atEnd() || static_cast<unsigned char>(current()) == lexical::kEndOfText)
                return; // the server reads nothing after a 0xFF
            MooComment comment{line_, column_, 0, 0};
            lexical::CommentEnd body = lexical::scanComment(lines_[line_], column_ + 2);
            while (body.stop == lexical::Stop::LineEnd && line_ < endLine_)
                body = lexical::scanComment(lines_[++line_], 0);
            if (body.stop == lexical::Stop::LineEnd) {
                // Never closed: the comment runs to the end of the text, blanks aside.
                backToLastText();
            } else {
                column_ = body.end;
            }
            comment.endLine = line_;
            comment.endColumn = column_;
            out_.push_back(comment);
            if (body.stop == lexical::Stop::EndOfText)
                return;
        }
    }

private:
    bool atEnd() const
    {
        return line_ > endLine_ || (line_ == endLine_ && column_ >= endColumn_);
    }
    char current() const { return lines_[line_][column_]; }
    void step()
    {
        if (column_ < lines_[line_].size()) {
            ++column_;
        } else {
            ++line_;
            column_ = 0;
        }
    }
    // Moves back from the end of the gap to just after its last non-blank.
    void backToLastText()
    {
        line_ = endLine_;
        column_ = std::min<uint32_t>(endColumn_, static_cast<uint32_t>(lines_[line_].size()));
        for (;;) {
            const std::string_view s = lines_[line_];
            while (column_ > 0 && isSpace(s[column_ - 1]))
                --column_;
            if (column_ > 0 || line_ == 0)
                return;
            --line_;
            column_ = static_cast<uint32_t>(lines_[line_].size());
        }
    }

    std::span<const std::string_view> lines_;
    std::vector<MooComment>& out_;
    uint32_t line_ = 0, column_ = 0, endLine_ = 0, endColumn_ = 0;
};

} // namespace

std::vector<MooComment> MooCommentFinder::find(std::span<const std::string_view> lines)
{
    std::vector<MooComment> comments;
    if (lines.empty())
        return comments;
    MooDiagnostics diagnostics;
    MooLexer lexer(lines, 1, diagnostics);
    Gap gap(lines, comments);
    uint32_t line = 0, column = 0;
    for (;;) {
        const Token t = lexer.next();
        if (t.kind == Tok::Eof) {
            const uint32_t last = static_cast<uint32_t>(lines.size() - 1);
            gap.split(line, column, last, static_cast<uint32_t>(lines[last].size()));
            return comments;
        }
        gap.split(line, column, t.lineIndex, t.column);
        line = t.lineIndex;
        column = t.column + t.length;
    }
}

} // namespace mooparser
