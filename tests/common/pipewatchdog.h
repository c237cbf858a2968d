#pragma once
// Opens the write end of the pipes when a reader still waits on one after a
// few seconds, so that a reader that blocks lets the test fail instead of
// hanging it. finish() says whether it had to.
#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class PipeWatchdog
{
public:
    explicit PipeWatchdog(const QList<QByteArray> &fifos) : m_fifos(fifos)
    {
        m_thread = std::thread([this] {
            for (int i = 0; i < 300 && !m_done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!m_done) {
                for (const QByteArray &fifo : m_fifos) {
                    struct stat st {};
                    if (lstat(fifo.constData(), &st) != 0 || !S_ISFIFO(st.st_mode))
                        continue;
                    const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        m_blocked = true;
                        ::close(fd);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~PipeWatchdog() { finish(); }
    bool finish()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_blocked;
    }

private:
    QList<QByteArray> m_fifos;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_blocked{false};
    std::thread m_thread;
};

