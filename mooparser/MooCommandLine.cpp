// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooCommandLine.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace mooparser::cli {

namespace fs = std::filesystem;

std::optional<std::string> readWhole(const std::string& path)
{
    if (path == "-") {
        std::cin >> std::noskipws;
        std::string text{std::istreambuf_iterator<char>(std::cin),
                         std::istreambuf_iterator<char>()};
        if (std::cin.bad())
            return std::nullopt;
        return text;
    }
    std::error_code error;
    if (fs::is_directory(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return text;
}

std::string_view lineBreakOf(std::string_view text)
{
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos || text[at] == '\n')
        return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

std::string withLineBreaks(std::string_view text, std::string_view lineBreak)
{
    if (lineBreak == "\n")
        return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += lineBreak;
        else
            out += c;
    }
    return out;
}

bool replaceFile(const std::string& path, std::string_view content)
{
    std::error_code linkError;
    // Through a link to the file it names, which keeps the link a link.
    const fs::path target = fs::is_symlink(path, linkError) ? fs::canonical(path, linkError)
                                                           : fs::path(path);
    if (linkError)
        return false;
    fs::path temporary = target;
    temporary += ".moo-format-new";
    std::error_code error;
    const fs::perms permissions = fs::status(target, error).permissions();
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, error);
            return false;
        }
    }
    if (!error)
        fs::permissions(temporary, permissions, error);
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

std::string_view version() { return TOLMAR_VERSION; }

} // namespace mooparser::cli
