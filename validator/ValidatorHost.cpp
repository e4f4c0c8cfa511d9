// tolmar-validator-host: loads one validator library and calls it for the editor, which
// talks to it over stdin and stdout (ValidatorProtocol.h). A library that crashes or
// hangs takes only this process with it.
//
//   tolmar-validator-host LIBRARY-PATH

#include "ValidatorProtocol.h"
#include "VerbParser.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

using namespace ValidatorProtocol;

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The pipes move to descriptors of their own, and 0 and 1 are pointed elsewhere, so a
// library that reads stdin or prints to stdout cannot disturb the protocol.
bool takePipes(int& in, int& out)
{
    in = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (in < 0 || out < 0)
        return false;
#ifdef F_SETPIPE_SZ
    // A long verb then crosses in one or two writes instead of many 64 KiB turns, each
    // of which waits for the other process to be scheduled. Best effort: the system may
    // allow less.
    ::fcntl(in, F_SETPIPE_SZ, 1 << 20);
#endif
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null < 0 || ::dup2(null, STDIN_FILENO) < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return false;
    ::close(null);
    return true;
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
#ifdef __linux__
    // Never outlive the editor, not even when it is killed while a library hangs here.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    // A closed pipe is reported by write(); the editor has gone and so do we.
    std::signal(SIGPIPE, SIG_IGN);

    int in = -1;
    int out = -1;
    if (!takePipes(in, out))
        return 3;
#ifdef M_TRIM_THRESHOLD
    // Every check allocates a few megabytes for a long verb and frees them again. Kept
    // for the next check, their pages need not be faulted in anew each time (which, on a
    // virtual machine, cost more than the check itself).
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif

    TVerbParser parser(QFile::decodeName(argv[1]));
    uint32_t flags = 0;
    if (parser.Loaded())
        flags |= LibraryLoaded;
    if (parser.HasEntry())
        flags |= ValidateEntry;
    if (parser.HasPlacesEntry())
        flags |= PlacesEntry;
    if (!writeAll(out, EncodeHello(flags)))
        return 0;

    TFrameReader reader;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        reader.append(buffer.data(), n);
        TFrame request;
        while (reader.next(request)) {
            const QByteArray reply = answer(parser, request);
            if (reply.isEmpty() || !writeAll(out, reply))
                return 4;
        }
        if (reader.failed())
            return 4;
    }
}
