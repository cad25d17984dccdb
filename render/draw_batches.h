// render/draw_batches.h (internal): drawing the batches a queue has placed, and its GL buffers.
#pragma once
#include "render/draw_queue.h"

// Draws every queued command and empties the queue; leaves texturing, the alpha test and blending
// off, polygons filled and lines 1 wide.
void queue_flush(DrawQueue*, const DrawTargets&);
// Deletes the buffers, so the context must be current.
void queue_clear(DrawQueue*);
