#pragma once

#include <QMetaType>

// How a new or resized image is fitted into the view.
enum ImageFitMode {
    FitWindow = 0,   // the whole image inside the viewport
    FitWidth = 1,    // image width fills the viewport width, view at the top
    FitOriginal = 2, // scale 1.0: one image pixel on one device pixel
    FitFree = 3      // any other scale, from a manual zoom or a lock
};

enum ScalingFilter {
    FilterNearest = 0, // fast transformation
    FilterBilinear = 1 // smooth transformation
};

// What a new image takes over from the one before it.
enum ViewLockMode {
    LockNone = 0, // the default fit mode
    LockZoom = 1, // the locked scale
    LockView = 2  // the locked scale and the relative view position
};

// The view always scrolls freely; the other value exists for callers that
// switch on it.
enum ImageScrolling { ScrollingNone = 0, ScrollingFree = 1 };

Q_DECLARE_METATYPE(ImageFitMode)
Q_DECLARE_METATYPE(ScalingFilter)
Q_DECLARE_METATYPE(ViewLockMode)
Q_DECLARE_METATYPE(ImageScrolling)
