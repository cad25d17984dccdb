// The object tree on a bare system record: attaching, removal, lookup and the query.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "nuvra.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/store.h"

namespace {

// Identifiers in the order of creation on a new system, so K is always the first object and lives
// in nodes[0].
constexpr int32_t K = 1, L = 2, M = 3, N = 4, O = 5;

// Every link of the first nodes of the pool and of the lists' sentinels: equal snapshots mean the
// store's structure did not change.
using Links = std::vector<std::array<const void*, 5>>;

// Holds a system record without a window. objects points into system and is initialised from it,
// so system must stay declared first, and a test that replaces system has to set objects again.
class Tree : public testing::Test {
 protected:
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;

  // Objects 1..count, each at its own position, so moving them can be seen not to shift them.
  void create(int count) {
    // Needs a system on which nothing was created, since the identifiers must come out as 1, 2, 3
    // and so on. The assertion leaves only this helper, not the calling test.
    for (int i = 1; i <= count; ++i)
      ASSERT_EQ(objects_create(objects, KIND_LABEL, uint16_t(10 * i), uint16_t(20 * i), 5, 5), i);
  }
  // While no node was taken twice, object i lives in node i - 1.
  ObjectNode* node(int32_t id) { return &objects->nodes[id - 1]; }

  std::vector<uint32_t> top_ids() {
    std::vector<uint32_t> ids;
    for (ObjectNode* n : list_nodes(&objects->top_level)) {
      EXPECT_EQ(n->parent, nullptr);
      ids.push_back(n->id);
    }
    return ids;
  }

  // The chain of a parent's children, checking both directions and the parent links.
  std::vector<uint32_t> children(int32_t parent_id) {
    ObjectNode* parent = node(parent_id);
    std::vector<uint32_t> ids;
    // The first child's prev is its parent, not null, so the walk starts with the parent as the
    // node before.
    ObjectNode* before = parent;
    // The chain is a ring through the parent: the last child's next is the parent, which ends the
    // walk. The null test covers a parent without children, but would also end a chain that broke
    // off early.
    for (ObjectNode* c = parent->first_child; c && c != parent; c = c->next) {
      EXPECT_EQ(c->parent, parent);
      EXPECT_EQ(c->prev, before);
      // The tree has two levels at most, so a child never has children.
      EXPECT_EQ(c->first_child, nullptr);
      ids.push_back(c->id);
      before = c;
    }
    return ids;
  }

  Links links() {
    Links all;
    for (const ObjectNode* n : {&objects->top_level.head, &objects->top_level.tail,
                                &objects->free_objects.head, &objects->free_objects.tail})
      all.push_back({n->parent, n->prev, n->next, n->first_child, n->payload});
    // Sixteen nodes cover the objects of the tests that compare snapshots. Taking or returning a
    // node further on still shows, because it changes the free list's sentinels. Identifiers,
    // kinds and positions are not part of a snapshot.
    for (int i = 0; i < 16; ++i) {
      const ObjectNode& n = objects->nodes[i];
      all.push_back({n.parent, n.prev, n.next, n.first_child, n.payload});
    }
    return all;
  }

