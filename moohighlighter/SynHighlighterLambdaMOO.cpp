// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynHighlighterLambdaMOO.h"

#include "SynHighlighterLambdaMOOKeywords.h"

#include <array>
#include <cassert>
#include <cstring>

namespace {

constexpr std::uint32_t clNavy = 0x000080;
constexpr std::uint32_t clRed = 0xFF0000;
constexpr std::uint32_t clBlue = 0x0000FF;
constexpr std::uint32_t clGreen = 0x008000;

constexpr char DefaultFilterText[] = "All files (*.*)|*.*";

// Scanning starts from here until the first StartLine, so a stray NextToken is harmless.
constexpr char EmptyLine[] = "";

inline unsigned char ByteAt(const char* line, std::int32_t position) {
  return static_cast<unsigned char>(line[position]);
}

inline bool EndsLine(unsigned char c) { return c == 0 || c == '\n' || c == '\r'; }

// Bytes that end the plain run inside a string: the line ends, a quote, a backslash.
constexpr std::array<bool, 256> MakeStringStops() {
  std::array<bool, 256> stops{};
  for (unsigned char c : {'\0', '\n', '\r', '"', '\\'}) stops[c] = true;
  return stops;
}
constexpr std::array<bool, 256> StringStops = MakeStringStops();

// On identifier characters, setting bit 5 gives each a byte of its own that ignores case
// (letters become lower case, "_" becomes 127): equal CharHashValues exactly when equal
// bytes so folded. SameIdentifier relies on it to compare eight characters at a time.
constexpr bool IdentifierBitsHold() {
  for (int c = 0; c < 256; ++c) {
    if (!IdentifierFlags[c]) continue;
    for (int d = 0; d < 256; ++d) {
      const bool sameFolded = (c | 0x20) == (d | 0x20);
      if (IdentifierFlags[d] && sameFolded != (CharHashValues[c] == CharHashValues[d]))
        return false;
    }
  }
  return true;
}
static_assert(IdentifierBitsHold());

template <class T>
inline T Load(const unsigned char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <class T>
inline bool SameFolded(const unsigned char* a, const unsigned char* b) {
  constexpr T fold = static_cast<T>(0x2020202020202020ull);
  return ((Load<T>(a) ^ Load<T>(b)) & ~fold) == 0;
}

// Whether two runs of `length` identifier characters are the same word, case ignored:
// equal CharHashValues position by position. Overlapping loads never leave the runs.
inline bool SameIdentifier(const unsigned char* a, const unsigned char* b, std::int32_t length) {
  if (length >= 8) {
    for (std::int32_t i = 0; i + 8 < length; i += 8)
      if (!SameFolded<std::uint64_t>(a + i, b + i)) return false;
    return SameFolded<std::uint64_t>(a + length - 8, b + length - 8);
  }
  if (length >= 4)
    return SameFolded<std::uint32_t>(a, b) &&
           SameFolded<std::uint32_t>(a + length - 4, b + length - 4);
  if (length >= 2)
    return SameFolded<std::uint16_t>(a, b) &&
           SameFolded<std::uint16_t>(a + length - 2, b + length - 2);
  return length == 0 || ((a[0] ^ b[0]) & ~0x20) == 0;
}

}  // namespace

TSynLambdaMOOSyn::TSynLambdaMOOSyn() : FLine(EmptyLine) {
  CreateAttributes();
  for (TSynHighlighterAttributes* attr : Attributes())
    attr->OnChange = [this] { DefHighlightChange(); };
  FillKeywordSlots();
  FillDispatchTable();
  DefaultFilter = DefaultFilterText;
  FLineState = TMooLineState::Normal;
}

TSynLambdaMOOSyn::~TSynLambdaMOOSyn() = default;

void TSynLambdaMOOSyn::CreateAttributes() {
  auto make = [this](const char* name, TColor foreground) {
    auto attr = std::make_unique<TSynHighlighterAttributes>(name);
    attr->SetForeground(foreground);
    return AddAttribute(std::move(attr));
  };
  // Creation order is the order of Attributes().
  FBuiltinAttri = make("Builtin", clNavy);
  FBuiltinAttri->SetStyle(fsBold);
  FBuiltinPropAttri = make("BuiltinProp", clRed);
  FEscapeAttri = make("Escape", std::nullopt);
  FErrorAttri = make("Error", clRed);
  FMooTypesAttri = make("MooTypes", clNavy);
  FObjectIDAttri = make("ObjectID", clRed);
  FIdentifierAttri = make("Identifier", std::nullopt);
  FKeyAttri = make("Reserved word", clBlue);
  FSpaceAttri = make("Space", std::nullopt);
  FStringAttri = make("String", clGreen);
  FVerbAttri = make("Verb", std::nullopt);
}

void TSynLambdaMOOSyn::FillKeywordSlots() {
  // Group the words by WordHash (a counting sort), keeping their list order in a slot.
  KeywordSlots = {};
  for (const TMooKeyword& kw : MooKeywords) ++KeywordSlots[WordHash(kw.Word)].Count;
  std::uint16_t first = 0;
  for (TKeywordSlot& slot : KeywordSlots) {
    slot.First = first;
    first = static_cast<std::uint16_t>(first + slot.Count);
  }
  std::array<std::uint16_t, KeywordSlotCount> filled{};
  for (const TMooKeyword& kw : MooKeywords) {
    const std::int32_t hash = WordHash(kw.Word);
    assert(hash <= MaxKeywordHash && kw.Word.size() < 32);
    TKeywordSlot& slot = KeywordSlots[hash];
    FSlotWords[slot.First + filled[hash]++] = kw;
    slot.LengthMask |= std::uint32_t{1} << kw.Word.size();
  }
}

void TSynLambdaMOOSyn::FillDispatchTable() {
  for (int c = 0; c < 256; ++c) {
    TScanProc proc = &Dispatch<&TSynLambdaMOOSyn::ScanOther>;
    if (c == 0)
      proc = &Dispatch<&TSynLambdaMOOSyn::ScanLineEnd>;
    else if (c == '\n')
      proc = &Dispatch<&TSynLambdaMOOSyn::ScanLineFeed>;
    else if (c == '\r')
      proc = &Dispatch<&TSynLambdaMOOSyn::ScanCarriageReturn>;
    else if (c <= 32)
      proc = &Dispatch<&TSynLambdaMOOSyn::ScanBlanks>;
    else if (c == '"')
      proc = &Dispatch<&TSynLambdaMOOSyn::ScanString>;
    else if (c == '#')
      proc = &Dispatch<&TSynLambdaMOOSyn::ScanObjectNumber>;
    else if (c == '$')
      proc = &Dispatch<&TSynLambdaMOOSyn::ScanPropertyRef>;
    else if (c == ':')
      proc = &Dispatch<&TSynLambdaMOOSyn::ScanVerbRef>;
    else if (c == '\\')
      proc = &Dispatch<&TSynLambdaMOOSyn::ScanEscapePair>;
    else if (IdentifierFlags[c])
      proc = &Dispatch<&TSynLambdaMOOSyn::ScanWord>;
    DispatchTable[c] = proc;
  }
}

void TSynLambdaMOOSyn::StartLine(const char* text, std::int32_t index) {
  FLine = text != nullptr ? text : EmptyLine;
  FLineIndex = index;
  FPosition = 0;
  NextToken();
}

void TSynLambdaMOOSyn::NextToken() {
  FTokenStart = FPosition;
  // A string never continues onto the next token: each token is scanned from Normal.
  if (FLineState == TMooLineState::InString) FLineState = TMooLineState::Normal;
  DispatchTable[ByteAt(FLine, FPosition)](*this);
}

std::string TSynLambdaMOOSyn::TokenText() const {
  return std::string(FLine + FTokenStart, static_cast<std::size_t>(FPosition - FTokenStart));
}

TSynHighlighterAttributes* TSynLambdaMOOSyn::TokenAttribute() const {
  switch (FTokenKind) {
    case TMooTokenKind::Builtin: return FBuiltinAttri;
    case TMooTokenKind::BuiltinProp: return FBuiltinPropAttri;
    case TMooTokenKind::Escape: return FEscapeAttri;
    case TMooTokenKind::Error: return FErrorAttri;
    case TMooTokenKind::MooTypes: return FMooTypesAttri;
    case TMooTokenKind::ObjectID: return FObjectIDAttri;
    case TMooTokenKind::Identifier: return FIdentifierAttri;
    case TMooTokenKind::Key: return FKeyAttri;
    case TMooTokenKind::Null: return nullptr;
    case TMooTokenKind::Space: return FSpaceAttri;
    case TMooTokenKind::String: return FStringAttri;
    case TMooTokenKind::Other: return FIdentifierAttri;
    case TMooTokenKind::Verb: return FVerbAttri;
  }
  return nullptr;
}

void TSynLambdaMOOSyn::SetLineState(std::uintptr_t value) {
  FLineState = static_cast<TMooLineState>(value & 0xFF);
}

void TSynLambdaMOOSyn::ResetLineState() { FLineState = TMooLineState::Normal; }

TSynHighlighterAttributes* TSynLambdaMOOSyn::DefaultAttribute(int index) const {
  switch (index) {
    case SYN_ATTR_IDENTIFIER: return FIdentifierAttri;
    case SYN_ATTR_KEYWORD: return FKeyAttri;
    case SYN_ATTR_STRING: return FStringAttri;
    case SYN_ATTR_WHITESPACE: return FSpaceAttri;
    default: return nullptr;
  }
}

std::string TSynLambdaMOOSyn::LanguageName() const { return "LambdaMOO"; }

std::string TSynLambdaMOOSyn::SampleText() const {
  return "Sample source for: \r\nSyntax Parser/Highlighter";
}

bool TSynLambdaMOOSyn::FilterIsStored() const { return DefaultFilter != DefaultFilterText; }

TMooTokenKind TSynLambdaMOOSyn::KeywordKind(std::int32_t position) {
  FWordStart = position;
  const auto* start = reinterpret_cast<const unsigned char*>(FLine) + position;
  const unsigned char* p = start;
  // The hash is summed while the word is measured; CharHashValues is non-zero exactly for
  // identifier characters, so one lookup per character does both. At most 31 per
  // character: a 64-bit sum cannot overflow for any line a 32-bit position can index.
  std::int64_t sum = 0;
  for (std::int32_t value; (value = CharHashValues[*p]) != 0; ++p) sum += value;
  FWordLength = static_cast<std::int32_t>(p - start);
  if (sum > MaxKeywordHash) return TMooTokenKind::Identifier;

  const TKeywordSlot& slot = KeywordSlots[static_cast<std::size_t>(sum)];
  if (FWordLength >= 32 || (slot.LengthMask >> FWordLength & 1) == 0)
    return TMooTokenKind::Identifier;
  for (std::uint16_t i = 0; i < slot.Count; ++i) {
    const TMooKeyword& kw = FSlotWords[slot.First + i];
    if (static_cast<std::int32_t>(kw.Word.size()) == FWordLength &&
        SameIdentifier(start, reinterpret_cast<const unsigned char*>(kw.Word.data()), FWordLength))
      return kw.Kind;
  }
  return TMooTokenKind::Identifier;
}

std::span<const TMooKeyword> TSynLambdaMOOSyn::KeywordSlot(int slot) const {
  if (slot < 0 || slot >= KeywordSlotCount) return {};
  const TKeywordSlot& s = KeywordSlots[static_cast<std::size_t>(slot)];
  return std::span<const TMooKeyword>(FSlotWords.data() + s.First, s.Count);
}

void TSynLambdaMOOSyn::ScanLineEnd() { FTokenKind = TMooTokenKind::Null; }

// The loops below run on a local position and store it once: the byte reads could
// otherwise alias FPosition and force a store on every step.

void TSynLambdaMOOSyn::ScanBlanks() {
  std::int32_t pos = FPosition + 1;
  // Every byte from 1 to 32 (tab, LF and CR included) joins the run; NUL does not.
  while (static_cast<unsigned>(ByteAt(FLine, pos)) - 1u < 32u) ++pos;
  FPosition = pos;
  FTokenKind = TMooTokenKind::Space;
}

void TSynLambdaMOOSyn::ScanLineFeed() {
  ++FPosition;
  FTokenKind = TMooTokenKind::Space;
}

void TSynLambdaMOOSyn::ScanCarriageReturn() {
  ++FPosition;
  if (ByteAt(FLine, FPosition) == '\n') ++FPosition;
  FTokenKind = TMooTokenKind::Space;
}

void TSynLambdaMOOSyn::ScanString() {
  ++FPosition;
  FLineState = TMooLineState::InString;
  ScanStringBody();
  FTokenKind = TMooTokenKind::String;
}

void TSynLambdaMOOSyn::ScanStringBody() {
  std::int32_t pos = FPosition;
  unsigned char c = ByteAt(FLine, pos);
  if (c == '"') {
    FPosition = pos + 1;
    FLineState = TMooLineState::Normal;
    return;
  }
  // A body that ends at once leaves nothing open.
  if (EndsLine(c)) {
    FLineState = TMooLineState::Normal;
    return;
  }
  for (;;) {
    // `c` is a character of the body: take it. A backslash escapes whatever follows it
    // on the line, a quote or a backslash too.
    ++pos;
    if (c == '\\' && ByteAt(FLine, pos) != 0) ++pos;
    while (!StringStops[ByteAt(FLine, pos)]) ++pos;
    c = ByteAt(FLine, pos);
    // Open at the line's end: InString stays until the next token clears it.
    if (EndsLine(c)) {
      FPosition = pos;
      return;
    }
    if (c == '"') {
      FPosition = pos + 1;
      FLineState = TMooLineState::Normal;
      return;
    }
  }
}

void TSynLambdaMOOSyn::ScanObjectNumber() {
  std::int32_t pos = FPosition + 1;
  for (unsigned char c; (c = ByteAt(FLine, pos)) == '-' || (c >= '0' && c <= '9');) ++pos;
  FPosition = pos;
  FTokenKind = TMooTokenKind::ObjectID;
}

void TSynLambdaMOOSyn::ScanPropertyRef() {
  std::int32_t pos = FPosition + 1;
  while (IdentifierFlags[ByteAt(FLine, pos)]) ++pos;
  FPosition = pos;
  FTokenKind = TMooTokenKind::BuiltinProp;
}

void TSynLambdaMOOSyn::ScanVerbRef() {
  std::int32_t pos = FPosition + 1;
  while (IdentifierFlags[ByteAt(FLine, pos)]) ++pos;
  FPosition = pos;
  FTokenKind = TMooTokenKind::Verb;
}

void TSynLambdaMOOSyn::ScanWord() {
  FTokenKind = KeywordKind(FPosition);
  FPosition += FWordLength;
}

void TSynLambdaMOOSyn::ScanEscapePair() {
  ++FPosition;
  if (!EndsLine(ByteAt(FLine, FPosition))) ++FPosition;
  FTokenKind = TMooTokenKind::Escape;
}

void TSynLambdaMOOSyn::ScanOther() {
  ++FPosition;
  FTokenKind = TMooTokenKind::Other;
}
