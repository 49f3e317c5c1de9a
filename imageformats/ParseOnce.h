#pragma once

#include "DecodeCap.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>

class QIODevice;

// The first-use parse of the HEIF and AVIF handlers, and what became of it.
// The whole device is read once and kept while the handler lives (the
// libraries parse the bytes in place); the content must name the handler's
// brand before a library sees it; the library's parse is handed the decode
// cap. The outcome is remembered: a failure is never retried, and a device
// is never read twice.
class ParseOnce
{
public:
    enum class State {
        Fresh,  // nothing read yet
        Parsed, // the library holds the parsed file
        Done,   // the handler gave all it had
        Failed, // the parse or a later decode failed
    };

    using BrandTest = bool (*)(const QByteArrayList&);
    // Parses `data` in place with the library; true when it parsed and the
    // size the file claims fits `cap`.
    using Parse = std::function<bool(const QByteArray& data, const DecodeCap& cap)>;

    // Whether the file is parsed: on the first call reads `device` whole,
    // tests its brand with `hasBrand` and runs `parse`; later calls only
    // answer.
    bool ensure(QIODevice* device, BrandTest hasBrand, const Parse& parse);

    State state() const { return m_state; }
    // A decode failed: nothing more is read.
    void fail() { m_state = State::Failed; }
    // The handler's last image was read.
    void finish() { m_state = State::Done; }

private:
    State m_state = State::Fresh;
    QByteArray m_data;
};
