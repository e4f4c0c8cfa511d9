// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooBuiltins.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace mooparser {

namespace {

// The arguments of this MOO's own functions are not in the LambdaMOO manual: they take
// any number, and the tip says so.
constexpr BuiltinFunction own(std::string_view name, std::string_view description) {
  // No minimum, no maximum and no type letters, so checkCall can never report a call of such a
  // function. The "..." is what makes the 0 and -1 agree with countsMatch.
  return {name, "...", 0, -1, "", description};
}

// Sorted by name, lower case. Names, argument lists and counts follow the LambdaMOO 1.8.3
// server's function registrations and the LambdaMOO programmer's manual.
constexpr std::array<BuiltinFunction, 141> kBuiltins = {{
    {"abs", "x", 1, 1, "n", "Absolute waarde van een getal."},
    {"acos", "x", 1, 1, "f", "Arccosinus van een float, in radialen."},
    {"add_property", "object, prop-name, value, info", 4, 4, "osal",
     "Voegt een eigenschap toe; info is {eigenaar, rechten [, nieuwe-naam]}."},
    {"add_verb", "object, info, args", 3, 3, "oll",
     "Voegt een verb toe; info is {eigenaar, rechten, namen}, args {dobj, prep, iobj}."},
    own("ansi_cutoff", "Functie van deze MOO: kapt tekst met ANSI-codes af."),
    own("ansi_delete", "Functie van deze MOO: haalt ANSI-codes uit tekst."),
    own("ansi_escape", "Functie van deze MOO: zet ANSI-codes om in hun escape-vorm."),
    {"asin", "x", 1, 1, "f", "Arcsinus van een float, in radialen."},
    {"atan", "y [, x]", 1, 2, "ff", "Arctangens van y, of van y/x met het kwadrant erbij."},
    {"binary_hash", "bin-string", 1, 1, "s",
     "MD5-hash van een binaire string, als hexadecimale tekst."},
    {"boot_player", "player", 1, 1, "o", "Verbreekt de verbinding van een speler."},
    {"buffered_output_length", "[connection]", 0, 1, "o",
     "Aantal bytes dat nog naar een verbinding moet, of de maximale buffer."},
    {"call_function", "func-name [, arg, ...]", 1, -1, "s",
     "Roept de ingebouwde functie met die naam aan met de overige argumenten."},
    {"caller_perms", "", 0, 0, "", "Het object met wiens rechten de aanroeper draaide."},
    {"callers", "[include-line-numbers]", 0, 1, "a",
     "Lijst van de verbs die de huidige verb (in)direct aanriepen."},
    {"ceil", "x", 1, 1, "f", "Kleinste gehele waarde die niet kleiner is dan x, als float."},
    {"children", "object", 1, 1, "o", "Lijst van de directe kinderen van een object."},
    {"chparent", "object, new-parent", 2, 2, "oo", "Geeft een object een nieuwe ouder."},
    {"clear_property", "object, prop-name", 2, 2, "os",
     "Maakt een eigenschap 'clear': ze erft weer de waarde van de ouder."},
    {"connected_players", "[include-all]", 0, 1, "a", "Lijst van de verbonden spelers."},
    {"connected_seconds", "player", 1, 1, "o", "Aantal seconden dat een speler verbonden is."},
    {"connection_name", "player", 1, 1, "o", "Netwerknaam van de verbinding van een speler."},
    {"connection_option", "conn, name", 2, 2, "os", "Waarde van een optie van een verbinding."},
    {"connection_options", "conn", 1, 1, "o",
     "Lijst van {naam, waarde} van alle opties van een verbinding."},
    {"cos", "x", 1, 1, "f", "Cosinus van een hoek in radialen."},
    {"cosh", "x", 1, 1, "f", "Cosinus hyperbolicus."},
    {"create", "parent [, owner]", 1, 2, "oo", "Maakt een nieuw object met de gegeven ouder."},
    {"crypt", "text [, salt]", 1, 2, "ss", "Versleutelt tekst met de crypt() van het systeem."},
    {"ctime", "[time]", 0, 1, "i", "Tijdstip (standaard nu) als leesbare tekst."},
    {"db_disk_size", "", 0, 0, "", "Grootte in bytes van de laatst weggeschreven database."},
    {"decode_binary", "bin-string [, fully]", 1, 2, "sa",
     "Zet een binaire string om in een lijst van tekst en getallen."},
    {"delete_property", "object, prop-name", 2, 2, "os",
     "Verwijdert een eigenschap van een object."},
    {"delete_verb", "object, verb-desc", 2, 2, "oa", "Verwijdert een verb van een object."},
    {"disassemble", "object, verb-desc", 2, 2, "oa",
     "De gecompileerde code van een verb als tekstregels."},
    {"dump_database", "", 0, 0, "", "Laat de server de database zo snel mogelijk wegschrijven."},
    {"encode_binary", "[arg, ...]", 0, -1, "", "Zet tekst en getallen om in een binaire string."},
    {"equal", "value1, value2", 2, 2, "aa", "Of twee waarden gelijk zijn, hoofdletters meegeteld."},
    own("escape_ansi", "Functie van deze MOO: maakt ANSI-codes in tekst onschadelijk."),
    {"eval", "string", 1, 1, "s",
     "Compileert en draait MOO-code; geeft {gelukt, waarde of fouten}."},
    {"exp", "x", 1, 1, "f", "e tot de macht x."},
    {"floatstr", "x, precision [, scientific]", 2, 3, "fia",
     "Een float als tekst met het gegeven aantal decimalen."},
    {"floor", "x", 1, 1, "f", "Grootste gehele waarde die niet groter is dan x, als float."},
    {"flush_input", "conn [, show-messages]", 1, 2, "oa",
     "Gooit de nog niet gelezen invoer van een verbinding weg."},
    {"force_input", "conn, line [, at-front]", 2, 3, "osa",
     "Zet een regel in de invoer van een verbinding alsof hij getypt werd."},
    {"function_info", "[name]", 0, 1, "s",
     "{naam, min, max, typen} van een ingebouwde functie, of van alle."},
    own("groupwise_equiv", "Functie van deze MOO: vergelijkt groepen."),
    {"idle_seconds", "player", 1, 1, "o", "Aantal seconden sinds een speler iets typte."},
    {"index", "str1, str2 [, case-matters]", 2, 3, "ssa",
     "Positie van de eerste str2 in str1, of 0."},
    {"is_clear_property", "object, prop-name", 2, 2, "os",
     "Of een eigenschap 'clear' is en de waarde van de ouder erft."},
    own("is_group", "Functie van deze MOO: of een object een groep is."),
    own("is_groupmember", "Functie van deze MOO: of een object lid van een groep is."),
    {"is_member", "value, list", 2, 2, "al",
     "Positie van value in list, hoofdletters meegeteld, of 0."},
    {"is_player", "object", 1, 1, "o", "Of een object een speler is."},
    own("isa", "Functie van deze MOO: of een object van een ander afstamt."),
    {"kill_task", "task-id", 1, 1, "i", "Stopt een wachtende of gepauzeerde taak."},
    {"length", "list-or-string", 1, 1, "c",
     "Aantal elementen van een lijst of tekens van een string."},
    {"listappend", "list, value [, index]", 2, 3, "lai",
     "Nieuwe lijst met value achteraan, of na positie index."},
    {"listdelete", "list, index", 2, 2, "li", "Nieuwe lijst zonder het element op positie index."},
    {"listen", "object, point [, print-messages]", 2, 3, "oaa",
     "Laat de server op een poort naar nieuwe verbindingen luisteren."},
    {"listeners", "", 0, 0, "", "Lijst van de punten waarop de server luistert."},
    {"listinsert", "list, value [, index]", 2, 3, "lai",
     "Nieuwe lijst met value vooraan, of voor positie index."},
    {"listset", "list, value, index", 3, 3, "lai",
     "Nieuwe lijst met value op positie index in plaats van het oude element."},
    {"load_server_options", "", 0, 0, "", "Leest de opties in $server_options opnieuw in."},
    {"log", "x", 1, 1, "f", "Natuurlijke logaritme."},
    {"log10", "x", 1, 1, "f", "Logaritme met grondtal 10."},
    {"log_cache_stats", "", 0, 0, "", "Schrijft statistieken van de verb-cache naar het log."},
    {"match", "subject, pattern [, case-matters]", 2, 3, "ssa",
     "Zoekt het eerste stuk van subject dat bij het patroon past."},
    {"max", "x, ...", 1, -1, "n", "Het grootste van de getallen."},
    {"max_object", "", 0, 0, "", "Het hoogste objectnummer dat ooit is uitgedeeld."},
    {"memory_usage", "", 0, 0, "", "Geheugengebruik van de server per blokgrootte."},
    {"min", "x, ...", 1, -1, "n", "Het kleinste van de getallen."},
    {"move", "what, where", 2, 2, "oo", "Verplaatst een object naar een andere plaats."},
    {"notify", "conn, string [, no-flush]", 2, 3, "osa",
     "Stuurt een regel tekst naar de verbinding van een speler."},
    own("notify_ansi", "Functie van deze MOO: stuurt tekst met ANSI-codes naar een verbinding."),
    {"object_bytes", "object", 1, 1, "o", "Aantal bytes geheugen dat een object gebruikt."},
    {"open_network_connection", "[value, ...]", 0, -1, "",
     "Opent een uitgaande netwerkverbinding (alleen voor wizards)."},
    {"output_delimiters", "player", 1, 1, "o",
     "{voorvoegsel, achtervoegsel} rond de uitvoer van PREFIX en SUFFIX."},
    {"parent", "object", 1, 1, "o", "De ouder van een object."},
    own("parse_ansi", "Functie van deze MOO: zet ANSI-aanduidingen in tekst om in codes."),
    {"pass", "[arg, ...]", 0, -1, "", "Roept dezelfde verb bij de ouder van het object aan."},
    {"players", "", 0, 0, "", "Lijst van alle spelerobjecten."},
    {"properties", "object", 1, 1, "o", "Namen van de eigenschappen die een object zelf heeft."},
    {"property_info", "object, prop-name", 2, 2, "os", "{eigenaar, rechten} van een eigenschap."},
    {"queue_info", "[player]", 0, 1, "o",
     "Spelers met taken in de wachtrij, of het aantal taken van een speler."},
    {"queued_tasks", "", 0, 0, "", "Lijst van de wachtende taken van de programmeur."},
    {"raise", "code [, message [, value]]", 1, 3, "asa", "Werpt een fout op."},
    {"random", "[mod]", 0, 1, "i", "Willekeurig geheel getal van 1 tot mod."},
    {"read", "[conn [, non-blocking]]", 0, 2, "oa", "Leest een regel invoer van een verbinding."},
    {"recycle", "object", 1, 1, "o", "Vernietigt een object."},
    {"renumber", "object", 1, 1, "o", "Geeft een object het laagste vrije objectnummer."},
    {"reset_max_object", "", 0, 0, "", "Zet max_object() op het hoogste bestaande object."},
    {"resume", "task-id [, value]", 1, 2, "ia", "Laat een gepauzeerde taak verder gaan."},
    {"rindex", "str1, str2 [, case-matters]", 2, 3, "ssa",
     "Positie van de laatste str2 in str1, of 0."},
    {"rmatch", "subject, pattern [, case-matters]", 2, 3, "ssa",
     "Zoekt het laatste stuk van subject dat bij het patroon past."},
    {"seconds_left", "", 0, 0, "", "Seconden die de huidige taak nog mag draaien."},
    {"server_log", "message [, is-error]", 1, 2, "sa",
     "Schrijft een regel in het log van de server."},
    {"server_version", "", 0, 0, "", "Versie van de server als tekst."},
    {"set_connection_option", "conn, option, value", 3, 3, "osa",
     "Zet een optie van een verbinding."},
    own("set_group_flag", "Functie van deze MOO: maakt een object wel of geen groep."),
    {"set_player_flag", "object, value", 2, 2, "oa", "Maakt een object wel of geen speler."},
    {"set_property_info", "object, prop-name, info", 3, 3, "osl",
     "Zet eigenaar, rechten en eventueel de naam van een eigenschap."},
    {"set_task_perms", "who", 1, 1, "o", "Laat de taak verder draaien met de rechten van who."},
    {"set_verb_args", "object, verb-desc, args", 3, 3, "oal",
     "Zet de argumentspecificatie {dobj, prep, iobj} van een verb."},
    {"set_verb_code", "object, verb-desc, code", 3, 3, "oal",
     "Compileert de regels als code van een verb; geeft de fouten terug."},
    {"set_verb_info", "object, verb-desc, info", 3, 3, "oal",
     "Zet {eigenaar, rechten, namen} van een verb."},
    {"setadd", "list, value", 2, 2, "la",
     "Nieuwe lijst met value achteraan als die er nog niet in zit."},
    {"setremove", "list, value", 2, 2, "la", "Nieuwe lijst zonder de eerste value."},
    {"shutdown", "[message]", 0, 1, "s", "Stopt de server."},
    {"sin", "x", 1, 1, "f", "Sinus van een hoek in radialen."},
    {"sinh", "x", 1, 1, "f", "Sinus hyperbolicus."},
    {"sqrt", "x", 1, 1, "f", "Vierkantswortel."},
    {"strcmp", "str1, str2", 2, 2, "ss",
     "Vergelijkt twee strings met hoofdletters: negatief, 0 of positief."},
    {"string_hash", "text", 1, 1, "s", "MD5-hash van een string, als hexadecimale tekst."},
    own("strip_ansi", "Functie van deze MOO: haalt ANSI-aanduidingen uit tekst."),
    {"strsub", "subject, what, with [, case-matters]", 3, 4, "sssa",
     "Vervangt elke what in subject door with."},
    {"substitute", "template, subs", 2, 2, "sl",
     "Vult %1..%9 en %0 in template in met het resultaat van match()."},
    {"suspend", "[seconds]", 0, 1, "i", "Pauzeert de taak, voor altijd of een aantal seconden."},
    {"tan", "x", 1, 1, "f", "Tangens van een hoek in radialen."},
    {"tanh", "x", 1, 1, "f", "Tangens hyperbolicus."},
    {"task_id", "", 0, 0, "", "Het nummer van de huidige taak."},
    {"task_stack", "task-id [, include-line-numbers]", 1, 2, "ia",
     "De aanroepstapel van een gepauzeerde taak."},
    {"ticks_left", "", 0, 0, "", "Ticks die de huidige taak nog mag gebruiken."},
    {"time", "", 0, 0, "", "Het huidige tijdstip in seconden sinds 1 januari 1970."},
    {"tofloat", "value", 1, 1, "a", "Zet een waarde om in een float."},
    {"toint", "value", 1, 1, "a", "Zet een waarde om in een geheel getal."},
    {"toliteral", "value", 1, 1, "a", "Een waarde als MOO-tekst, zoals je hem in code schrijft."},
    {"tonum", "value", 1, 1, "a", "Zet een waarde om in een geheel getal (zelfde als toint)."},
    {"toobj", "value", 1, 1, "a", "Zet een waarde om in een objectnummer."},
    {"tostr", "[value, ...]", 0, -1, "", "Plakt de waarden als tekst aan elkaar."},
    {"trunc", "x", 1, 1, "f", "Kapt de decimalen van een float af."},
    {"typeof", "value", 1, 1, "a", "Het type van een waarde: INT, OBJ, STR, ERR, LIST of FLOAT."},
    {"unlisten", "canon", 1, 1, "a", "Stopt met luisteren op een punt."},
    own("us_time", "Functie van deze MOO: het tijdstip in microseconden."),
    {"valid", "object", 1, 1, "o", "Of een object bestaat."},
    {"value_bytes", "value", 1, 1, "a", "Aantal bytes geheugen dat een waarde gebruikt."},
    {"value_hash", "value", 1, 1, "a", "MD5-hash van toliteral(value), als hexadecimale tekst."},
    {"verb_args", "object, verb-desc", 2, 2, "oa", "{dobj, prep, iobj} van een verb."},
    {"verb_cache_stats", "", 0, 0, "", "Statistieken van de verb-cache."},
    {"verb_code", "object, verb-desc [, fully-paren [, indent]]", 2, 4, "oaaa",
     "De code van een verb als lijst van regels."},
    {"verb_info", "object, verb-desc", 2, 2, "oa", "{eigenaar, rechten, namen} van een verb."},
    {"verbs", "object", 1, 1, "o", "Namen van de verbs die een object zelf heeft."},
}};

// Comparing neighbours is enough, as the order carries over from one pair to the next. The
// comparison is strict, so a name entered twice fails as well. The order is that of the character
// codes, not of a dictionary: '_' comes before the small letters, so "is_player" stands before
// "isa", and digits come before '_', so "log10" stands before "log_cache_stats".
constexpr bool isSorted() {
  for (std::size_t i = 1; i < kBuiltins.size(); ++i)
    if (!(kBuiltins[i - 1].name < kBuiltins[i].name)) return false;
  return true;
}
// A name in the wrong place stops the build here; without this check findBuiltin could miss names
// that are in the table.
static_assert(isSorted(), "kBuiltins must stay sorted for the binary search");

// Counts an argument list as the server would: arguments outside brackets are required,
// every named one may be given, and "..." lifts the limit.
constexpr bool countsMatch(const BuiltinFunction& f) {
  // Reads the text one character at a time. For "str1, str2 [, case-matters]" it finds two names
  // outside the brackets and one inside, so required is 2 and named is 3, which must equal the 2
  // and 3 in the entry. An empty text gives 0 and 0, as for time.
  const std::string_view text = f.arguments;
  int required = 0, named = 0, depth = 0;
  // inName is true from the first character of a name to the next separator, so that a name is
  // counted once however long it is.
  bool repeats = false, inName = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Brackets may be nested, as in "code [, message [, value]]", where depth goes up to 2. A
    // counter is enough, since only being inside or outside matters.
    if (c == '[') {
      ++depth;
      inName = false;
    } else if (c == ']') {
      --depth;
      inName = false;
    } else if (c == ',' || c == ' ')
      inName = false;
    else if (c == '.') {
      // The dots end a name and are not counted as one. "x, ..." therefore has 1 required argument
      // and no limit, and "[arg, ...]" has 0 required and no limit.
      repeats = true;
      inName = false;
    } else if (!inName) {
      // Everything that is not a bracket, comma, space or dot belongs to a name, including digits
      // and the hyphen: "prop-name" is one argument, not two.
      inName = true;
      ++named;
      // Within brackets a name raises only the maximum; outside them it raises the minimum too.
      if (depth == 0) ++required;
    }
    // A ']' without a '[' before it must be caught at once, because a later '[' would bring depth
    // back to 0 and hide it from the test at the end.
    if (depth < 0) return false;
  }
  // A depth above 0 here means a '[' that was never closed. With "..." in the text the number of
  // names no longer sets the maximum, which must then be -1.
  return depth == 0 && f.minArgs == required && f.maxArgs == (repeats ? -1 : named);
}

