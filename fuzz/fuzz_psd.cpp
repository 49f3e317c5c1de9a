// Photoshop documents (PSD, PSB) through the reader, found by content as
// the program's readers find them; then once more from a pipe, which
// cannot tell how much is left. The heap each admitted read from the file
// holds stays within the program's estimate (the program never reads a
// document from a pipe, where the reader holds more).
#include "FuzzDrive.h"
#include "ProgramEstimate.h"
#include "QPsdHandler.h"
#include "QPsdPlugin.h"

#include <QIODevice>
#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

class Pipe : public QIODevice
{
public:
    Pipe(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(qint64(size))
    {
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* to, qint64 most) override
    {
        const qint64 n = std::min(most, m_size - m_at);
        if (n > 0)
            std::memcpy(to, m_data + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const uint8_t* m_data;
    qint64 m_size;
    qint64 m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QPsdPlugin plugin;
    driveImageHandler(plugin, QByteArray(), data, size, {}, programEstimate(data, size));
    Pipe pipe(data, size);
    pipe.open(QIODevice::ReadOnly);
    QPsdHandler handler;
    handler.setDevice(&pipe);
    if (handler.canRead()) {
        QImage image;
        handler.read(&image);
    }
    return 0;
}
