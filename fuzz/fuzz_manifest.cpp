// The update description parser over arbitrary bytes, with the version
// comparison of whatever entry it picks.

#include "UpdateManifest.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ManifestEntry entry;
    if (UpdateManifest::parse(bytes, QStringLiteral("linux"), QStringLiteral("Tarvelo Callowmere"), 1, &entry)
        == UpdateManifest::Matched) {
        UpdateManifest::isNewer(entry.latestVersion, QStringLiteral("1.7.0.78"));
        UpdateManifest::isNewer(QStringLiteral("1.7.0.78"), entry.latestVersion);
    }
    return 0;
}
