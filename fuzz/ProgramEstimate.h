#pragma once

#include "DecodePeak.h"
#include "FuzzDrive.h"

#include <QByteArray>
#include <QSize>

#include <cstddef>
#include <cstdint>

// The program's admission of a decode of `data` (the whole file, as the
// full view and the animations give it; a thumbnail's head is its
// beginning): what DecodePeak::admissionPeak holds for it, or -1 where the
// program would refuse it. The bytes must outlive the estimate.
inline PassEstimate programEstimate(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    return [bytes](QSize scaledTo, QSize) -> qint64 {
        const qint64 peak = DecodePeak::admissionPeak(bytes, scaledTo);
        return DecodePeak::admits(peak) ? peak : -1;
    };
}
