#pragma once

#include <QByteArray>

// Content that Debian's LibRaw 0.20 is known to mishandle beyond recovery,
// told apart before LibRaw sees it.
//
// A TIFF directory entry CFAPattern (33422) or Kodak's 64777 with a count
// of 36 makes LibRaw's directory parser write a six-by-six pattern through
// a one-row array unless a CFARepeatPatternDim of 6 x 6 came first; as
// built, that loop has lost its bound and runs over the processor's own
// fields until it crashes. A file is refused when it holds such an entry
// that is not right behind a 6 x 6 CFARepeatPatternDim (SHORT, count 2),
// in either byte order. A proper six-by-six DNG is still read.
bool hasUnsafeCfaPattern(const QByteArray& content);

// The same for the entries that start in a part of the content, for a
// reader that sees only the parts LibRaw reads: `part` holds `length`
// bytes of the content, `before` the kCfaContext bytes before them and
// `after` the kCfaContext - 1 after them (fewer only at the content's start
// or end), so that each entry is judged as in the whole content. Parts that
// cover the content find what the whole does.
constexpr int kCfaContext = 12;
bool hasUnsafeCfaPatternInPart(const char* part, qsizetype length, const QByteArray& before, const QByteArray& after);
