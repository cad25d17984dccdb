// bench/floor.h: the least a frame of text buttons can cost with this driver, the floor that the
// batched renderer is held against: the same faces and text quads, laid out once, drawn from one
// static vertex and index buffer and one alpha texture in one indexed draw.
#pragma once
#include <GL/gl.h>

#include <cstdint>

struct ObjectManager;

struct Floor {
  GLuint texture, vertex_buffer, index_buffer;
  GLsizei index_count;
};

// From the buttons of the manager as they stand: each face, then its text's inked part.
Floor make_floor(ObjectManager*);
void draw_floor(const Floor&);
void free_floor(Floor*);