constexpr bool allCountsMatch() {
  for (const BuiltinFunction& f : kBuiltins)
    if (!countsMatch(f)) return false;
  return true;
}
// The argument text and the two counts say the same thing twice in each entry, and changing one
// without the other stops the build.
static_assert(allCountsMatch(), "minArgs/maxArgs must agree with the argument list");

// The type letters must line up with the positions at which checkCall looks them up. An entry may
// also leave them empty, and then no argument type is checked.
constexpr bool allTypesMatch() {
  for (const BuiltinFunction& f : kBuiltins) {
    // A function with a maximum has a letter for each argument it can take, optional ones
    // included: verb_code takes 2 to 4 and has "oaaa". One without a maximum has letters for the
    // required arguments only: call_function has just "s". The -1 must not be cast itself, as it
    // would become a huge unsigned number.
    const std::size_t checked = static_cast<std::size_t>(f.maxArgs == -1 ? f.minArgs : f.maxArgs);
    if (!f.types.empty() && f.types.size() != checked) return false;
    // These are the letters that accepts() and the literal types in checkCall work with. A letter
    // outside them would match no literal, so every plain literal at that position would be
    // reported as a wrong type. A new letter has to be added both here and in the functions that
    // read it.
    for (char c : f.types)
      if (std::string_view("anifoslec").find(c) == std::string_view::npos) return false;
  }
  return true;
}
static_assert(allTypesMatch(), "one type letter for each argument the server checks");

