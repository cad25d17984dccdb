// demo/main.cpp: the demonstration: three image buttons in one group that answer the pointer with
// console lines and with texts on the button concerned and on its neighbour.
#include <cstdint>
#include <cstdio>

#include "nuvra.h"
#include "platform/console.h"

namespace {

// The identifier of the object the pointer is on, or of its neighbour.
int32_t queried_id(int which) {
  uint32_t id = 0;
  query_object(QUERY_ID, which, &id);
  return int32_t(id);
}

// Every callback takes the same steps, each with its own line and texts.
void report_and_label(const char* format, const char* own_text, const char* neighbour_text) {
  const int32_t current = queried_id(QUERY_CURRENT);
  std::printf(format, current);
  set_text(current, own_text);
  set_text(queried_id(QUERY_NEIGHBOUR), neighbour_text);
}

}  // namespace

void demo_on_hover() { report_and_label("%d 적재된 모듈 테스트, 마우스 오버!\n", "오버!", "나는!"); }

void demo_on_press() { report_and_label("%d 적재된 모듈 테스트, 마우스 클릭!\n", "클릭!", "나도!"); }

void demo_on_leave() { report_and_label("%d 적재된 모듈 테스트, 마우스 아웃!\n", "", ""); }

int main(int, char**) {
  console_take_streams();
  create_system();
  open_window(800, 600, 32);
  set_caption("Nuvra");
  set_clear_colour(255, 255, 0, 0);

  const int32_t group = create_group();
  const int32_t game = create_button(10, 110, 250, 250);
  const int32_t robot = create_button(270, 110, 250, 250);
  const int32_t toys = create_button(530, 110, 250, 250);
  add_to_group(group, game);
  add_to_group(group, robot);
  add_to_group(group, toys);

  // The group load gives every member the game pad; the other two then take their own pictures.
  load_button_images(group, "./Data/Image/game.png", "./Data/Image/game2.png",
                     "./Data/Image/game3.png");
  load_button_images(robot, "./Data/Image/robot.png", "./Data/Image/robot2.png",
                     "./Data/Image/robot3.png");
  load_button_images(toys, "./Data/Image/toys.png", "./Data/Image/toys2.png",
                     "./Data/Image/toys3.png");
  set_translucent(group, 1);
  set_state_alphas(group, 255, 200, 100);

  set_callback(group, ON_HOVER, demo_on_hover);
  set_callback(group, ON_PRESS, demo_on_press);
  set_callback(group, ON_LEAVE, demo_on_leave);

  run_frame_loop();
  shutdown_system();
  return 0;
}
