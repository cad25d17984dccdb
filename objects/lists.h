// objects/lists.h: the doubly linked lists with inline sentinels that hold every node.
#pragma once
#include <cstdint>
#include "objects/records.h"

void        list_init(ObjectList*);
ObjectNode* list_first(ObjectList*);
ObjectNode* list_end(ObjectList*);
ObjectNode* list_append(ObjectList*, ObjectNode*);
int32_t     list_append_numbered(ObjectList*, ObjectNode*);  // the new count, as the node's id
ObjectNode* list_take_first(ObjectList*);                    // the tail when the list is empty

void       list_init(GroupList*);
GroupNode* list_first(GroupList*);
GroupNode* list_end(GroupList*);
GroupNode* list_append(GroupList*, GroupNode*);
int32_t    list_append_numbered(GroupList*, GroupNode*);  // the new group's handle
GroupNode* list_take_first(GroupList*);                   // the tail when the list is empty