// std::lower_bound hands its comparison an entry and the key searched for, in that order, hence
// the two different parameter types. It must order names just as isSorted does, or the binary
// search goes astray.
bool nameLess(const BuiltinFunction& f, std::string_view name) { return f.name < name; }

}  // namespace

// The view is on the constant table itself, so it stays valid as long as the program runs and
// comes in name order.
std::span<const BuiltinFunction> builtinFunctions() { return kBuiltins; }

// Finds a function whatever the case of its letters, so ToStr finds "tostr". The result points
// into the constant table: it stays valid, is not to be freed, and is nullptr for a name the table
// does not have.
const BuiltinFunction* findBuiltin(std::string_view name) {
  // This must be no less than the longest name in the table, now open_network_connection with 23
  // characters. A longer name added to the table would never be found until this is raised.
  constexpr std::size_t kLongest = 24;
  // The length test must come before the copy, since it is what keeps the loop below within the
  // buffer. A name too long for the buffer is longer than any entry, so nothing is lost by giving
  // up here.
  if (name.empty() || name.size() > kLongest) return nullptr;
  char lower[kLongest];
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // Only A to Z are changed, independent of the locale. Other bytes are kept as they are, so a
    // name containing an accented letter simply matches nothing.
    lower[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  const std::string_view key(lower, name.size());
  const auto it = std::lower_bound(kBuiltins.begin(), kBuiltins.end(), key, nameLess);
  // lower_bound gives the first entry that is not less than the key, which need not be the key
  // itself. For "lengt" it stops at "length", and for a key after the last name it gives end(),
  // which must be tested before it is read.
  return it != kBuiltins.end() && it->name == key ? &*it : nullptr;
}

bool isBuiltinFunction(std::string_view name) { return findBuiltin(name) != nullptr; }

}  // namespace mooparser

