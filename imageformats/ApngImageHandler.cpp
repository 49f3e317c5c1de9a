/*
 * Adapts ApngReader to Qt's handler interface, with index as its only state of its own. read()
 * decodes the image at index and advances index whether or not the decode succeeds, while the
 * jumps only set it. Every method first calls init(), which hands the current device to the
 * reader.
 */
#include "ApngImageHandler.h"

#include "ApngReader.h"

#include <QImage>
#include <QSize>
#include <QVariant>

ApngImageHandler::ApngImageHandler()
    : reader(new ApngReader)
{
}

ApngImageHandler::~ApngImageHandler()
{
    delete reader;
}

bool ApngImageHandler::init() const
{
    return reader->init(device());
}

bool ApngImageHandler::canRead() const
{
    if (!init())
        return false;
    // setFormat is not const, hence the cast; the name follows from whether the header declared an
    // animation.
    const_cast<ApngImageHandler*>(this)->setFormat(reader->isAnimated() ? QByteArrayLiteral("apng")
                                                                        : QByteArrayLiteral("png"));
    // The unsigned cast makes a negative index compare as huge, so it counts as past the end.
    return quint32(index) < reader->frameCount();
}

bool ApngImageHandler::read(QImage* image)
{
    if (!init())
        return false;
    const ApngReader::ApngFrame frame = reader->readFrame(index);
    ++index;
    if (frame.isNull())
        return false;
    *image = frame;
    return true;
}

QVariant ApngImageHandler::option(ImageOption option) const
{
    const bool ready = init();
    if (option == Size)
        return ready ? reader->size() : QSize(-1, -1);
    if (option == Animation)
        return ready ? reader->isAnimated() : true;
    return QVariant();
}

bool ApngImageHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == Animation;
}

bool ApngImageHandler::jumpToNextImage()
{
    if (!init())
        return false;
    ++index;
    return quint32(index) < reader->frameCount();
}

bool ApngImageHandler::jumpToImage(int imageNumber)
{
    if (!init() || imageNumber < 0)
        return false;
    index = imageNumber;
    return quint32(index) < reader->frameCount();
}

int ApngImageHandler::loopCount() const
{
    if (!init() || !reader->isAnimated())
        return 0;
    // Zero plays means loop forever, which Qt spells -1; larger counts are clamped to the int
    // range.
    return reader->plays() == 0 ? -1 : int(qMin<quint32>(reader->plays(), 0x7fffffffu));
}

int ApngImageHandler::imageCount() const
{
    return init() ? int(reader->frameCount()) : 0;
}

int ApngImageHandler::nextImageDelay() const
{
    // The delay belongs to the image read last, at index - 1, so before any read there is none.
    if (!init() || index < 1 || quint32(index) > reader->frameCount())
        return 0;
    return reader->delayMsec(index - 1);
}

int ApngImageHandler::currentImageNumber() const
{
    return quint32(index) < reader->frameCount() ? index : -1;
}
