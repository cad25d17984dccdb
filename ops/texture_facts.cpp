// ops/texture_facts.cpp: the facts of every texture an upload filled whole, by texture name.
#include "ops/texture_facts.h"

#include <unordered_map>

namespace {

std::unordered_map<GLuint, TextureFacts>& facts() {
  static std::unordered_map<GLuint, TextureFacts> by_texture;
  return by_texture;
}

}  // namespace

const TextureFacts* texture_facts(GLuint texture) {
  const auto found = facts().find(texture);
  return found == facts().end() ? nullptr : &found->second;
}

void forget_texture_facts() { facts().clear(); }

void record_texture_facts(GLuint texture, const TextureFacts& found) { facts()[texture] = found; }

void drop_texture_facts(GLuint texture) { facts().erase(texture); }