  // To be called before anything else is removed or created, as it expects the node at the very
  // end of the free list. The node can still be reached by its index although its identifier is no
  // longer found.
  void expect_freed_last(int32_t id) {
    ObjectNode* n = node(id);
    EXPECT_EQ(objects->free_objects.tail.prev, n) << "a removed node goes to the free list's end";
    EXPECT_EQ(n->next, &objects->free_objects.tail);
    EXPECT_EQ(n->parent, nullptr);
    EXPECT_EQ(n->first_child, nullptr);
    EXPECT_EQ(n->payload, nullptr);
    EXPECT_EQ(objects_find(objects, id), nullptr);
  }
};

using Ids = std::vector<uint32_t>;

TEST_F(Tree, AttachedChildrenFollowTheirParentInChainOrder) {
  create(4);
  const uint32_t changes = objects->tree_changes;
  const std::string out = capture_stdout([&] {
    // N goes in before M, so the chain N, M shows the order of attaching and not that of the
    // identifiers.
    objects_attach(objects, L, N);
    EXPECT_EQ(traversal_ids(objects), (Ids{K, L, N, M}));
    objects_attach(objects, L, M);
  });
  EXPECT_EQ(out, "") << "a successful attach says nothing";
  EXPECT_EQ(objects->tree_changes, changes + 2);

  // The same sequence as after the first attach, though M has moved from the top level to below L.
  // Traversal alone cannot tell the two trees apart, so the top level and the chain are checked
  // separately.
  EXPECT_EQ(traversal_ids(objects), (Ids{K, L, N, M}));
  EXPECT_EQ(top_ids(), (Ids{K, L}));
  EXPECT_EQ(children(L), (Ids{N, M}));
  EXPECT_EQ(node(L)->first_child, node(N));
  EXPECT_EQ(node(M)->next, node(L)) << "the last child leads back to its parent";
  EXPECT_EQ(node(M)->x, 30) << "a child keeps its coordinates";
  EXPECT_EQ(node(M)->y, 60);
  for (int32_t id : {K, L, M, N}) EXPECT_EQ(objects_find(objects, id), node(id));
}

// The same tree through every form: the process-wide ones work on g_system, and attach_to_parent
// takes the child first.
TEST(TreeForms, EveryAttachFormBuildsTheSameTree) {
  using Attach = std::function<void(NuvraSystem*, int32_t parent, int32_t child)>;
  const std::pair<const char*, Attach> forms[] = {
      {"objects_attach",
       [](NuvraSystem* s, int32_t p, int32_t c) { objects_attach(&s->objects, p, c); }},
      {"system_attach", [](NuvraSystem* s, int32_t p, int32_t c) { system_attach(s, p, c); }},
      {"attach_child", [](NuvraSystem*, int32_t p, int32_t c) { attach_child(p, c); }},
      {"attach_to_parent", [](NuvraSystem*, int32_t p, int32_t c) { attach_to_parent(c, p); }},
  };
  for (const auto& [name, attach] : forms) {
    SCOPED_TRACE(name);
    BareSystem system = make_bare_system();
    for (int i = 0; i < 4; ++i) objects_create(&system->objects, KIND_PANEL, 0, 0, 1, 1);
    // The last two forms take no system and work on this global. It is cleared right after the
    // attaches, before the record it points to is released at the end of the pass.
    g_system = system.get();
    attach(system.get(), K, M);
    attach(system.get(), K, N);
    g_system = nullptr;
    // K, M, N, L is 1, 3, 4, 2: both children come straight after their parent and before the next
    // top-level object.
    EXPECT_EQ(traversal_ids(&system->objects), (Ids{K, M, N, L}));
    EXPECT_EQ(system->objects.nodes[M - 1].parent, &system->objects.nodes[K - 1]);
    EXPECT_EQ(system->objects.nodes[N - 1].next, &system->objects.nodes[K - 1]);
  }
}

struct ParentRemovalCase {
  const char* name;
  int objects;  // L has children N and M; with 5, O follows L at the top level
  Ids top_after;
};
// With O behind L the two possible rules differ: the children go to the end of the top level,
// after O, and not into the place their parent had. With four objects both rules would give K, N,
// M.
const ParentRemovalCase kParentRemovalCases[] = {
    {"parent last at the top level", 4, {K, N, M}},
    {"parent followed by another", 5, {K, O, N, M}},
};

TEST_F(Tree, RemovingAParentMovesItsChildrenToTheEnd) {
  for (const ParentRemovalCase& c : kParentRemovalCases) {
    SCOPED_TRACE(c.name);
    // A new record for each case, as the identifiers must start at 1 again. The pointer on the
    // next line has to follow, or it would point into the record just replaced.
    system = make_bare_system();
    objects = &system->objects;
    create(c.objects);
    objects_attach(objects, L, N);
    objects_attach(objects, L, M);
    const uint32_t changes = objects->tree_changes;

    objects_remove(objects, L);
    EXPECT_EQ(top_ids(), c.top_after);
    EXPECT_EQ(traversal_ids(objects), c.top_after);
    EXPECT_EQ(objects->top_level.tail.prev, node(M));
    EXPECT_EQ(node(N)->x, 40) << "moved children keep their coordinates";
    EXPECT_EQ(node(M)->y, 60);
    expect_freed_last(L);
    // One removal counts as one change, however many children it moves.
    EXPECT_EQ(objects->tree_changes, changes + 1);
    // The count is of identifiers handed out, not of objects present, so it stays at 4 or 5 after
    // the removal.
    EXPECT_EQ(objects->top_level.count, uint32_t(c.objects)) << "identifiers are not given back";
  }
}

struct ChildRemovalCase {
  const char* name;
  Ids attached;  // children of L, in order
  int32_t removed;
  Ids children_after;
};
// In the middle case K, created before L, is attached last, so removing M has to join N directly
// to K.
const ChildRemovalCase kChildRemovalCases[] = {
    {"first child", {N, M}, N, {M}},
    {"last child", {N, M}, M, {N}},
    {"middle child", {N, M, K}, M, {N, K}},
    {"only child", {N}, N, {}},
};

TEST_F(Tree, RemovingAChildClosesItsChain) {
  for (const ChildRemovalCase& c : kChildRemovalCases) {
    SCOPED_TRACE(c.name);
    system = make_bare_system();
    objects = &system->objects;
    create(4);
    for (int32_t child : c.attached) objects_attach(objects, L, int32_t(child));

    objects_remove(objects, c.removed);
    EXPECT_EQ(children(L), c.children_after);
    expect_freed_last(c.removed);
    // An emptied parent has a null first_child; the ring does not shrink to the parent pointing at
    // itself.
    if (c.children_after.empty()) {
      EXPECT_EQ(node(L)->first_child, nullptr);
    } else {
      EXPECT_EQ(node(L)->first_child->prev, node(L));
      // children() would also accept a chain ending in null, so the link from the last child back
      // to the parent is checked here by itself.
      EXPECT_EQ(node(int32_t(c.children_after.back()))->next, node(L));
    }
  }
}

TEST_F(Tree, RemovingTopLevelObjectsRelinksTheirNeighbours) {
  create(4);
  // The order K, N, L, M takes the first, the last and then the remaining two, so each end of the
  // list is relinked. It also differs from the order of the identifiers, which the free list check
  // below relies on.
  objects_remove(objects, K);
  EXPECT_EQ(top_ids(), (Ids{L, M, N}));
  objects_remove(objects, N);
  EXPECT_EQ(top_ids(), (Ids{L, M}));
  objects_remove(objects, L);
  objects_remove(objects, M);
  EXPECT_EQ(top_ids(), (Ids{}));
  // Handed back in the order of removal.
  std::vector<ObjectNode*> free_nodes = list_nodes(&objects->free_objects);
  // Every node must be free again; this also makes sure that stepping back four from the end is
  // valid.
  ASSERT_EQ(free_nodes.size(), OBJECT_POOL_SIZE);
  const std::vector<ObjectNode*> last4(free_nodes.end() - 4, free_nodes.end());
  EXPECT_EQ(last4, (std::vector<ObjectNode*>{node(K), node(N), node(L), node(M)}));
}

TEST_F(Tree, RemovingTwiceOrNothingChangesNothing) {
  create(3);
  objects_attach(objects, K, L);
  objects_remove(objects, L);
  const Links before = links();
  const uint32_t changes = objects->tree_changes;
  // L was just removed, 0 and 99 name nothing, and the other two read as negative. A second
  // removal of L must not link its node into the free list twice.
  for (int32_t id : {L, 0, -1, 99, int32_t(0x80000001u)}) {
    SCOPED_TRACE(id);
    objects_remove(objects, id);
    EXPECT_EQ(links(), before);
    EXPECT_EQ(objects->tree_changes, changes);
  }
}

TEST_F(Tree, RemovalReleasesPayloadAndListLines) {
  ASSERT_EQ(objects_create(objects, KIND_LIST, 0, 0, 1, 1), 1);
  auto* list = static_cast<ListData*>(node(1)->payload);
  // The lines are placed by hand as one block of two fields. From here on the list object owns the
  // block, and removing the object has to free it along with the payload.
  list->lines = static_cast<char(*)[TEXT_FIELD_SIZE]>(std::calloc(2, TEXT_FIELD_SIZE));
  list->line_count = 2;
  // Under LeakSanitizer a block left behind fails the test: the bare system frees live objects.
  objects_remove(objects, 1);
  EXPECT_EQ(node(1)->payload, nullptr);
}

TEST_F(Tree, FreedNodesAreTakenAgainLast) {
  create(2);
  // Node 0 goes behind all nodes never used, so it is the last one the pool can give.
  objects_remove(objects, 1);
  ASSERT_EQ(objects_create(objects, KIND_BUTTON, 0, 0, 1, 1), 3);
  EXPECT_EQ(objects_find(objects, 3), &objects->nodes[2]) << "a node never used comes first";

  // Every node that was free before the removed one is taken before it.
  // A new object is the last top-level one, which shows its node without a search.
  for (uint32_t i = 3; i < OBJECT_POOL_SIZE; ++i) {
    ASSERT_EQ(objects_create(objects, KIND_LABEL, 0, 0, 1, 1), int32_t(i + 1));
    ASSERT_EQ(objects->top_level.tail.prev, &objects->nodes[i]);
  }
  ObjectNode* reused = &objects->nodes[0];
  const int32_t last = objects_create(objects, KIND_BUTTON, 7, 8, 9, 10);
  // Identifiers go on counting when a node is reused, so node 0 now holds OBJECT_POOL_SIZE + 1.
  // From here node(id) no longer leads to the right node.
  ASSERT_EQ(last, int32_t(OBJECT_POOL_SIZE) + 1);
  EXPECT_EQ(objects->top_level.tail.prev, reused);
  EXPECT_EQ(reused->id, uint32_t(last));
  EXPECT_EQ(reused->x, 7);
  ASSERT_NE(reused->payload, nullptr);
  // The node held a label before; the button gets a new payload, whose last state starts with
  // alpha 0.
  EXPECT_EQ(static_cast<ButtonData*>(reused->payload)->states[2].alpha, 0);
  EXPECT_EQ(objects_create(objects, KIND_LABEL, 0, 0, 1, 1), 0) << "the pool is spent";
}

// Tree identifiers come from a counter that, in a process old enough, passes 2^31: such an
// identifier reads as negative, a group handle, and names no object.
TEST_F(Tree, NegativeIdentifiersNameNoObject) {
  create(2);
  // A node whose id word reads as negative, as identifiers past 2^31 - 1 once were.
  node(L)->id = 0x80000000u;
  const int32_t high = int32_t(0x80000000u);
  EXPECT_EQ(objects_find(objects, high), nullptr);
  EXPECT_EQ(objects_find(objects, 0), nullptr);
  EXPECT_EQ(objects_find(objects, K), node(K));

  const Links before = links();
  // A parent that is not found is passed over in silence, while the same identifier as the child,
  // three lines below, prints the refusal. Neither call may touch a link.
  EXPECT_EQ(capture_stdout([&] { objects_attach(objects, high, K); }), "");
  objects_remove(objects, high);
  EXPECT_EQ(links(), before);
  EXPECT_EQ(capture_stdout([&] { objects_attach(objects, K, high); }), kAttachRefusedOutput);
  EXPECT_EQ(links(), before);
  node(L)->id = L;
}

// The last identifier is 2^31 - 1; after it creation fails as on a spent pool, with nodes left.
TEST_F(Tree, CreationFailsOnceNoPositiveIdentifierIsLeft) {
  create(1);
  // The count doubles as the last identifier given, so the next object gets 0x7FFFFFFE + 1 =
  // INT32_MAX, the largest positive one.
  objects->top_level.count = 0x7FFFFFFE;
  const int32_t last = objects_create(objects, KIND_BUTTON, 0, 0, 1, 1);
  ASSERT_EQ(last, INT32_MAX);
  // The object sits in the second node taken, nodes[1], whatever its identifier.
  EXPECT_EQ(objects_find(objects, last), node(L));

  const Links before = links();
  const uint32_t changes = objects->tree_changes;
  // Five kinds through two forms make ten refused calls. If one of them still raised the counter,
  // the count checked afterwards would have passed INT32_MAX.
  for (int kind : {int(KIND_LABEL), int(KIND_BUTTON), int(KIND_PANEL), int(KIND_LIST), 9}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(objects_create(objects, kind, 0, 0, 1, 1), 0);
    EXPECT_EQ(system_create(system.get(), kind, 0, 0, 1, 1), 0);
  }
  EXPECT_EQ(objects->top_level.count, uint32_t(INT32_MAX));
  EXPECT_EQ(objects->tree_changes, changes);
  EXPECT_EQ(links(), before) << "no node taken, nothing linked";
  EXPECT_EQ(objects->free_objects.head.next, node(M));
  EXPECT_EQ(traversal_ids(objects), (std::vector<uint32_t>{uint32_t(K), uint32_t(INT32_MAX)}));
}

TEST_F(Tree, TakingATopLevelObjectUnlinksOnlyIt) {
  create(4);
  objects_attach(objects, L, N);
  // N is below L at this point, and only the top-level list is searched.
  EXPECT_EQ(objects_take_top_level(objects, N), nullptr) << "children are not looked at";
  EXPECT_EQ(objects_take_top_level(objects, 9), nullptr);
  ObjectNode* taken = objects_take_top_level(objects, L);
  ASSERT_EQ(taken, node(L));
  EXPECT_EQ(top_ids(), (Ids{K, M}));
  EXPECT_EQ(taken->first_child, node(N)) << "the taken node keeps its own links";
  EXPECT_EQ(taken->next, node(M));
  // Put it back where it was, for the bare system's release.
  node(K)->next = node(M)->prev = taken;
}

// One attach that must fail, and whether it prints the refusal. Only a parent that cannot be found
// fails silently; a bad child, or a parent that is itself a child, prints it.
struct RefusedAttach {
  const char* name;
  int32_t parent, child;
  bool message;
};
// The tree before each case: K with child M, and top-level L and N.
const RefusedAttach kRefusedAttaches[] = {
    {"child does not exist", L, 99, true},
    {"child identifier zero", L, 0, true},
    {"child is a group handle", L, int32_t(0x80000001u), true},
    {"child is already a child", L, M, true},
    {"object to itself", L, L, true},
    {"parent is itself a child", M, N, true},
    {"child has children", L, K, true},
    {"parent does not exist", 99, L, false},
    {"parent is a group handle", int32_t(0x80000001u), L, false},
};

TEST_F(Tree, RefusedAttachesChangeNothing) {
  create(4);
  objects_attach(objects, K, M);
  // One snapshot serves all cases, since each must leave the tree as it found it for the next.
  const Links before = links();
  const uint32_t changes = objects->tree_changes;
  for (const RefusedAttach& c : kRefusedAttaches) {
    SCOPED_TRACE(c.name);
    const std::string out = capture_stdout([&] { objects_attach(objects, c.parent, c.child); });
    EXPECT_EQ(out, c.message ? kAttachRefusedOutput : "");
    EXPECT_EQ(links(), before);
    EXPECT_EQ(objects->tree_changes, changes);
  }
  EXPECT_EQ(traversal_ids(objects), (Ids{K, M, L, N}));
}

// What a query wrote: the destination starts as a known pattern, so a write of nothing, one
// byte or four bytes can be told apart.
struct Destination {
  // Aligned and sized for a whole record, the largest thing a query writes.
  alignas(ObjectNode) unsigned char bytes[sizeof(ObjectNode)];
  // The pattern is not zero, so a written identifier of 0 can be told from no write at all.
  Destination() { std::memset(bytes, 0xA5, sizeof bytes); }
  // Checks from offset to the end: 0 for no write, 1 after a kind byte, 4 after an identifier. A
  // write that is too long is caught this way.
  bool untouched_from(size_t offset) const {
    for (size_t i = offset; i < sizeof bytes; ++i)
      if (bytes[i] != 0xA5) return false;
    return true;
  }
  uint32_t id() const {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
};

enum class Wrote { nothing, id, kind, record };
struct QueryCase {
  const char* name;
  uint32_t current;
  uint8_t what, which;
  Wrote wrote;
  uint32_t expected;  // the identifier, kind or record's identifier written
};
// Top level A, B, C; B has children D and E. Kinds: A label, B button, C panel, D list, E label.
constexpr uint32_t A = 1, B = 2, C = 3, D = 4, E = 5;
// A neighbour is the next node in the chain. At the top level the last object has none and falls
// back to the one before, so C gives B; among children the last one's next is the parent, so E
// gives B too.
const QueryCase kQueryCases[] = {
    {"current id", B, QUERY_ID, QUERY_CURRENT, Wrote::id, B},
    {"current kind", C, QUERY_KIND, QUERY_CURRENT, Wrote::kind, KIND_PANEL},
    {"current record", D, QUERY_RECORD, QUERY_CURRENT, Wrote::record, D},
    {"neighbour of a top-level object is the next one", A, QUERY_ID, QUERY_NEIGHBOUR, Wrote::id, B},
    {"neighbour skips the children", B, QUERY_ID, QUERY_NEIGHBOUR, Wrote::id, C},
    {"last top-level object: the one before", C, QUERY_ID, QUERY_NEIGHBOUR, Wrote::id, B},
    {"first child: the next child", D, QUERY_ID, QUERY_NEIGHBOUR, Wrote::id, E},
    {"last child: its parent", E, QUERY_KIND, QUERY_NEIGHBOUR, Wrote::kind, KIND_BUTTON},
    {"neighbour record", D, QUERY_RECORD, QUERY_NEIGHBOUR, Wrote::record, E},
    {"current 0: the id is written", 0, QUERY_ID, QUERY_CURRENT, Wrote::id, 0},
    {"current 0: no kind", 0, QUERY_KIND, QUERY_CURRENT, Wrote::nothing, 0},
    {"current 0: no record", 0, QUERY_RECORD, QUERY_CURRENT, Wrote::nothing, 0},
    {"current 0: no neighbour", 0, QUERY_ID, QUERY_NEIGHBOUR, Wrote::nothing, 0},
    {"removed current: the id is still written", 6, QUERY_ID, QUERY_CURRENT, Wrote::id, 6},
    {"removed current: no kind", 6, QUERY_KIND, QUERY_CURRENT, Wrote::nothing, 0},
    {"what out of range", B, 3, QUERY_CURRENT, Wrote::nothing, 0},
    {"which out of range", B, QUERY_ID, 3, Wrote::nothing, 0},
    {"nothing focused: the focus id is 0", B, QUERY_ID, QUERY_FOCUS, Wrote::id, 0},
    {"nothing focused: no focus kind", B, QUERY_KIND, QUERY_FOCUS, Wrote::nothing, 0},
};

class Query : public Tree {
 protected:
  void SetUp() override {
    // Creates identifiers 1 to 6 with the kinds of A to E and one more label. The sixth is removed
    // at once, to serve as a current identifier that names an object no longer there.
    for (int kind : {KIND_LABEL, KIND_BUTTON, KIND_PANEL, KIND_LIST, KIND_LABEL, KIND_LABEL})
      objects_create(objects, kind, 1, 2, 3, 4);
    objects_remove(objects, 6);
    objects_attach(objects, int32_t(B), int32_t(D));
    objects_attach(objects, int32_t(B), int32_t(E));
  }

