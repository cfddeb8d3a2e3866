#include "runtime/system/files/stream_helpers.h"

bool IsEndOfFile(FILE* stream) {
    if (std::feof(stream))
        return true;
    // Reading ahead on standard input would wait for the user.
    if (stream == stdin)
        return false;
    const int c = std::fgetc(stream);
    if (c == EOF)
        return true;
    std::ungetc(c, stream);
    return false;
}

bool IsEndOfLine(FILE* stream) {
    const int c = std::fgetc(stream);
    if (c == EOF)
        return true;
    std::ungetc(c, stream);
    return c == '\n';
}

int PeekChar(FILE* stream) {
    const int c = std::fgetc(stream);
    if (c == EOF)
        return -1;
    std::ungetc(c, stream);
    return c == '\n' ? ' ' : c;
}
