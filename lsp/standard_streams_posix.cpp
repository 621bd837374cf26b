/*
 * Reads, polls and writes the standard streams through POSIX file descriptors, retrying each call
 * a signal interrupts.
 */
#include "standard_streams.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

// Bytes pass unchanged already; a client gone makes a write fail rather than end the process.
void useBinaryStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
}

long readStandardInput(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, buffer, size);
        // A read cut short by a signal before any byte arrives is retried; end of input returns 0,
        // any other failure -1.
        if (count >= 0 || errno != EINTR)
            return static_cast<long>(count);
    }
}

bool standardInputReady() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // A zero timeout makes poll return at once; hang-up and error count as ready so the next read
    // reports them.
    return poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool writeStandardOutput(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        // A partial write advances and loops; zero written counts as failure so the loop cannot
        // spin.
        if (written <= 0)
            return false;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}
