// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// A long, valid verb in the server's listing style (two-space indentation),
// built from a fixed cycle of statement shapes: nested blocks, scattering,
// catch expressions, index ranges with '$', verb calls and built-ins.
inline std::vector<std::string> generatedVerb(int lineCount) {
  static const std::vector<std::vector<std::string>> kShapes = {
      {"\"Generated verb section.\";", "{who, ?what = \"thing\", @rest} = args;"},
      {"if (valid(who) && who.location == this)", "  who:tell(\"You see \", this:title(), \".\");",
       "elseif (who in this.visitors)", "  this.visitors = setremove(this.visitors, who);", "else",
       "  return E_PERM;", "endif"},
      {"for item in (this.contents)", "  if (item.name[1..$ - 1] != \"x\")",
       "    result = {@result, item:short_desc()};", "  endif", "endfor"},
      {"for i in [1..length(list)]", "  total = total + list[i] * 2 ^ -1;", "endfor"},
      {"while loop (n > 0)", "  n = n - 1;", "  if (n % 7 == 3)", "    continue loop;", "  endif",
       "  x = `this.(prop) ! E_PROPNF, E_PERM => 0';", "endwhile"},
      {"try", "  value = $string_utils:from_list(parts, \" \");", "except err (E_INVARG)",
       "  raise(err);", "except (ANY)", "  value = toliteral(parts);", "endtry"},
      {"fork tid (0)", "  notify(player, tostr(tid, \" \", #-1, 1.5e3));", "endfork"},
      {"msg = strsub(msg, \"%n\", player.name) + \" (\" + tostr(ticks_left()) + \")\";",
       "x = a ? b | -c;"},
  };
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(lineCount) + 8);
  const std::size_t wanted = lineCount > 0 ? static_cast<std::size_t>(lineCount) : 0;
  for (std::size_t shape = 0;; ++shape) {
    const std::vector<std::string>& next = kShapes[shape % kShapes.size()];
    if (lines.size() + next.size() > wanted) break;
    lines.insert(lines.end(), next.begin(), next.end());
  }
  lines.resize(wanted, "\"padding\";");  // whole shapes only, so every block is closed
  return lines;
}
