// tests/support/renderers.h: the two drawing passes, so a drawing test runs against each: the
// batched one that frames draw with, and the reference it reproduces.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "nuvra.h"
#include "render/reference.h"

struct Renderer {
  const char* name;
  void (*render)(ObjectManager*);
  bool keeps_texts;  // renders each text once, not in every pass
};

inline constexpr Renderer kRenderers[] = {
    {"Batched", objects_render, true},
    {"Reference", objects_render_reference, false},
};

inline constexpr const Renderer& kBatched = kRenderers[0];

inline void PrintTo(const Renderer& renderer, std::ostream* out) { *out << renderer.name; }

// Names of parametrised tests: the renderer's, or the case's and the renderer's.
inline std::string renderer_name(const testing::TestParamInfo<Renderer>& info) {
  return info.param.name;
}
template <class Case>
std::string case_and_renderer_name(const testing::TestParamInfo<std::tuple<Case, Renderer>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}
