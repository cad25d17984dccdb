// tests/support/store_model.cpp: the reference model of the object store, and the interpreter
// that drives it and a bare store with the same operations.
#include "tests/support/store_model.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "tests/support/store.h"

namespace {

// Stops the checking function at the first disagreement; the text is built only then.
#define AGREE(condition, what)                                             \
  do {                                                                     \
    if (!(condition)) return fail(std::string(what) + " (" #condition ")"); \
  } while (0)

// The checks walk whole pools after every step; coverage of their loops would only slow the
// fuzzer, which is to be guided by the store's code and the operations.
#if defined(__clang__)
#define UNCOVERED __attribute__((no_sanitize("coverage")))
#else
#define UNCOVERED
#endif

// Decodes bytes into store operations and runs each on the real store and on a model made of maps
// and vectors, then compares the two. Interpreter::run points g_system at the store, checks the
// starting state and calls step until the bytes, the operation limit or the agreement run out. A
// step picks an operation, which draws its arguments from the stream, calls the store through one
// of several forms and changes the model to match. Visits inside walks and group rules can start
// nested steps. The first failure is kept in run_ and ends the run.
constexpr uint8_t kKinds[] = {KIND_LABEL, KIND_BUTTON, KIND_PANEL, KIND_LIST, KIND_ENTRY, 7};

// Past its end a stream reads as zeros.
struct Bytes {
  const uint8_t* at;
  size_t left;
  // Bytes are tested for only before a step, so an operation can run dry halfway; the zeros let it
  // finish with defined arguments.
  uint8_t u8() {
    if (!left) return 0;
    --left;
    return *at++;
  }
  uint16_t u16() {
    // Read in a statement of its own because the operands of | have no fixed order of evaluation.
    // Bytes 0x34, 0x12 give 0x1234.
    const uint8_t low = u8();
    return uint16_t(low | u8() << 8);
  }
};

// What the model knows of one object. The pool index ties it to the exact node the store must have
// used, so the checks can compare addresses and not just contents.
struct ModelObject {
  uint32_t node;  // index in the pool
  uint8_t kind;
  uint16_t x, y, width, height;
  int32_t parent = 0;  // 0: top level
  std::vector<int32_t> children;
};

// The store as plain containers, changed by the rules written the simple way.
struct Model {
  std::map<int32_t, ModelObject> live;
  // Top-level identifiers in list order. A live identifier stands in exactly one row: here, or
  // among the children of its parent.
  std::vector<int32_t> top;
  // The free list: the nodes never used, from `fresh` to the end of the pool, then those handed
  // back, in the order of their removal.
  uint32_t fresh = 0;
  std::deque<uint32_t> recycled;
  std::vector<int32_t> removed;  // identifiers that named objects once
  // Identifiers run from 1 upward and are not reused after removal, so this is also the latest one
  // given out.
  uint32_t created = 0;
  std::vector<std::vector<int32_t>> groups;
  // Rises by one for a creation, an attachment or a removal that takes effect; refused or empty
  // requests leave it alone.
  uint32_t tree_changes = 0;
  uint32_t current_id = 0;
  std::string out;

  // Null when nothing live has the identifier. Map entries do not move, so the pointer holds until
  // that object is erased.
  ModelObject* find(int32_t id) {
    auto found = live.find(id);
    return found == live.end() ? nullptr : &found->second;
  }

  // Parents come before their children. Two levels are enough because attach refuses deeper
  // nesting: top level 1, 2 with 3 under 1 gives 1, 3, 2.
  std::vector<int32_t> order() const {
    std::vector<int32_t> ids;
    for (int32_t id : top) {
      ids.push_back(id);
      const std::vector<int32_t>& children = live.at(id).children;
      ids.insert(ids.end(), children.begin(), children.end());
    }
    return ids;
  }

  std::vector<int32_t> children() const {
    std::vector<int32_t> ids;
    for (int32_t id : top) {
      const std::vector<int32_t>& row = live.at(id).children;
      ids.insert(ids.end(), row.begin(), row.end());
    }
    return ids;
  }

  std::vector<int32_t> childless_top() const {
    std::vector<int32_t> ids;
    for (int32_t id : top)
      if (live.at(id).children.empty()) ids.push_back(id);
    return ids;
  }

  // The group number a handle selects, or 0.
  uint32_t group_number(int32_t handle) const {
    // The low 15 bits carry the number, and zero there stands for 0x8000, which does not fit in
    // them. So 0x80000003 selects group 3 if there are that many, and 0x80000000 gives 0 until
    // 0x8000 groups exist.
    const uint32_t low = uint32_t(handle) & 0x7FFFu;
    const uint32_t number = low ? low : 0x8000u;
    return number <= groups.size() ? number : 0;
  }

  // The next object in its row; the last child's is its parent, the last top-level object's the
  // one before it.
  int32_t neighbour(int32_t id) const {
    const ModelObject& object = live.at(id);
    const std::vector<int32_t>& row = object.parent ? live.at(object.parent).children : top;
    // In a row 4, 5, 6 the neighbour of 4 is 5. That of 6 is the parent, or 5 when the row is the
    // top level. A lone top-level object has none and gives 0.
    const size_t at = size_t(std::find(row.begin(), row.end(), id) - row.begin());
    if (at + 1 < row.size()) return row[at + 1];
    if (object.parent) return object.parent;
    return at > 0 ? row[at - 1] : 0;
  }

  // Takes unused nodes in pool order first, and only then the node that was handed back longest
  // ago. The caller must have made sure that one of the two exists, as front() on an empty queue
  // is undefined.
  void create(int32_t id, uint8_t kind, uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
    uint32_t node = fresh;
    if (fresh < OBJECT_POOL_SIZE) {
      ++fresh;
    } else {
      node = recycled.front();
      recycled.pop_front();
    }
    live[id] = ModelObject{node, kind, x, y, width, height, 0, {}};
    top.push_back(id);
    ++tree_changes;
  }

  void attach(int32_t parent_id, int32_t child_id) {
    // The order of the tests decides the output: a child that is missing or already has a parent
    // is reported even when the parent is missing too, while a missing parent alone passes
    // silently.
    ModelObject* child = find(child_id);
    if (!child || child->parent) {
      out += kAttachRefusedOutput;
      return;
    }
    ModelObject* parent = find(parent_id);
    if (!parent) return;
    // Keeps the tree two levels deep: the parent must itself be at the top level, and the child
    // must have no children.
    if (parent == child || parent->parent || !child->children.empty()) {
      out += kAttachRefusedOutput;
      return;
    }
    top.erase(std::find(top.begin(), top.end(), child_id));
    child->parent = parent_id;
    parent->children.push_back(child_id);
    ++tree_changes;
  }

  void remove(int32_t id) {
    ModelObject* object = find(id);
    if (!object) return;
    // Children outlive their parent and go to the end of the top level in their order. With top
    // level 1, 2 and 3, 4 under 1, removing 1 leaves 2, 3, 4.
    for (int32_t child : object->children) {
      top.push_back(child);
      live.at(child).parent = 0;
    }
    std::vector<int32_t>& row = object->parent ? live.at(object->parent).children : top;
    row.erase(std::find(row.begin(), row.end(), id));
    recycled.push_back(object->node);
    removed.push_back(id);
    // Comes after the last use of `object`, which points into this entry.
    live.erase(id);
    ++tree_changes;
  }

  // The identifier is stored unchecked, so a group may hold duplicates and members that name
  // nothing; it is the group rule in targets() that skips the dead ones. Removing an object does
  // not touch the groups either.
  void add_to_group(int32_t handle, int32_t id) {
    if (const uint32_t number = group_number(handle))
      groups[number - 1].push_back(id);
    else
      out += kNoGroupOutput;
  }
};

// Covers the process-wide creation functions. Kind 7 has none here and goes through g_system,
// which run() has set to the store under test.
int32_t create_by_kind(uint8_t kind, int x, int y, int width, int height) {
  switch (kind) {
    case KIND_LABEL: return create_label(x, y, width, height);
    case KIND_BUTTON: return create_button(x, y, width, height);
    case KIND_PANEL: return create_panel(x, y, width, height);
    case KIND_LIST: return create_list(x, y, width, height);
    case KIND_ENTRY: return create_entry(x, y, width, height);
    default: return system_create(g_system, kind, x, y, width, height);
  }
}

// Holds the store, the model and the stream for a single run. The operations report disagreement
// through fail() and return nothing, so code that calls them asks failed() before going on.
class Interpreter {
 public:
  Interpreter(NuvraSystem* store, const uint8_t* data, size_t size, size_t max_operations,
              UnusedNodeChecks unused)
      : system_(store),
        bytes_{data, size},
        max_operations_(max_operations),
        unused_every_step_(unused == UnusedNodeChecks::every_step) {}

  ModelRun run() {
    NuvraSystem* const saved = g_system;
    g_system = system_;
    check_unused_ = unused_every_step_;
    check_all();
    while (running()) step(0);
    // The closing check walks the free lists whole in either mode, to catch damage to nodes that
    // the shorter checks jump over.
    check_unused_ = true;
    if (!failed()) check_all();
    g_system = saved;
    run_.expected_stdout = model_.out;
    return run_;
  }

 private:
  bool failed() const { return !run_.failure.empty(); }
  bool running() const { return !failed() && run_.operations < max_operations_ && bytes_.left; }
  // Keeps the first message, since later ones may be mere consequences. The count includes the
  // step under way, because step() raises it before acting.
  void fail(const std::string& what) {
    if (!failed())
      run_.failure = "after " + std::to_string(run_.operations) + " operations: " + what;
  }
  ObjectNode* node_of(int32_t id) { return &objects_->nodes[model_.live.at(id).node]; }

  // Walks and group visits may run operations of their own, walks among them, two deep.
  void step(int depth) {
    ++run_.operations;
    // The number of cases is a weight: of 16 remainders three create, three attach and four
    // remove. Byte 39 leaves 7 and so removes.
    switch (bytes_.u8() % 16) {
      case 0: case 1: case 2: create(); break;
      case 3: case 4: case 5: attach(); break;
      case 6: case 7: case 8: case 9: remove(); break;
      case 10: create_group(); break;
      case 11: case 12: add_to_group(); break;
      case 13: query(); break;
      case 14: depth < 2 ? targets(depth) : query(); break;
      default: depth < 2 ? walk(depth) : query(); break;
    }
    // Nested steps come through here as well, so the store must be consistent even in the middle
    // of a walk or a group visit.
    if (!failed()) check_all();
  }

  // While the run goes on, each visit costs one byte, and a multiple of 8 starts a nested step.
  void maybe_step_inside(int depth) {
    if (running() && bytes_.u8() % 8 == 0) step(depth + 1);
  }

  // Mostly objects that exist or existed; now and then values that name none.
  int32_t pick_id() {
    // Bands of this byte choose the source: below 24 odd values, then removed, top-level, child
    // and any live objects, and from 232 a number up to the latest identifier. A band with nothing
    // to offer falls through to the later ones: 70 with an empty top level tries children next.
    const uint8_t how = bytes_.u8();
    if (how < 24) {
      const int32_t odd[] = {0, -1, INT32_MIN, int32_t(0x80000001u), int32_t(model_.created + 1),
                             INT32_MAX};
      return odd[how % 6];
    }
    if (how < 64 && !model_.removed.empty())
      return model_.removed[bytes_.u16() % model_.removed.size()];
    if (how < 112 && !model_.top.empty()) return model_.top[bytes_.u16() % model_.top.size()];
    if (how < 160) {
      const std::vector<int32_t> children = model_.children();
      if (!children.empty()) return children[bytes_.u16() % children.size()];
    }
    if (how < 232 && !model_.live.empty())
      return std::next(model_.live.begin(), long(bytes_.u16() % model_.live.size()))->first;
    // The maximum avoids a remainder by zero before anything was created; the result is then 1.
    return int32_t(1 + bytes_.u16() % std::max<uint32_t>(model_.created, 1));
  }

  // A group number up to one past the last, with high bits that must not matter.
  int32_t pick_handle() {
    // With three groups this gives 0 to 4, so both 0 and 4 ask for a group that is not there.
    const uint32_t number = bytes_.u16() % uint32_t(model_.groups.size() + 2);
    const uint8_t shape = bytes_.u8();
    // None of these touches the low 15 bits. The second and fourth leave the sign bit clear, so
    // targets() takes such a handle for an object's identifier.
    const uint32_t high[] = {0x80000000u, 0, 0xFFFF8000u, uint32_t(shape) << 16};
    return int32_t(high[shape % 4] | number);
  }

  void create() {
    const uint8_t kind = kKinds[bytes_.u8() % std::size(kKinds)];
    const uint8_t form = bytes_.u8() % 3;
    const uint16_t x = bytes_.u8(), y = bytes_.u8(), width = bytes_.u8(), height = bytes_.u8();
    const int32_t id = form == 0   ? objects_create(objects_, kind, x, y, width, height)
                       : form == 1 ? system_create(system_, kind, x, y, width, height)
                                   : create_by_kind(kind, x, y, width, height);
    // Must be asked before the model changes. With no unused node and none handed back, the store
    // has to answer 0 and the model stays as it is.
    if (model_.fresh == OBJECT_POOL_SIZE && model_.recycled.empty()) {
      AGREE(id == 0, "creation with the pool spent");
      return;
    }
    AGREE(id == int32_t(model_.created + 1), "identifier of a new object");
    model_.created++;
    model_.create(id, kind, x, y, width, height);
    // Some lists get a block of lines, as adding lines would give them, for removal to release.
    if (kind == KIND_LIST && (x & 1)) {
      // Written straight into the payload, with no counterpart in the model. An odd x selects the
      // list and y sets the size: y = 4 gives 1 + 4 % 3 = 2 lines. The block comes from calloc to
      // match the free in release_store_blocks.
      auto* list = static_cast<ListData*>(node_of(id)->payload);
      list->line_count = uint8_t(1 + y % 3);
      void* lines = std::calloc(list->line_count, TEXT_FIELD_SIZE);
      list->lines = static_cast<char(*)[TEXT_FIELD_SIZE]>(lines);
    }
  }

  void attach() {
    const uint8_t form = bytes_.u8();
    int32_t parent, child;
    // Mostly requests that can succeed, or chains would stay short.
    if (form & 0x30 && !model_.top.empty()) {
      // Three quarters of the forms come here, as two bits must both be clear to miss it. Parent
      // and child may still turn out to be the same object, which the model refuses.
      parent = model_.top[bytes_.u16() % model_.top.size()];
      const std::vector<int32_t> childless = model_.childless_top();
      child = childless.empty() ? pick_id() : childless[bytes_.u16() % childless.size()];
    } else {
      parent = pick_id();
      child = pick_id();
    }
    // Uses the two lowest bits, apart from those tested above, so each entry point meets both
    // kinds of request. The last one takes the child first.
    switch (form % 4) {
      case 0: objects_attach(objects_, parent, child); break;
      case 1: system_attach(system_, parent, child); break;
      case 2: attach_child(parent, child); break;
      default: attach_to_parent(child, parent); break;
    }
    model_.attach(parent, child);
  }

  void remove() {
    const uint8_t form = bytes_.u8() % 3;
    const int32_t id = pick_id();
    // An identifier that names nothing is a valid request in all three forms: the model then
    // changes nothing, and the check after the step expects the same of the store.
    switch (form) {
      case 0: objects_remove(objects_, id); break;
      case 1: system_remove(system_, id); break;
      default: remove_object(id); break;
    }
    model_.remove(id);
  }

  void create_group() {
    const uint8_t form = bytes_.u8() % 3;
    // The global function needs its :: because the member of the same name hides it.
    const int32_t handle = form == 0   ? objects_create_group(objects_)
                           : form == 1 ? system_create_group(system_)
                                       : ::create_group();
    if (model_.groups.size() == GROUP_POOL_SIZE) {
      AGREE(handle == 0, "group with the pool spent");
      return;
    }
    // Added before the comparison, so the size is already the new group's number: the first handle
    // must be 0x80000001.
    model_.groups.emplace_back();
    AGREE(uint32_t(handle) == (0x80000000u | uint32_t(model_.groups.size())), "group handle");
  }

  void add_to_group() {
    const uint8_t form = bytes_.u8() % 3;
    const int32_t handle = pick_handle();
    // One member in four is shaped like a handle. A negative one names no object, so the group
    // rule has to pass over it.
    const int32_t id = bytes_.u8() % 4 ? pick_id() : pick_handle();
    switch (form) {
      case 0: objects_add_to_group(objects_, handle, id); break;
      case 1: system_add_to_group(system_, handle, id); break;
      default: ::add_to_group(handle, id); break;
    }
    model_.add_to_group(handle, id);
  }

  void query() {
    // Ends of the top level now and then, where the neighbour turns back.
    switch (bytes_.u8() % 4) {
      case 0: break;
      case 1: model_.current_id = uint32_t(pick_id()); break;
      default:
        if (!model_.top.empty())
          model_.current_id = uint32_t(bytes_.u8() & 1 ? model_.top.front() : model_.top.back());
    }
    // Set directly on both sides, without an operation of the store, so that the queries have
    // something to start from.
    objects_->current_id = model_.current_id;
    const uint8_t what = bytes_.u8() % 4, which = bytes_.u8() % 4, form = bytes_.u8() % 3;
    alignas(ObjectNode) unsigned char out[sizeof(ObjectNode)];
    // A known pattern shows afterwards which bytes the query wrote.
    std::memset(out, 0xA5, sizeof out);
    switch (form) {
      case 0: objects_query(objects_, what, which, out); break;
      // The bits above the low byte must not matter: 0x101 has to act as 1, and the model works
      // with the plain numbers.
      case 1: system_query(system_, what | 0x100, which | 0x300, out); break;
      default: query_object(what | 0x7F00, which | 0x200, out); break;
    }

    size_t written = 0;
    uint32_t value = 0;
    int32_t target = 0;
    // The current identifier is reported even if it names no object. The last branch, by contrast,
    // needs a live one and otherwise expects nothing to be written.
    if (what == QUERY_ID && which == QUERY_CURRENT) {
      written = sizeof(uint32_t);
      value = model_.current_id;
    } else if (what == QUERY_ID && which == QUERY_FOCUS) {
      // Nothing takes focus in these streams (no presses, keys or steps): the focused id is 0.
      written = sizeof(uint32_t);
    } else if (what <= QUERY_RECORD && which <= QUERY_NEIGHBOUR) {
      const int32_t current = int32_t(model_.current_id);
      if (model_.find(current))
        target = which == QUERY_CURRENT ? current : model_.neighbour(current);
      if (target) {
        // Indexed by `what`, so the order must stay id, kind, record.
        const size_t sizes[] = {sizeof(uint32_t), sizeof(uint8_t), sizeof(ObjectNode)};
        written = sizes[what];
        value = what == QUERY_ID ? uint32_t(target) : model_.live.at(target).kind;
      }
    }
    // When nothing was selected `written` is 0 and the whole buffer must still hold the pattern.
    for (size_t i = written; i < sizeof out; ++i) AGREE(out[i] == 0xA5, "query wrote too much");
    if (written == sizeof(uint32_t)) AGREE(std::memcmp(out, &value, written) == 0, "queried id");
    if (written == sizeof(uint8_t)) AGREE(out[0] == value, "queried kind");
    if (written == sizeof(ObjectNode)) {
      ObjectNode copy;
      std::memcpy(&copy, out, sizeof copy);
      // The copy is held against the node in the pool, which check_all compares with the model
      // after the step.
      const ObjectNode* source = node_of(target);
      AGREE(copy.id == source->id && copy.kind == source->kind && copy.x == source->x &&
                copy.parent == source->parent && copy.prev == source->prev &&
                copy.next == source->next && copy.first_child == source->first_child &&
                copy.payload == source->payload,
            "queried record");
    }
  }

  // The group rule, followed step by step in the model while the store visits: every target, or
  // the payloads of the targets that have one.
  void targets(int depth) {
    const uint8_t how = bytes_.u8();
    const int32_t id = how & 1 ? pick_handle() : pick_id();
    const bool payloads = how & 2;
    // A negative number is a group handle, any other a single object. A handle that selects no
    // group leaves a count of 0 and expects no visit.
    const uint32_t number = id < 0 ? model_.group_number(id) : 0;
    // The model's group may grow, and its vector move, during the visits: it is read afresh.
    auto member = [&](size_t i) { return id >= 0 ? id : model_.groups[number - 1][i]; };
    // Fixed before the first visit, so members added during the visits are not expected.
    const size_t count = id >= 0 ? 1 : number ? model_.groups[number - 1].size() : 0;
    size_t next = 0;
    // Looks members up only when their turn comes, so one removed by an earlier visit is skipped.
    // Duplicates count each time: members 5, 9, 5 with 9 removed give 5, 5.
    auto expected_next = [&]() -> int32_t {
      while (next < count) {
        const int32_t m = member(next++);
        const ModelObject* const object = model_.find(m);
        // Objects of kind 7 have no payload.
        if (object && (!payloads || object->kind != 7)) return m;
      }
      return 0;
    };
    if (payloads) {
      objects_for_each_payload(objects_, id, [&](uint8_t kind, void* payload) {
        // Returning leaves just this visit, not the store's loop, so the visits that remain after
        // a failure do nothing.
        if (failed()) return;
        const int32_t expected = expected_next();
        AGREE(expected && payload == node_of(expected)->payload &&
                  kind == model_.live.at(expected).kind,
              "payload of the group rule");
        maybe_step_inside(depth);
      });
    } else {
      objects_for_each_target(objects_, id, [&](ObjectNode* node) {
        if (failed()) return;
        const int32_t expected = expected_next();
        AGREE(expected && node == node_of(expected), "target of the group rule");
        maybe_step_inside(depth);
      });
    }
    // The store has finished; a target still due here means it stopped too early.
    if (!failed()) AGREE(expected_next() == 0, "a target the group rule missed");
  }

  // The walk visits the first object of the model's order that it has not visited yet and that
  // existed when it began: identifiers grow, so those created since are the larger ones. What a
  // walk started inside one of its visits visited counts as visited by it too.
  void walk(int depth) {
    std::set<int32_t> visited;
    const int32_t last_before = int32_t(model_.created);
    // Works from the current order on each call, since a nested step may have rearranged the tree.
    // With 1, 2, 3 at the top level, a visit to 1 that attaches 2 under 3 makes 3 the next one
    // expected.
    auto expected_next = [&]() -> int32_t {
      for (int32_t id : model_.order())
        if (id <= last_before && !visited.count(id)) return id;
      return 0;
    };
    // The set is a local, so its address must be taken off again before this function returns. A
    // failure inside a visit leaves only the lambda, and the pop below is still reached.
    open_walks_.push_back(&visited);
    objects_walk(objects_, [&](ObjectNode* node) {
      if (failed()) return;
      const int32_t expected = expected_next();
      AGREE(expected && node == node_of(expected), "object visited by the walk");
      for (std::set<int32_t>* walk : open_walks_) walk->insert(expected);
      maybe_step_inside(depth);
    });
    open_walks_.pop_back();
    if (!failed()) AGREE(expected_next() == 0, "an object the walk missed");
  }

  UNCOVERED void check_all() {
    // Compared with the number ever created, not the number present, so a removal must not lower
    // it.
    AGREE(objects_->top_level.count == model_.created, "objects created");
    AGREE(objects_->groups.count == model_.groups.size(), "groups created");
    AGREE(objects_->tree_changes == model_.tree_changes, "structural changes counted");
    AGREE(objects_->current_id == model_.current_id, "current object");
    // The tree comes first, and each later check waits for agreement, so none follows links after
    // a disagreement has been found.
    check_tree();
    if (!failed()) check_lookup();
    if (!failed()) check_free_objects();
    if (!failed()) check_groups();
  }

  UNCOVERED void check_record(int32_t id, const ModelObject& m) {
    const ObjectNode* node = &objects_->nodes[m.node];
    AGREE(node->id == uint32_t(id) && node->kind == m.kind, "identity of an object");
    AGREE(node->x == m.x && node->y == m.y && node->width == m.width && node->height == m.height,
          "position and size");
    // Nothing in these streams hides, presses or hooks up an object, so each one keeps the state
    // it was created with.
    AGREE(node->visible == 1 && node->state == STATE_NORMAL && !node->has_callbacks,
          "state of a new object");
    AGREE((node->payload != nullptr) == (m.kind <= KIND_ENTRY), "payload by kind");
  }

  UNCOVERED void check_tree() {
    ObjectList* const top = &objects_->top_level;
    // Starting at the head sentinel lets the first node's back link be tested by the same line as
    // the others.
    ObjectNode* before = &top->head;
    ObjectNode* node = top->head.next;
    for (int32_t id : model_.top) {
      const ModelObject& m = model_.live.at(id);
      AGREE(node == &objects_->nodes[m.node], "top-level order");
      AGREE(node->prev == before && !node->parent, "top-level links");
      check_record(id, m);
      check_children(node, id, m);
      if (failed()) return;
      before = node;
      node = node->next;
    }
    AGREE(node == &top->tail && top->tail.prev == before, "end of the top level");

    // A second pass over the same nodes, this time through tree_next, which must go down into
    // children and come back up by itself.
    ObjectNode* walked = list_first(top);
    for (int32_t id : model_.order()) {
      AGREE(walked == node_of(id), "traversal order");
      walked = tree_next(walked);
    }
    AGREE(walked == list_end(top), "end of the traversal");
  }

  UNCOVERED void check_children(ObjectNode* parent, int32_t parent_id, const ModelObject& m) {
    AGREE((parent->first_child == nullptr) == m.children.empty(), "first child");
    // A chain is closed through its parent: with children A and B, A's prev and B's next both
    // point to the parent, not to null.
    ObjectNode* before = parent;
    ObjectNode* child = parent->first_child;
    for (int32_t id : m.children) {
      const ModelObject& c = model_.live.at(id);
      AGREE(c.parent == parent_id, "model parent");
      AGREE(child == &objects_->nodes[c.node], "chain order");
      AGREE(child->parent == parent && child->prev == before && !child->first_child, "chain links");
      check_record(id, c);
      if (failed()) return;
      before = child;
      child = child->next;
    }
    if (!m.children.empty()) AGREE(child == parent, "last child leads back to its parent");
  }

  UNCOVERED void check_lookup() {
    for (const auto& [id, m] : model_.live)
      AGREE(objects_find(objects_, id) == &objects_->nodes[m.node], "lookup");
    // Bounds the cost per step: of 10 removed identifiers the last 8 are tried, and of 3 all of
    // them, without the subtraction going below zero.
    const size_t recent = std::min<size_t>(model_.removed.size(), 8);
    for (size_t i = model_.removed.size() - recent; i < model_.removed.size(); ++i)
      AGREE(!objects_find(objects_, model_.removed[i]), "lookup of a removed object");
    for (int32_t none : {0, -1, INT32_MIN, int32_t(model_.created + 1)})
      AGREE(!objects_find(objects_, none), "lookup of an identifier that names nothing");
  }

  // One step along the free list, which must hold the pool's node `index` next.
  UNCOVERED void check_free_node(ObjectNode*& node, ObjectNode*& before, uint32_t index) {
    AGREE(node == &objects_->nodes[index], "free-list order");
    AGREE(node->prev == before && !node->parent && !node->first_child && !node->payload,
          "free node");
    // Both are references, so this moves the caller's place in the list. A failed test returns
    // earlier and leaves it unmoved.
    before = node;
    node = node->next;
  }

  UNCOVERED void check_free_objects() {
    ObjectList* const free_objects = &objects_->free_objects;
    ObjectNode* before = &free_objects->head;
    ObjectNode* node = free_objects->head.next;
    uint32_t index = model_.fresh;
    // Short of the whole run, the nodes never used are checked where they meet the rest.
    if (!check_unused_ && OBJECT_POOL_SIZE - index > 2) {
      check_free_node(node, before, index);
      // Jumps to the pool's last two nodes. The loop below then checks the last one, and the
      // recycled nodes must follow directly on it. With two or fewer unused nodes there is nothing
      // to skip and the loop takes them all.
      before = &objects_->nodes[OBJECT_POOL_SIZE - 2];
      node = before->next;
      index = OBJECT_POOL_SIZE - 1;
    }
    for (; index < OBJECT_POOL_SIZE && !failed(); ++index) check_free_node(node, before, index);
    for (size_t i = 0; i < model_.recycled.size() && !failed(); ++i)
      check_free_node(node, before, model_.recycled[i]);
    if (failed()) return;
    AGREE(node == &free_objects->tail && free_objects->tail.prev == before, "end of the free list");
  }

  UNCOVERED void check_groups() {
    GroupList* const groups = &objects_->groups;
    GroupNode* before = &groups->head;
    GroupNode* group = groups->head.next;
    for (size_t i = 0; i < model_.groups.size(); ++i) {
      const std::vector<int32_t>& members = model_.groups[i];
      // Groups are not removed here, so group i must still occupy pool node i.
      AGREE(group == &objects_->group_nodes[i] && group->prev == before, "group order");
      // The stored word has the number in its upper half, unlike the handle: group 1 gives
      // 0x80010000.
      AGREE(group->id == ((uint32_t(i + 1) | 0x8000u) << 16), "group id word");
      AGREE(group->member_count == members.size(), "member count");
      // The count was compared just above, so this reads no further than the members the group
      // claims. An empty group's pointer is not looked at.
      AGREE(members.empty() || std::equal(members.begin(), members.end(), group->members),
            "members");
      before = group;
      group = group->next;
    }
    AGREE(group == &groups->tail && groups->tail.prev == before, "end of the groups");

    GroupList* const free_groups = &objects_->free_groups;
    before = &free_groups->head;
    group = free_groups->head.next;
    size_t i = model_.groups.size();
    if (!check_unused_ && GROUP_POOL_SIZE - i > 2) {
      AGREE(group == &objects_->group_nodes[i] && group->prev == before, "first free group");
      // The same jump as in the free list of objects, made once the first free group has been
      // checked.
      before = &objects_->group_nodes[GROUP_POOL_SIZE - 2];
      group = before->next;
      i = GROUP_POOL_SIZE - 1;
    }
    for (; i < GROUP_POOL_SIZE; ++i) {
      AGREE(group == &objects_->group_nodes[i] && group->prev == before, "free-group order");
      AGREE(!group->member_count && !group->members, "free group");
      before = group;
      group = group->next;
    }
    AGREE(group == &free_groups->tail && free_groups->tail.prev == before,
          "end of the free groups");
  }

  NuvraSystem* const system_;
  // Initialised from system_, so it must stay declared after it.
  ObjectManager* const objects_ = &system_->objects;
  Model model_;
  Bytes bytes_;
  const size_t max_operations_;
  const bool unused_every_step_;
  bool check_unused_;
  ModelRun run_;
  std::vector<std::set<int32_t>*> open_walks_;  // the walks under way, outermost first
};

}  // namespace

// Builds a new interpreter for each call. Its model starts empty, so a store that already holds
// objects or groups fails the first check.
ModelRun run_store_model(NuvraSystem* store, const uint8_t* data, size_t size,
                         size_t max_operations, UnusedNodeChecks unused) {
  return Interpreter(store, data, size, max_operations, unused).run();
}
