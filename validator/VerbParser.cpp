// SPDX-License-Identifier: GPL-3.0-or-later
#include "VerbParser.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ValidatorLibrary.h"

namespace {

// The entries' arguments take 12 and 16 bytes on 32-bit Windows (three and four 32-bit
// words); their decorated stdcall names end in that number.
constexpr int ValidateArgumentBytes = 12;
constexpr int PlacesArgumentBytes = 16;

TValidateMOOCode findEntry(void* library)
{
    return reinterpret_cast<TValidateMOOCode>(
        ValidatorLibraryEntry(library, TOLMAR_VALIDATE_ENTRY, ValidateArgumentBytes));
}

TValidateMOOCodePlaces findPlacesEntry(void* library)
{
    return reinterpret_cast<TValidateMOOCodePlaces>(
        ValidatorLibraryEntry(library, TOLMAR_VALIDATE_PLACES_ENTRY, PlacesArgumentBytes));
}

// NUL-terminated copies of the lines, all in one buffer, and the pointer array the
// library reads. A line that is empty or starts with NUL is passed as a null pointer;
// any other line is cut at its first NUL.
class LineArea
{
public:
    explicit LineArea(const QList<QByteArray>& lines)
    {
        std::vector<qsizetype> lengths;
        lengths.reserve(lines.size());
        qsizetype total = 0;
        for (const QByteArray& line : lines) {
            const qsizetype nul = line.indexOf('\0');
            const qsizetype length = nul < 0 ? line.size() : nul;
            lengths.push_back(length);
            if (length > 0)
                total += length + 1;
        }

        FText.resize(static_cast<size_t>(total));
        FEntries.reserve(lines.size());
        char* next = FText.data();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qsizetype length = lengths[static_cast<size_t>(i)];
            if (length == 0) {
                FEntries.push_back(nullptr);
                continue;
            }
            std::memcpy(next, lines[i].constData(), static_cast<size_t>(length));
            next[length] = '\0';
            FEntries.push_back(next);
            next += length + 1;
        }
    }

    const char* const* data() const { return FEntries.empty() ? nullptr : FEntries.data(); }
    int32_t count() const { return static_cast<int32_t>(FEntries.size()); }

private:
    std::vector<char> FText;
    std::vector<const char*> FEntries;
};

// The slots the library fills, all null on entry. Every slot still holding a message
// is released when the area goes, counted or not.
class MessageArea
{
public:
    MessageArea() = default;
    MessageArea(const MessageArea&) = delete;
    MessageArea& operator=(const MessageArea&) = delete;
    ~MessageArea()
    {
        for (char* message : FSlots) {
            if (message)
                ReleaseValidatorMessage(message);
        }
    }

    char** data() { return FSlots.data(); }
    const char* at(int32_t i) const { return FSlots[static_cast<size_t>(i)]; }

private:
    std::array<char*, TOLMAR_VALIDATE_SLOTS> FSlots{};
};

} // namespace

TVerbParser::TVerbParser(const QString& libraryPath)
{
    if (!QFile::exists(libraryPath))
        return;
    FLibrary = OpenValidatorLibrary(libraryPath, &FLoadError);
    if (FLibrary)
        FValidate = findEntry(FLibrary);
}

TVerbParser::~TVerbParser()
{
    if (FLibrary)
        CloseValidatorLibrary(FLibrary);
}

QString TVerbParser::LibraryFileName()
{
    return ValidatorLibraryFileName();
}

int32_t TVerbParser::Validate(const QList<QByteArray>& lines, QStringList& messages)
{
    QList<QByteArray> texts;
    const int32_t result = Validate(lines, texts);
    for (const QByteArray& text : texts)
        messages.append(QString::fromLatin1(text));
    return result;
}

int32_t TVerbParser::Validate(const QList<QByteArray>& lines, QList<QByteArray>& messages)
{
    if (!FLibrary || !FValidate)
        return 0;

    const LineArea area(lines);
    MessageArea messageArea;

    int32_t result = 0;
    try {
        result = FValidate(area.data(), area.count(), messageArea.data());
    } catch (...) {
        // Whatever the library throws counts as nothing to report.
        result = 0;
    }

    // The library may claim more messages than there are slots; only the slots exist.
    result = std::min<int32_t>(result, TOLMAR_VALIDATE_SLOTS);
    for (int32_t i = 0; i < result; ++i) {
        const char* text = messageArea.at(i);
        messages.append(text ? QByteArray(text) : QByteArray());
    }
    return result;
}

bool TVerbParser::HasPlacesEntry() const
{
    return FLibrary && findPlacesEntry(FLibrary);
}

int32_t TVerbParser::ValidateWithPlaces(const QList<QByteArray>& lines,
                                        QList<QByteArray>& messages,
                                        QList<TolmarMessagePlace>& places)
{
    const TValidateMOOCodePlaces entry = FLibrary ? findPlacesEntry(FLibrary) : nullptr;
    if (!entry)
        return 0;

    const LineArea area(lines);
    MessageArea messageArea;
    std::array<TolmarMessagePlace, TOLMAR_VALIDATE_SLOTS> placeArea{};

    int32_t result = 0;
    try {
        result = entry(area.data(), area.count(), messageArea.data(), placeArea.data());
    } catch (...) {
        result = 0;
    }

    result = std::min<int32_t>(result, TOLMAR_VALIDATE_SLOTS);
    for (int32_t i = 0; i < result; ++i) {
        const char* text = messageArea.at(i);
        messages.append(text ? QByteArray(text) : QByteArray());
        places.append(placeArea[static_cast<size_t>(i)]);
    }
    return result;
}
