#pragma once

#include <signal.h>
#include <sys/resource.h>

// While it lives, no file of this process grows beyond that many bytes: a
// write past the limit fails with EFBIG ("File too large") instead of
// raising SIGXFSZ, as on a disk that fills up halfway through a file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_signalBefore);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        sigaction(SIGXFSZ, &m_signalBefore, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    struct sigaction m_signalBefore {};
};
