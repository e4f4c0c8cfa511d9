// SPDX-License-Identifier: GPL-3.0-or-later
// tolmar-validator-host: loads one validator library and calls it for the editor, which
// talks to it over stdin and stdout (ValidatorProtocol.h). A library that crashes or
// hangs takes only this process with it.
//
//   tolmar-validator-host LIBRARY-PATH

#include "ValidatorProtocol.h"
#include "VerbParser.h"

#include "HostChannel.h"
#include "ProgramArguments.h"

#include <vector>

namespace {

using namespace ValidatorProtocol;

bool writeAll(const QByteArray& bytes)
{
    return WriteHostChannel(bytes.constData(), static_cast<long>(bytes.size()));
}

QByteArray answer(TVerbParser& parser, const TFrame& request)
{
    const bool places = request.Kind == TKind::Places;
    if (request.Kind != TKind::Validate && !(places && parser.HasPlacesEntry()))
        return EncodeUnsupported(request.Id);
    QList<QByteArray> lines;
    if (!DecodeValidateRequest(request.Payload, lines))
        return {};
    QList<QByteArray> messages;
    if (!places)
        return EncodeValidateReply(request.Id, parser.Validate(lines, messages), messages);
    QList<TolmarMessagePlace> found;
    const int32_t result = parser.ValidateWithPlaces(lines, messages, found);
    QList<TPlace> records;
    records.reserve(found.size());
    for (const TolmarMessagePlace& place : found)
        records.append(TPlace{place.line, place.column, place.length, place.warning});
    return EncodePlacesReply(request.Id, result, messages, records);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    if (!OpenHostChannel())
        return 3;

    // The path as the system gave it: on Windows from the wide command line, so that any
    // folder name reaches the loader intact.
    TVerbParser parser(ProgramArguments(argc, argv).value(0));
    uint32_t flags = 0;
    if (parser.Loaded())
        flags |= LibraryLoaded;
    if (parser.HasEntry())
        flags |= ValidateEntry;
    if (parser.HasPlacesEntry())
        flags |= PlacesEntry;
    if (!writeAll(EncodeHello(flags, parser.LoadError().toUtf8())))
        return 0;

    TFrameReader reader;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const long n = ReadHostChannel(buffer.data(), static_cast<long>(buffer.size()));
        if (n <= 0)
            return 0;
        reader.append(buffer.data(), n);
        TFrame request;
        while (reader.next(request)) {
            const QByteArray reply = answer(parser, request);
            if (reply.isEmpty() || !writeAll(reply))
                return 4;
        }
        if (reader.failed())
            return 4;
    }
}
