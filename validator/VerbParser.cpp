#include "VerbParser.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

void* loadLibrary(const QString& path)
{
#ifdef _WIN32
    return LoadLibraryW(reinterpret_cast<const wchar_t*>(path.utf16()));
#else
    // RTLD_LOCAL keeps the library's symbols out of the way of everything else loaded.
    return dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
#endif
}

TValidateMOOCode findEntry(void* library)
{
#ifdef _WIN32
    return reinterpret_cast<TValidateMOOCode>(
        GetProcAddress(static_cast<HMODULE>(library), TOLMAR_VALIDATE_ENTRY));
#else
    return reinterpret_cast<TValidateMOOCode>(dlsym(library, TOLMAR_VALIDATE_ENTRY));
#endif
}

TValidateMOOCodePlaces findPlacesEntry(void* library)
{
#ifdef _WIN32
    return reinterpret_cast<TValidateMOOCodePlaces>(
        GetProcAddress(static_cast<HMODULE>(library), TOLMAR_VALIDATE_PLACES_ENTRY));
#else
    return reinterpret_cast<TValidateMOOCodePlaces>(dlsym(library, TOLMAR_VALIDATE_PLACES_ENTRY));
#endif
}

void unloadLibrary(void* library)
{
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(library));
#else
    dlclose(library);
#endif
}

// Messages are allocated by the library; the header fixes which allocator it uses.
void releaseMessage(char* message)
{
#ifdef _WIN32
    LocalFree(message);
#else
    std::free(message);
#endif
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
                releaseMessage(message);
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
    FLibrary = loadLibrary(libraryPath);
    if (FLibrary)
        FValidate = findEntry(FLibrary);
}

TVerbParser::~TVerbParser()
{
    if (FLibrary)
        unloadLibrary(FLibrary);
}

QString TVerbParser::LibraryFileName()
{
#ifdef _WIN32
    return QStringLiteral("parser.dll");
#else
    return QStringLiteral("parser.so");
#endif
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
