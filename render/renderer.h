// render/renderer.h: the per-frame drawing pass over every object.
#pragma once
struct ObjectManager;

void objects_render(ObjectManager*);
