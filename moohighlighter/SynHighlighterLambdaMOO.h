// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TSynLambdaMOOSyn: the LambdaMOO highlighter. Cuts one line at a time into tokens with a
// 256-entry dispatch table indexed by the byte at the scan position; words are looked up
// case-insensitively in a hashed keyword table. The only state carried from one line to
// the next is the line state, and every line that has been scanned to its end leaves it
// Normal.

#include "SynHighlighter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The token kinds; the numbers are fixed (callers may use them as they stand).
enum class TMooTokenKind : std::uint8_t {
  Builtin = 0,
  BuiltinProp = 1,
  Escape = 2,
  Error = 3,
  MooTypes = 4,
  ObjectID = 5,
  Identifier = 6,
  Key = 7,
  Null = 8,  // end of line, holds no characters
  Space = 9,
  String = 10,
  Other = 11,
  Verb = 12,
};

enum class TMooLineState : std::uint8_t {
  Normal = 0,
  InString = 1,
};

// Per-byte tables, built in one step by constant initialisation: they exist before any
// code runs, so before any highlighter is created, and never change.
struct TMooCharTables {
  // Set for "A".."Z", "a".."z" and "_" only.
  std::array<bool, 256> IdentifierFlags{};
  // A letter's place in the alphabet (either case), 31 for "_", 0 for every other byte.
  std::array<std::int32_t, 256> CharHashValues{};
};

constexpr TMooCharTables MakeMooCharTables() {
  TMooCharTables t;
  for (int c = 0; c < 256; ++c) {
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    if (upper || lower || c == '_') {
      t.IdentifierFlags[c] = true;
      // Upper-case code minus 64: 'A' -> 1, 'z' -> 26, '_' (95) -> 31.
      t.CharHashValues[c] = (lower ? c - 32 : c) - 64;
    }
  }
  return t;
}

inline constexpr TMooCharTables MooCharTables = MakeMooCharTables();
inline constexpr const std::array<bool, 256>& IdentifierFlags = MooCharTables.IdentifierFlags;
inline constexpr const std::array<std::int32_t, 256>& CharHashValues = MooCharTables.CharHashValues;

// The sum of the CharHashValues entries of a word's characters.
constexpr std::int32_t WordHash(std::string_view word) {
  std::int32_t sum = 0;
  for (char c : word) sum += CharHashValues[static_cast<unsigned char>(c)];
  return sum;
}

// One word of the keyword table with the kind it is answered as.
struct TMooKeyword {
  std::string_view Word;
  TMooTokenKind Kind;
};

// How many words the keyword table holds.
inline constexpr std::size_t MooKeywordCount = 188;

class TSynLambdaMOOSyn final : public TSynCustomHighlighter {
public:
  // The highest WordHash of any table word ("open_network_connection").
  static constexpr std::int32_t MaxKeywordHash = 330;
  static constexpr int KeywordSlotCount = MaxKeywordHash + 1;

  TSynLambdaMOOSyn();
  ~TSynLambdaMOOSyn() override;

  void StartLine(const char* text, std::int32_t index) override;
  void NextToken() override;
  bool AtLineEnd() const override { return FTokenKind == TMooTokenKind::Null; }
  std::string TokenText() const override;
  std::int32_t TokenLength() const override { return FPosition - FTokenStart; }
  std::int32_t TokenStart() const override { return FTokenStart; }
  std::int32_t TokenKind() const override { return static_cast<std::int32_t>(FTokenKind); }
  TSynHighlighterAttributes* TokenAttribute() const override;
  std::uintptr_t LineState() const override { return static_cast<std::uintptr_t>(FLineState); }
  void SetLineState(std::uintptr_t value) override;
  void ResetLineState() override;
  // Every line scanned to its end leaves the state Normal.
  bool IndependentLines() const override { return true; }

  TSynHighlighterAttributes* DefaultAttribute(int index) const override;
  const bool* IdentifierChars() const override { return IdentifierFlags.data(); }
  std::string LanguageName() const override;
  std::string SampleText() const override;
  bool FilterIsStored() const override;

  // Measures the run of identifier characters at `position` of the current line (which
  // must hold one), records its start and length, and answers Key, MooTypes, Error,
  // Builtin or Identifier.
  TMooTokenKind KeywordKind(std::int32_t position);
  std::int32_t WordLength() const { return FWordLength; }
  std::int32_t WordStart() const { return FWordStart; }

  // The table words filed under one slot (the slot number is their WordHash).
  std::span<const TMooKeyword> KeywordSlot(int slot) const;

