#include "ParseOnce.h"

#include "IsoImage.h"

#include <QIODevice>

bool ParseOnce::ensure(QIODevice* device, BrandTest hasBrand, const Parse& parse)
{
    if (m_state == State::Parsed)
        return true;
    if (m_state != State::Fresh)
        return false;
    // Failed until the parse is through: an early return leaves it so.
    m_state = State::Failed;
    if (!device)
        return false;
    m_data = device->readAll();
    if (!hasBrand(IsoImage::brands(m_data)))
        return false;
    if (!parse(m_data, DecodeCap::current()))
        return false;
    m_state = State::Parsed;
    return true;
}
