// nuvra.h: the whole framework for an application.
#pragma once
#include "core/system.h"      // the system record, start-up and shut-down
#include "core/window.h"      // the window, its projection, the GL entry points, the caption
#include "core/frame_loop.h"  // the event pump, one frame, the frame loop
#include "core/font.h"        // the manager's font and further fonts for objects' texts
#include "objects/records.h"  // the records, kinds, states and pool sizes
#include "objects/lists.h"    // the lists that hold every node
#include "objects/pools.h"    // creating objects
#include "objects/tree.h"     // attaching, removal, the query and the walks
#include "objects/groups.h"   // groups and the group rule
#include "objects/placement.h"  // clipping, moving and anchoring
#include "objects/looks.h"    // looks copied from an object, prototypes
#include "ops/appearance.h"   // the setters: texts, colours, alphas, borders, visibility
#include "ops/images.h"       // images for buttons and panels
#include "ops/behaviour.h"    // enabling, toggles, the press mask, user data
#include "ops/list_choice.h"  // lists to pick from and scroll
#include "input/pointer.h"    // pointer events, states, user events and callbacks
#include "input/list_input.h" // picking list lines, the wheel over lists
#include "input/entry_input.h" // typing and editing in entries
#include "input/focus.h"      // keyboard focus, navigation, activation
#include "input/keys.h"       // keys and gamepad events as navigation
#include "render/renderer.h"  // the drawing pass
