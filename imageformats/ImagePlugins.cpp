#include <QtPlugin>

// Registers the program's own image plugins with Qt before main runs, so
// that QImageReader and QMovie find them by format name and by content as
// they find Qt's readers. This file is linked into every executable as an
// object (not from the static archive, where nothing would reference it and
// the linker would drop it).
//
// Adding a plugin: TARVELO_IMAGE_PLUGIN_RECORD(Class) in its .cpp, its
// sources in CMakeLists.txt, and its line below, in the order Qt meets the
// plugins when it probes content.
// Qt's WebP plugin, fifth in that order, is Debian's dynamic plugin and
// keeps the place Qt gives it.
#define TARVELO_REGISTER(Class)                                                                                        \
    do {                                                                                                               \
        extern QStaticPlugin imagePluginRecord_##Class();                                                              \
        qRegisterStaticPluginFunction(imagePluginRecord_##Class());                                                    \
    } while (false)

// Outside any unnamed namespace: the records are declared where they are
// named, and must keep external linkage.
static bool registerAll()
{
    TARVELO_REGISTER(QHeifPlugin);
    TARVELO_REGISTER(QPsdPlugin);
    TARVELO_REGISTER(QRawPlugin);
    TARVELO_REGISTER(QAVIFPlugin);
    TARVELO_REGISTER(QApngPlugin);
    return true;
}

[[maybe_unused]] static const bool registered = registerAll();
