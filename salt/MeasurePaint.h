// Painting of the measuring dialog's plot on any device context.
#pragma once

#include "platform/ui/Draw.h"

// The frame, the curves, the cursor, the start and stop marks, the redefined
// marks and (baseLine) the base line of the selected probe. poly has room
// for kSampleSlots points. Nothing here invalidates or queues a paint.
void PaintMeasurePlot(DrawContext& dc, Point* poly, bool baseLine);