namespace mooparser {

// Counts the insertions, deletions, replacements and swaps of two neighbouring characters that
// turn A into B, ignoring the case of A to Z. The number is exact as long as it is at most LIMIT;
// a larger result means only that the two are too far apart, as the work may have stopped early. A
// swapped pair is not edited again, so "ca" to "abc" counts as 3.
int editDistance(std::string_view a, std::string_view b, int limit) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  const int n = static_cast<int>(a.size());
  const int m = static_cast<int>(b.size());
  // Each insertion or deletion changes the length by one, so the distance is at least the
  // difference in length. With limit 1, "tim" against "time" goes on, but "tim" against
  // "time_left" returns 2 at once.
  if (n - m > limit || m - n > limit) return limit + 1;
  // Three rows of the Damerau-Levenshtein table.
  std::vector<int> before(m + 1), previous(m + 1), current(m + 1);
  // Row 0 of the table: making the first j characters of B out of nothing takes j insertions.
  for (int j = 0; j <= m; ++j) previous[j] = j;
  for (int i = 1; i <= n; ++i) {
    // Column 0: turning the first i characters of A into nothing takes i deletions. It also counts
    // for rowBest, since a cheap path may still run through it.
    current[0] = i;
    int rowBest = current[0];
    for (int j = 1; j <= m; ++j) {
      const bool same = lower(a[i - 1]) == lower(b[j - 1]);
      // The three ways to reach this cell are, in order, deleting the character of A, inserting
      // the character of B, and putting one in place of the other, which is free when they are the
      // same.
      int d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // The last two characters are each other's swapped, so both are settled at once for one
      // step, counted from two rows and two columns back. For "lenght" and "length" the first four
      // characters cost 0, so the swap gives 1 where two replacements would give 2. The tests on i
      // and j come first because they keep the indexes from going below 0 and keep row 1 from
      // reading a row that does not exist yet.
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1]))
        d = std::min(d, before[j - 2] + 1);
      current[j] = d;
      rowBest = std::min(rowBest, d);
    }
    // Once a whole row is above the limit, no later cell can come back under it. Steps from this
    // row never lower the value, and a swap, which skips this row, starts from a row whose values
    // are then at least the limit and adds 1.
    if (rowBest > limit) return limit + 1;
    // Moves the rows along by exchanging buffers instead of copying. After both swaps, before
    // holds row i - 1 and previous row i, while current holds an old row that the next round
    // overwrites completely. The order of the two swaps matters, as the other way round would put
    // the rows in the wrong places.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  // The last exchange left the final row in previous, not in current. When A is empty the loop
  // never ran, and this is still row 0, giving the length of B.
  return previous[m];
}

// Compares NAME with every entry and gives the closest one, or an empty view when none is within
// the limit. A name that is in the table gives itself, at distance 0. The view is on the table's
// own text, so it outlives NAME.
std::string_view nearestBuiltin(std::string_view name) {
  // Short names get only one edit, because two would change most of the word: "foo" is two edits
  // away from "log" and gets no suggestion. From five characters on two are allowed.
  const int limit = name.size() < 5 ? 1 : 2;
  std::string_view best;
  // Starting one above the limit means that a result of limit + 1 or more is never taken, without
  // a separate test.
  int bestDistance = limit + 1;
  for (const BuiltinFunction& f : kBuiltins) {
    const std::string_view candidate = f.name;
    const int d = editDistance(name, candidate, limit);
    // On equal distance the earlier entry stays, so the answer depends on the order of the table:
    // "cosn" is one edit from both "cos" and "cosh" and gives "cos".
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

}  // namespace mooparser
