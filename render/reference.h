// render/reference.h (internal, for the tests): the plain immediate-mode drawing pass, which
// renders every text anew and switches GL state around every object. It defines the look that
// objects_render reproduces pixel for pixel, and the tests compare the two.
#pragma once
struct ObjectManager;

void objects_render_reference(ObjectManager*);