  // The published attributes. Each setter takes over colours and style of `value`; the
  // attribute object itself stays the highlighter's, so pointers handed out stay valid.
  TSynHighlighterAttributes* BuiltinAttri() const { return FBuiltinAttri; }
  TSynHighlighterAttributes* BuiltinPropAttri() const { return FBuiltinPropAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return FIdentifierAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return FKeyAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return FSpaceAttri; }
  TSynHighlighterAttributes* StringAttri() const { return FStringAttri; }
  TSynHighlighterAttributes* VerbAttri() const { return FVerbAttri; }
  TSynHighlighterAttributes* ErrorAttri() const { return FErrorAttri; }
  TSynHighlighterAttributes* EscapeAttri() const { return FEscapeAttri; }
  TSynHighlighterAttributes* MooTypesAttri() const { return FMooTypesAttri; }
  TSynHighlighterAttributes* ObjectIDAttri() const { return FObjectIDAttri; }
  void SetBuiltinAttri(const TSynHighlighterAttributes& value) { FBuiltinAttri->Assign(value); }
  void SetBuiltinPropAttri(const TSynHighlighterAttributes& value) {
    FBuiltinPropAttri->Assign(value);
  }
  void SetIdentifierAttri(const TSynHighlighterAttributes& value) {
    FIdentifierAttri->Assign(value);
  }
  void SetKeyAttri(const TSynHighlighterAttributes& value) { FKeyAttri->Assign(value); }
  void SetSpaceAttri(const TSynHighlighterAttributes& value) { FSpaceAttri->Assign(value); }
  void SetStringAttri(const TSynHighlighterAttributes& value) { FStringAttri->Assign(value); }
  void SetVerbAttri(const TSynHighlighterAttributes& value) { FVerbAttri->Assign(value); }
  void SetErrorAttri(const TSynHighlighterAttributes& value) { FErrorAttri->Assign(value); }
  void SetEscapeAttri(const TSynHighlighterAttributes& value) { FEscapeAttri->Assign(value); }
  void SetMooTypesAttri(const TSynHighlighterAttributes& value) { FMooTypesAttri->Assign(value); }
  void SetObjectIDAttri(const TSynHighlighterAttributes& value) { FObjectIDAttri->Assign(value); }

private:
  // A plain function per table entry: each one is a scan procedure inlined into a small
  // trampoline, so a token costs one table lookup and one ordinary call.
  using TScanProc = void (*)(TSynLambdaMOOSyn&);
  template <void (TSynLambdaMOOSyn::*Scan)()>
  static void Dispatch(TSynLambdaMOOSyn& self) {
    (self.*Scan)();
  }

  // A slot's words within FSlotWords, and bit n set when one of them is n characters long
  // (every table word is shorter than 32), so most misses need no comparison at all.
  struct TKeywordSlot {
    std::uint16_t First = 0;
    std::uint16_t Count = 0;
    std::uint32_t LengthMask = 0;
  };

  void CreateAttributes();
  void FillKeywordSlots();
  void FillDispatchTable();

  void ScanLineEnd();
  void ScanBlanks();
  void ScanLineFeed();
  void ScanCarriageReturn();
  void ScanString();
  void ScanStringBody();
  void ScanObjectNumber();
  void ScanPropertyRef();
  void ScanVerbRef();
  void ScanWord();
  void ScanEscapePair();
  void ScanOther();

  const char* FLine;  // the caller's text, up to its terminating NUL; never copied
  std::int32_t FLineIndex = 0;
  std::array<TScanProc, 256> DispatchTable{};
  TMooLineState FLineState = TMooLineState::Normal;
  std::int32_t FPosition = 0;
  std::int32_t FWordLength = 0;
  std::int32_t FWordStart = 0;
  std::int32_t FTokenStart = 0;
  TMooTokenKind FTokenKind = TMooTokenKind::Null;
  std::array<TKeywordSlot, KeywordSlotCount> KeywordSlots{};
  std::array<TMooKeyword, MooKeywordCount> FSlotWords{};  // the table words grouped by slot

  TSynHighlighterAttributes* FBuiltinAttri = nullptr;
  TSynHighlighterAttributes* FBuiltinPropAttri = nullptr;
  TSynHighlighterAttributes* FEscapeAttri = nullptr;
  TSynHighlighterAttributes* FErrorAttri = nullptr;
  TSynHighlighterAttributes* FMooTypesAttri = nullptr;
  TSynHighlighterAttributes* FObjectIDAttri = nullptr;
  TSynHighlighterAttributes* FIdentifierAttri = nullptr;
  TSynHighlighterAttributes* FKeyAttri = nullptr;
  TSynHighlighterAttributes* FSpaceAttri = nullptr;
  TSynHighlighterAttributes* FStringAttri = nullptr;
  TSynHighlighterAttributes* FVerbAttri = nullptr;
};