  // Checks both the value and its length, by asking that the bytes behind it still hold the
  // pattern.
  void expect_wrote(const Destination& d, Wrote wrote, uint32_t expected) {
    switch (wrote) {
      case Wrote::nothing: EXPECT_TRUE(d.untouched_from(0)); break;
      case Wrote::id:
        EXPECT_EQ(d.id(), expected);
        EXPECT_TRUE(d.untouched_from(sizeof(uint32_t)));
        break;
      case Wrote::kind:
        EXPECT_EQ(d.bytes[0], expected);
        EXPECT_TRUE(d.untouched_from(1));
        break;
      case Wrote::record: {
        // Copied out of the byte buffer before its fields are read. The pointers must equal those
        // of the node itself: the query gives the record as it stands, links included.
        ObjectNode copy;
        std::memcpy(&copy, d.bytes, sizeof copy);
        const ObjectNode* source = node(int32_t(expected));
        EXPECT_EQ(copy.id, expected);
        EXPECT_EQ(copy.kind, source->kind);
        EXPECT_EQ(copy.parent, source->parent);
        EXPECT_EQ(copy.prev, source->prev);
        EXPECT_EQ(copy.next, source->next);
        EXPECT_EQ(copy.first_child, source->first_child);
        EXPECT_EQ(copy.payload, source->payload);
        EXPECT_EQ(copy.width, source->width);
        break;
      }
    }
  }
};

TEST_F(Query, WritesWhatTheSelectorsAsk) {
  for (const QueryCase& c : kQueryCases) {
    SCOPED_TRACE(c.name);
    objects->current_id = c.current;
    // A new destination for each case, so bytes written by the case before cannot pass for a
    // result.
    Destination d;
    objects_query(objects, c.what, c.which, d.bytes);
    expect_wrote(d, c.wrote, c.expected);
  }
}

TEST_F(Query, OnlyTopLevelObjectHasNoNeighbour) {
  // Replaces the tree that SetUp built. A single object has only the list's two sentinels beside
  // it, and neither may be reported as a neighbour.
  system = make_bare_system();
  objects = &system->objects;
  create(1);
  objects->current_id = K;
  for (uint8_t what : {QUERY_ID, QUERY_KIND, QUERY_RECORD}) {
    Destination d;
    objects_query(objects, what, QUERY_NEIGHBOUR, d.bytes);
    EXPECT_TRUE(d.untouched_from(0));
  }
}

TEST_F(Query, SystemAndProcessWideFormsCutSelectorsToEightBits) {
  objects->current_id = D;
  g_system = system.get();
  Destination by_system, process_wide, zero_selectors;
  // The bits above the low eight are dropped: 0x100 | QUERY_KIND is read as QUERY_KIND. Uncut,
  // these selectors would be out of range and nothing would be written.
  system_query(system.get(), 0x100 | QUERY_KIND, 0x300 | QUERY_CURRENT, by_system.bytes);
  query_object(0x200 | QUERY_ID, 0x100 | QUERY_NEIGHBOUR, process_wide.bytes);
  // Both selectors are cut to 0, which asks for the identifier of the current object, here D.
  query_object(0x100, 0x200, zero_selectors.bytes);
  g_system = nullptr;
  expect_wrote(by_system, Wrote::kind, KIND_LIST);
  expect_wrote(process_wide, Wrote::id, E);
  expect_wrote(zero_selectors, Wrote::id, D);
}

}  // namespace
